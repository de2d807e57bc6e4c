#!/usr/bin/env bash
# Saves the Classic charts that the suite holds every later build to, byte for byte: the click
# track at three difficulties and Debian's asc-music songs at all five, as `spectrail chart`
# prints them. Run it only from a build whose Classic charts are known good (it overwrites the
# reference). Needs a built spectrail and asc-music.
# usage: scripts/save-classic-charts.sh [SPECTRAIL_BINARY]   (default: build-asan/spectrail)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BIN="${1:-$ROOT/build-asan/spectrail}"
OUT="$ROOT/tests/fixtures/charts"
mkdir -p "$OUT"
[ -x "$BIN" ] || { echo "save-classic-charts: no spectrail binary at $BIN" >&2; exit 1; }

chart() {  # SONG NAME DIFFICULTY
    "$BIN" chart "$1" --difficulty "$3" --style classic >"$OUT/classic_$2_$3.jsonl" 2>/dev/null
}
for d in BABY MEDIUM EXPERT; do chart "$ROOT/tests/fixtures/game/clicks_0.5s.mp3" clicks "$d"; done
for s in frontiers machine_wars time_to_strike; do
    for d in BABY EASY MEDIUM HARD EXPERT; do chart "/usr/share/games/asc/music/$s.mp3" "$s" "$d"; done
done
ls -l "$OUT"
