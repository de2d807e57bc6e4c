#!/usr/bin/env bash
# Times `spectrail bands` over a 4-minute song side by side with `aubioonset` on the same
# file, 5 runs each, and prints both medians, their ratio and how many times faster than
# real time ours runs (target: at least 300).
# Usage: bench/bands_vs_aubio.sh [SONG.mp3] [path/to/spectrail]
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/timing.sh
. "$ROOT/bench/timing.sh"
SONG="${1:-/tmp/spectrail-bench-song-240s.mp3}"
EXE="${2:-$ROOT/build/spectrail}"
RUNS=5

bench_song "$SONG"
LENGTH=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$SONG")


"$EXE" bands "$SONG" >/dev/null
aubioonset -i "$SONG" >/dev/null
ours=$(for _ in $(seq $RUNS); do seconds "$EXE" bands "$SONG"; done | median)
theirs=$(for _ in $(seq $RUNS); do seconds aubioonset -i "$SONG"; done | median)
awk -v o="$ours" -v t="$theirs" -v l="$LENGTH" 'BEGIN {
  printf "song length        %8.1f s\n", l
  printf "spectrail bands    %8.3f s  (%.0fx real time)\n", o, l / o
  printf "aubioonset         %8.3f s  (%.0fx real time)\n", t, l / t
  printf "ratio ours/aubio   %8.2f\n", o / t
}'
