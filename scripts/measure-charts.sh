#!/usr/bin/env bash
# Measures the charts the game makes from real songs, per difficulty: notes per second, lane
# shares, share of notes on an aubioonset onset (and the random baseline), the best constant
# offset, notes in digital silence, the densest 10 s, and the perfect, idle and random autoplay.
# Needs a built spectrail binary, aubioonset (aubio-tools), ffmpeg, ffprobe and python3.
# usage: scripts/measure-charts.sh [--style classic|tuned] [SPECTRAIL_BINARY [SONG...]]
#        (defaults: the game's default style, build/spectrail, the asc songs; the whole corpus:
#        scripts/measure-charts.sh build/spectrail $(scripts/make-chart-corpus.sh | cut -d' ' -f2))
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
MEASURE_NAME=measure-charts
# shellcheck source=scripts/measure-common.sh
. "$ROOT/scripts/measure-common.sh"
measure_style "$@"
shift "$STYLE_SHIFT"
BIN="${1:-$ROOT/build/spectrail}"
shift || true
if [ "$#" -gt 0 ]; then
    SONGS=("$@")
else
    SONGS=(/usr/share/games/asc/music/frontiers.mp3 /usr/share/games/asc/music/machine_wars.mp3
           /usr/share/games/asc/music/time_to_strike.mp3)
fi
DIFFICULTIES=(BABY EASY MEDIUM HARD EXPERT)

measure_need_tools aubioonset ffmpeg ffprobe python3
measure_need_binary "$BIN"
measure_workdir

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
    # The song as the game hears it, mono 16-bit, for finding its digital silence.
    ffmpeg -v error -i "$song" -f s16le -ac 1 -ar 44100 - >"$WORK/$name.pcm" \
        || { echo "measure-charts: ffmpeg could not decode $song" >&2; return 1; }
    for diff in "${DIFFICULTIES[@]}"; do
        "$BIN" chart "$song" --difficulty "$diff" "${STYLE[@]}" >"$WORK/$name.$diff.chart" 2>/dev/null \
            || echo "measure-charts: chart failed for $name $diff" >&2
        for play in perfect idle random; do
            "$BIN" simulate "$song" --difficulty "$diff" "${STYLE[@]}" --autoplay "$play" --json \
                >"$WORK/$name.$diff.$play" 2>/dev/null || echo "measure-charts: simulate $play failed for $name $diff" >&2
        done
    done
}

measure_all "${SONGS[@]}"

echo "spectrail: $BIN ${STYLE[*]}"
python3 "$ROOT/scripts/chart_table.py" "$WORK" "${NAMES[@]}"
