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

ls -l "$OUT"
