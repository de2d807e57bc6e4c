#!/usr/bin/env bash
# Makes the small picture fixtures of the file request and cover tests in tests/fixtures/images/.
# Depends on ffmpeg (from the install script). Every picture is a few pixels of known colours,
# so a test can check the decoded bytes; the broken ones show how a bad cover fails.
set -euo pipefail

OUT="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/images"
mkdir -p "$OUT"

# Red on top of blue, 4 wide and 2+2 high: the row order and the channel order in one picture.
ffmpeg -v error -y -f lavfi -i "color=c=0xFF0000:s=4x2,format=rgba[a];color=c=0x0000FF:s=4x2,format=rgba[b];[a][b]vstack" \
  -frames:v 1 -pix_fmt rgba "$OUT/red_over_blue.png"
# A JPEG cover, as most album art is; lossy, so only its size and rough colour are checked.
ffmpeg -v error -y -f lavfi -i "color=c=0x20C040:s=16x16" -frames:v 1 -q:v 2 "$OUT/green.jpg"
# Text with a picture's name: what a renamed or wrong file looks like.
printf 'this is not a picture\n' > "$OUT/not_an_image.png"
# A PNG cut short after its header: the bytes start right and end early.
head -c 40 "$OUT/red_over_blue.png" > "$OUT/truncated.png"
# The same PNG with its pHYs chunk claiming 12,809 bytes instead of 9: a chunk that runs past
# the end of the file, which sends the plain image library into an endless loop.
cp "$OUT/red_over_blue.png" "$OUT/chunk_past_end.png"
printf '\x32' | dd of="$OUT/chunk_past_end.png" bs=1 seek=35 conv=notrunc status=none
# Headers that claim a picture of about 65,000 x 65,000 pixels (17 GB to decode) in a few bytes.
cp "$OUT/red_over_blue.png" "$OUT/huge.png"
printf '\x00\x00\xFF\xFF\x00\x00\xFF\xFF' | dd of="$OUT/huge.png" bs=1 seek=16 conv=notrunc status=none
cp "$OUT/green.jpg" "$OUT/huge.jpg"
SOF="$(LC_ALL=C grep -obUaP '\xFF\xC0' "$OUT/huge.jpg" | head -1 | cut -d: -f1)"
printf '\xFE\xFF\xFF\xB7' | dd of="$OUT/huge.jpg" bs=1 seek=$((SOF + 5)) conv=notrunc status=none

ls -l "$OUT"
