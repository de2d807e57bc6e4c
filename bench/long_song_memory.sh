#!/usr/bin/env bash
# Peak memory (maximum resident set size, from /usr/bin/time -v) of `spectrail chart` and
# `spectrail simulate --json` on long songs, to show that it does not grow with the song.
# Usage: bench/long_song_memory.sh [SPECTRAIL [MINUTES...]]   (default build/spectrail 14 16 20 60)
# Makes the songs with scripts/make-long-songs.sh under /tmp/spectrail-long (once). Release build.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BIN="${1:-$ROOT/build/spectrail}"
shift || true
MINUTES=("$@")
[ ${#MINUTES[@]} -gt 0 ] || MINUTES=(14 16 20 60)
SONGS=/tmp/spectrail-long
bash "$ROOT/scripts/make-long-songs.sh" "$SONGS" "${MINUTES[@]}" >/dev/null

peak_mb() {  # command... -> peak RSS in MB (10^6 bytes)
  local log
  log="$(mktemp)"
  /usr/bin/time -v "$@" >/dev/null 2>"$log" || { echo "failed: $*" >&2; tail -3 "$log" >&2; }
  awk -F: '/Maximum resident set size/ { printf "%.0f", $2 * 1024 / 1e6 }' "$log"
  rm -f "$log"
}

printf "%-8s %12s %15s\n" minutes "chart MB" "simulate MB"
for m in "${MINUTES[@]}"; do
  song="$SONGS/long_${m}min.mp3"
  printf "%-8s %12s %15s\n" "$m" "$(peak_mb "$BIN" chart "$song")" "$(peak_mb "$BIN" simulate "$song" --json)"
done
