#!/usr/bin/env bash
# Times our MP3 decoding against mpg123 -s and ffmpeg making the same output (interleaved 16-bit
# at the same rate, written to nothing), in three jobs:
#  - whole 110 s: a song under the streaming threshold loaded whole into memory (bench_audio_decode
#    --decode-only), the 4-minute song cut to 110 s;
#  - whole 240 s: the 4-minute song loaded whole into memory by the same load, not switched to
#    streaming (--decode-whole);
#  - stream: the 4-minute song streamed to its end the way a headless run reads it (--stream-only).
# Each at the song's own rate and at the mixer's 44100 Hz. Runs are interleaved (ours, mpg123,
# ffmpeg, repeated), each timed twice: by /usr/bin/time for the wall time and peak memory, and by
# perf stat's task-clock for the CPU time (time's 10 ms ticks are too coarse; without a working
# perf the CPU time is time's user + system). Prints medians and ours/peer ratios. Note the load
# average: it is printed first and last.
# Usage: bench/audio_decode_vs_ffmpeg.sh [LONG_SONG.mp3] [path/to/bench_audio_decode] [RUNS]
# Default song: a 4-minute cut of Debian's asc-music frontiers.mp3 (22050 Hz) in /tmp, never committed.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/timing.sh
. "$ROOT/bench/timing.sh"
SONG="${1:-${SPECTRAIL_BENCH_SONG:-/tmp/spectrail-bench-song-240s.mp3}}"
BENCH="${2:-$ROOT/build/bench/bench_audio_decode}"
RUNS="${3:-15}"
SHORT="${SONG%.mp3}-110s.mp3"

bench_song "$SONG"
[ -f "$SHORT" ] || ffmpeg -v error -y -t 110 -i "$SONG" -c copy "$SHORT"
if [ ! -x "$BENCH" ]; then
  echo "no bench program at $BENCH (build the target bench_audio_decode)" >&2
  exit 1
fi
for tool in mpg123 ffmpeg; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
OWN_RATE=$(ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate -of csv=p=0 "$SONG")
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

PERF=0
perf stat -x, -e task-clock -o /dev/null true >/dev/null 2>&1 && PERF=1

# One run of CMD into file NAME: a line "wall cpu_seconds maxrss_kib".
measure() {
  local name="$1"; shift
  /usr/bin/time -f '%e %U %S %M' -o "$TMP/t" "$@" >/dev/null 2>"$TMP/err" || { cat "$TMP/err" >&2; exit 1; }
  local cpu
  if [ "$PERF" = 1 ]; then
    perf stat -x, -e task-clock -o "$TMP/p" "$@" >/dev/null 2>"$TMP/err" || { cat "$TMP/err" >&2; exit 1; }
    cpu=$(awk -F, '$3 ~ /task-clock/ { printf "%.4f", $1 / 1000 }' "$TMP/p")
  else
    cpu=$(awk '{ print $2 + $3 }' "$TMP/t")
  fi
  awk -v c="$cpu" '{ printf "%.3f %.4f %d\n", $1, c, $4 }' "$TMP/t" >> "$TMP/$name"
}
column_median() { awk -v c="$2" '{ print $c }' "$TMP/$1" | median; }

job() {
  local label="$1" mode="$2" file="$3" rate="$4"
  local resample=()
  [ "$rate" = "$OWN_RATE" ] || resample=(-r "$rate")
  local ffrate=(-ar "$rate")
  rm -f "$TMP/ours" "$TMP/mpg123" "$TMP/ffmpeg"
  # untimed warm-up, so every tool reads the file from the cache
  "$BENCH" "$mode" "$file" "$rate" >/dev/null
  for _ in $(seq "$RUNS"); do
    measure ours "$BENCH" "$mode" "$file" "$rate"
    measure mpg123 mpg123 -q -s "${resample[@]}" "$file"
    measure ffmpeg ffmpeg -v error -i "$file" "${ffrate[@]}" -f s16le -
  done
  local ow oc om
  ow=$(column_median ours 1); oc=$(column_median ours 2); om=$(column_median ours 3)
  printf '%-28s %-6s wall %6.3f s  cpu %7.4f s  %6.1f MiB\n' "$label" ours "$ow" "$oc" "$(awk -v k="$om" 'BEGIN{print k/1024}')"
  for peer in mpg123 ffmpeg; do
    local pw pc pm
    pw=$(column_median "$peer" 1); pc=$(column_median "$peer" 2); pm=$(column_median "$peer" 3)
    printf '%-28s %-6s wall %6.3f s  cpu %7.4f s  %6.1f MiB   ours/%s: wall %.2f cpu %.2f\n' "" "$peer" "$pw" "$pc" \
      "$(awk -v k="$pm" 'BEGIN{print k/1024}')" "$peer" "$(awk -v a="$ow" -v b="$pw" 'BEGIN{print a/b}')" \
      "$(awk -v a="$oc" -v b="$pc" 'BEGIN{print a/b}')"
  done
}

echo "load: $(uptime | sed 's/.*load average/load average/')"
echo "$RUNS interleaved runs each; song at $OWN_RATE Hz; CPU time by $([ "$PERF" = 1 ] && echo "perf stat task-clock" || echo "/usr/bin/time")"
job "whole 110 s, $OWN_RATE Hz" --decode-only "$SHORT" "$OWN_RATE"
job "whole 240 s, $OWN_RATE Hz" --decode-whole "$SONG" "$OWN_RATE"
job "whole 110 s, 44100 Hz" --decode-only "$SHORT" 44100
job "whole 240 s, 44100 Hz" --decode-whole "$SONG" 44100
job "stream 240 s, $OWN_RATE Hz" --stream-only "$SONG" "$OWN_RATE"
job "stream 240 s, 44100 Hz" --stream-only "$SONG" 44100
echo "load: $(uptime | sed 's/.*load average/load average/')"
