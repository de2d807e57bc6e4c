#!/usr/bin/env bash
# Makes long MP3s (20 and 60 minutes by default) for the memory benchmark, by joining Debian's
# asc-music songs end to end and cutting the result to length. Writes outside the repository.
# Usage: scripts/make-long-songs.sh [OUT_DIR [MINUTES...]]   (default /tmp/spectrail-long 20 60)
# Depends on ffmpeg, sox and lame from the install script; an existing song of the right name is kept.
set -euo pipefail

OUT="${1:-/tmp/spectrail-long}"
shift || true
MINUTES=("$@")
[ ${#MINUTES[@]} -gt 0 ] || MINUTES=(20 60)
SONGS=(/usr/share/games/asc/music/*.mp3)
[ -e "${SONGS[0]}" ] || { echo "asc-music is not installed" >&2; exit 1; }
mkdir -p "$OUT"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# One pass of every song, at 44.1 kHz stereo as most long mixes are.
inputs=()
for s in "${SONGS[@]}"; do inputs+=(-i "$s"); done
ffmpeg -nostdin -loglevel error -y "${inputs[@]}" \
  -filter_complex "concat=n=${#SONGS[@]}:v=0:a=1" -ar 44100 -ac 2 -c:a pcm_s16le "$TMP/pass.wav"
for m in "${MINUTES[@]}"; do
  song="$OUT/long_${m}min.mp3"
  [ -s "$song" ] && { echo "$song"; continue; }
  seconds=$((m * 60))
  passes=$(awk -v s="$seconds" -v p="$(soxi -D "$TMP/pass.wav")" 'BEGIN { print int(s / p) + 1 }')
  list=()
  for _ in $(seq "$passes"); do list+=("$TMP/pass.wav"); done
  sox "${list[@]}" "$TMP/long.wav" trim 0 "$seconds"
  lame --quiet --noreplaygain -b 128 "$TMP/long.wav" "$song"
  rm -f "$TMP/long.wav"
  echo "$song"
done
