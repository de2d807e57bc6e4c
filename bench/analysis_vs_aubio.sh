#!/usr/bin/env bash
# Times a whole song's analysis three ways, `spectrail simulate --json`, `chart --style tuned` and
# `bands`, beside `aubioonset` finding the same song's onsets, in interleaved runs (one of each
# command per round, so a change of load falls on all alike), and prints the median wall and
# CPU time (user + system) of each with its ratio to aubioonset's. With a second binary (an older
# build) its three commands run in the same rounds, for a before and after.
# Usage: bench/analysis_vs_aubio.sh [SONG.mp3] [spectrail] [BEFORE_spectrail] [RUNS]
# Default song: a 4-minute cut of Debian's asc-music frontiers.mp3 (22,050 Hz) in /tmp.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/timing.sh
. "$ROOT/bench/timing.sh"
SONG="${1:-/tmp/spectrail-bench-song-240s.mp3}"
BIN="${2:-$ROOT/build/spectrail}"
BEFORE="${3:-}"
RUNS="${4:-9}"

bench_song "$SONG"
[ -x "$BIN" ] || { echo "no spectrail binary at $BIN (build the target spectrail)" >&2; exit 1; }
command -v aubioonset >/dev/null || { echo "aubioonset is missing (Debian aubio-tools)" >&2; exit 1; }
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

NAMES=(aubioonset simulate chart bands)
COMMANDS=("aubioonset -i $SONG" "$BIN simulate $SONG --json" "$BIN chart --style tuned $SONG" "$BIN bands $SONG")
if [ -n "$BEFORE" ]; then
  NAMES+=(simulate-before chart-before bands-before)
  COMMANDS+=("$BEFORE simulate $SONG --json" "$BEFORE chart --style tuned $SONG" "$BEFORE bands $SONG")
fi

echo "$(uptime | sed 's/.*load/load/')"
for cmd in "${COMMANDS[@]}"; do $cmd >/dev/null 2>&1; done  # a warm file cache for all
for _ in $(seq "$RUNS"); do
  for i in "${!NAMES[@]}"; do
    # Wall time from the clock in nanoseconds; CPU time from time(1), in its 10 ms ticks.
    start=$(date +%s.%N)
    # shellcheck disable=SC2086
    /usr/bin/time -f '%U %S' -o "$TMP/t" ${COMMANDS[$i]} >/dev/null 2>&1
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" '{ print b - a, $1 + $2 }' "$TMP/t" >> "$TMP/${NAMES[$i]}"
  done
done
echo "$(uptime | sed 's/.*load/load/')"

wall() { cut -d' ' -f1 "$TMP/$1" | median; }
cpu() { cut -d' ' -f2 "$TMP/$1" | median; }
aw=$(wall aubioonset)
ac=$(cpu aubioonset)
printf 'song: %s, %d interleaved runs, medians\n' "$SONG" "$RUNS"
for name in "${NAMES[@]}"; do
  awk -v n="$name" -v w="$(wall "$name")" -v c="$(cpu "$name")" -v aw="$aw" -v ac="$ac" \
    'BEGIN { printf "%-16s wall %.3f s  cpu %.3f s   /aubioonset: wall %.2fx  cpu %.2fx\n", n, w, c, w / aw, c / ac }'
done
