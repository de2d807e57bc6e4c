#!/usr/bin/env bash
# Takes the options panel (with its Keys button) and the calibration screen's result in
# docs/screenshots/ at 1280x720 and 1920x1080 with the desktop build under Xvfb: Options, a
# shot, Calibrate, then Space tapped along the clicks and on along the flashes, and a shot of
# the result once both rounds end. Clicks are in points of the 1280-wide layout, scaled to the window.
# Usage: scripts/calibration-screenshots.sh [OUTDIR]   (needs build/spectrail or BIN=..., Xvfb, xdotool)
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BIN:-$PWD/build/spectrail}
OUT=$(realpath -m "${1:-docs/screenshots}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

# session W H SUFFIX: one run of the game at W x H pixels.
session() {
    local w=$1 h=$2 suffix=$3
    local dir=$WORK/$suffix
    mkdir -p "$dir/music" "$dir/data"
    Xvfb -displayfd 3 -screen 0 "${w}x${h}x24" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
    local xvfb=$!
    while [ ! -s "$dir/display" ]; do sleep 0.1; done
    export DISPLAY=:$(cat "$dir/display") SDL_AUDIODRIVER=dummy
    "$BIN" --data "$dir/data" --music "$dir/music" --window "${w}x${h}" >"$dir/out.txt" 2>&1 &
    local game=$!
    sleep 3
    local win
    win=$(xdotool search --name Spectrail | head -1)
    xdotool windowmove "$win" 0 0
    sleep 0.5
    click() {
        xdotool mousemove --window "$win" $(($1 * w / 1280)) $(($2 * w / 1280)); sleep 0.2; xdotool click 1; sleep 0.8
    }
    shot() {
        xdotool key --window "$win" F12; sleep 0.8
        mv "$(ls -t "$dir"/data/screenshots/*.png | head -1)" "$OUT/$1-$suffix.png"
    }
    click 640 360; sleep 4              # past the splash
    click 1071 96                       # Options
    shot options
    click 640 518; sleep 2              # Calibrate audio offset
    for _ in $(seq 54); do xdotool key --window "$win" space; sleep 0.61; done
    sleep 4
    shot calibration-result
    kill "$game"; wait "$game" || true
    kill "$xvfb"; wait "$xvfb" || true
}

session 1280 720 1280x720
session 1920 1080 1920x1080
