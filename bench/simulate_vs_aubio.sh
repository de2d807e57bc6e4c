#!/usr/bin/env bash
# Times one headless game of a song (spectrail simulate --json: decode, analyse every frame,
# spawn, judge and score with perfect autoplay) against aubioonset finding the same song's
# onsets, 5 runs each; prints both medians, their ratio and how much faster than real time ours is.
# Usage: bench/simulate_vs_aubio.sh [SONG.mp3] [path/to/spectrail]
# Default song: a 4-minute cut of Debian's asc-music frontiers.mp3 in /tmp (never committed).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/timing.sh
. "$ROOT/bench/timing.sh"
SONG="${1:-/tmp/spectrail-simulate-bench-240s.mp3}"
BIN="${2:-$ROOT/build/spectrail}"
RUNS=5

bench_song "$SONG"
[ -x "$BIN" ] || { echo "no spectrail binary at $BIN (build the target spectrail)" >&2; exit 1; }
command -v aubioonset >/dev/null || { echo "aubioonset is missing (Debian aubio-tools)" >&2; exit 1; }



length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$SONG")

# One untimed run each, so both start from a warm file cache.
"$BIN" simulate "$SONG" --json >/dev/null 2>&1
aubioonset -i "$SONG" >/dev/null 2>&1

ours=$(for _ in $(seq $RUNS); do seconds "$BIN" simulate "$SONG" --json; done | median)
theirs=$(for _ in $(seq $RUNS); do seconds aubioonset -i "$SONG"; done | median)

printf 'song: %s (%.1f s)\n' "$SONG" "$length"
printf 'spectrail simulate --json: median %.3f s of %d runs (%.0fx faster than real time)\n' \
  "$ours" "$RUNS" "$(awk -v l="$length" -v t="$ours" 'BEGIN { print l / t }')"
printf 'aubioonset -i:             median %.3f s of %d runs\n' "$theirs" "$RUNS"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "ratio simulate/aubioonset: %.2f\n", a / b }'
