#!/usr/bin/env bash
# Measures the charts the game makes from real songs, per difficulty: notes per second, lane
# shares, share of notes on an aubioonset onset (and the random baseline), perfect-autoplay rate.
# Needs a built spectrail binary, aubioonset (aubio-tools), ffprobe and python3; builds nothing.
# usage: scripts/measure-charts.sh [SPECTRAIL_BINARY [SONG...]]   (defaults: build/spectrail, asc songs)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BIN="${1:-$ROOT/build/spectrail}"
shift || true
if [ "$#" -gt 0 ]; then
    SONGS=("$@")
else
    SONGS=(/usr/share/games/asc/music/frontiers.mp3 /usr/share/games/asc/music/machine_wars.mp3
           /usr/share/games/asc/music/time_to_strike.mp3)
fi
DIFFICULTIES=(BABY EASY MEDIUM HARD EXPERT)

for tool in aubioonset ffprobe python3; do
    command -v "$tool" >/dev/null || { echo "measure-charts: $tool is missing" >&2; exit 1; }
done
[ -x "$BIN" ] || { echo "measure-charts: no spectrail binary at $BIN (build it first)" >&2; exit 1; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# One song's files: its length, its onsets, and per difficulty its chart and autoplay figures.
# A run that fails leaves empty files, which the table shows as no notes and no rate.
measure_song() {
    local song="$1" name="$2"
    if ! ffprobe -v quiet -show_entries format=duration -of csv=p=0 "$song" >"$WORK/$name.length" \
        || ! [ -s "$WORK/$name.length" ]; then
        echo "measure-charts: $song is not a song ffprobe can read" >&2
        return 1
    fi
    aubioonset -i "$song" >"$WORK/$name.onsets" 2>/dev/null \
        || { echo "measure-charts: aubioonset could not read $song" >&2; return 1; }
    for diff in "${DIFFICULTIES[@]}"; do
        "$BIN" chart "$song" --difficulty "$diff" >"$WORK/$name.$diff.chart" 2>/dev/null \
            || echo "measure-charts: chart failed for $name $diff" >&2
        "$BIN" simulate "$song" --difficulty "$diff" --autoplay perfect --json >"$WORK/$name.$diff.sim" 2>/dev/null \
            || echo "measure-charts: simulate failed for $name $diff" >&2
    done
}

NAMES=()
PIDS=()
for song in "${SONGS[@]}"; do
    [ -r "$song" ] || { echo "measure-charts: cannot read $song" >&2; exit 1; }
    name="$(basename "${song%.*}")"
    # Two songs of the same file name still get files of their own.
    [[ " ${NAMES[*]} " == *" $name "* ]] && name="$name-${#NAMES[@]}"
    NAMES+=("$name")
    measure_song "$song" "$name" &
    PIDS+=($!)
done
FAILED=0
for pid in "${PIDS[@]}"; do
    wait "$pid" || FAILED=1
done
[ "$FAILED" = 0 ] || { echo "measure-charts: could not measure every song" >&2; exit 1; }

echo "spectrail: $BIN"
python3 "$ROOT/scripts/chart_table.py" "$WORK" "${NAMES[@]}"
