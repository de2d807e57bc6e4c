#!/usr/bin/env bash
# Times decoding one song with our loader (bench_audio_decode --decode-only: MP3 decode plus
# resampling to 44100 Hz, stored as 16-bit) against ffmpeg decoding it to nothing, 5 runs each,
# and prints both medians and their ratio (target: ours / ffmpeg <= 1.0).
# Usage: bench/audio_decode_vs_ffmpeg.sh [SONG.mp3] [path/to/bench_audio_decode]
# Default song: a 4-minute cut of Debian's asc-music frontiers.mp3 in /tmp (never committed).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/timing.sh
. "$ROOT/bench/timing.sh"
SONG="${1:-${SPECTRAIL_BENCH_SONG:-/tmp/spectrail-bench-song-240s.mp3}}"
BENCH="${2:-$ROOT/build-audio/bench/bench_audio_decode}"
RUNS=5

bench_song "$SONG"
if [ ! -x "$BENCH" ]; then
  echo "no bench program at $BENCH (build the target bench_audio_decode)" >&2
  exit 1
fi



# One untimed run each, so both start from a warm file cache.
"$BENCH" --decode-only "$SONG" >/dev/null
ffmpeg -v error -i "$SONG" -f null - >/dev/null 2>&1

ours=$(for _ in $(seq $RUNS); do seconds "$BENCH" --decode-only "$SONG"; done | median)
theirs=$(for _ in $(seq $RUNS); do seconds ffmpeg -v error -i "$SONG" -f null -; done | median)

"$BENCH" --decode-only "$SONG"
printf 'ours   (decode + resample to 44100 Hz): median %.3f s of %d runs\n' "$ours" "$RUNS"
printf 'ffmpeg (decode only):                   median %.3f s of %d runs\n' "$theirs" "$RUNS"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "ratio ours/ffmpeg: %.2f (target <= 1.0)\n", a / b }'
