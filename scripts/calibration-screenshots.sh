#!/usr/bin/env bash
# Takes the options panel (with its Keys button) and the calibration screen's result in
# docs/screenshots/ at 1280x720 and 1920x1080 with the desktop build under Xvfb: Options, a
# shot, Calibrate, then Space tapped along the clicks and on along the flashes, and a shot of
# the result once both rounds end. Clicks are in points of the 1280-wide layout, scaled to the window.
# Usage: scripts/calibration-screenshots.sh [OUTDIR]   (needs build/spectrail or BIN=..., Xvfb, xdotool)
set -euo pipefail
# shellcheck source=lib/screenshots.sh
source "$(dirname "$0")/lib/screenshots.sh" "$@"

# session W H: one run of the game at W x H pixels, with no songs.
session() {
    start_landscape "$1" "$2"
    click 1071 96                       # Options
    shot options
    click 640 518; sleep 2              # Calibrate audio offset
    taps 54
    sleep 4
    shot calibration-result
    stop_game
}

session 1280 720
session 1920 1080
