#!/usr/bin/env bash
# Takes the upright screenshots in docs/screenshots/portrait-*.png with the desktop build under
# Xvfb: the menu at 412x915 (and at 360x640, with songs and empty), the consent dialog, the album
# browser (and a search), the options, the quit dialog, the play box, the calibration screen
# (waiting, then its result after steady taps and after none), the game, the pause and the result
# panel, and a game turned upright from a wide window. The song list holds the records of Debian's
# asc-music songs and our click track, made here. Clicks go where the upright layout draws each
# button (pixels = points x width / 720).
# Usage: scripts/portrait-screenshots.sh [OUTDIR]   (needs build/spectrail, Xvfb, xdotool)
set -euo pipefail
# shellcheck source=lib/screenshots.sh
source "$(dirname "$0")/lib/screenshots.sh" "$@"
SONG=$FIXTURES/"Click Parade.mp3"
SHOT_PREFIX=portrait-

# session SIZE NAME SEEDED STEPS...: one run of the game; the steps are run_steps' ("click X Y",
# "shot NAME", "key K", "type TEXT", "taps N", "sleep S").
session() {
    local size=$1 name=$2 seeded=$3; shift 3
    local dir=$WORK/$name
    mkdir -p "$dir/music" "$dir/data"
    cp /usr/share/games/asc/music/*.mp3 "$SONG" "$dir/music/"
    [ "$seeded" = yes ] && seed_songs "$dir/data" "$dir/music"
    start_game "${size%x*}" "${size#*x}" "$dir"
    run_steps "$@"
    stop_game
}

# 412 x 915 pixels: 720 x 1599 points, 0.572 pixels each.
session 412x915 menus yes "shot menu" "click 337 29" "shot consent-dialog" "click 280 538" "click 337 29" \
    "sleep 2" "shot album-browser" "type frontier" "shot album-browser-search" "click 357 66" \
    "click 297 63" "shot options" "key Escape" "key Escape" "shot quit-dialog" "click 143 495" \
    "click 243 214" "shot play-box" "click 257 595" "click 297 63" "click 206 548" "sleep 3" \
    "shot calibration" "taps 60" "sleep 3" "shot calibration-result"
session 412x915 calibration yes "click 297 63" "click 206 548" "sleep 40" "shot calibration-no-taps"
# 360 x 640 pixels: 720 x 1280 points, half a pixel each.
session 360x640 small yes "shot menu-360x640"
session 360x640 empty no "shot menu-360x640-empty"

# The game, its pause and its result panel, on the click track played by the perfect autoplay.
mkdir -p "$WORK/play"
start_display 412 915 "$WORK/play"
"$BIN" play "$SONG" --window 412x915 --autoplay perfect \
    --pause 8:4 --screenshot 40:"$OUT/portrait-game.png" --screenshot 10:"$OUT/portrait-pause.png" \
    --screenshot end:"$OUT/portrait-result.png" >/dev/null
kill "$xvfb"; wait "$xvfb" || true
# A game started on a wide window and turned upright at 6 s (as a phone is turned in the middle of a
# song): the running game at 10 s and its pause at 17 s, laid out for the upright window.
turndir=$WORK/turned; mkdir -p "$turndir"
Xvfb -displayfd 3 -screen 0 1280x1280x24 -nolisten tcp 3>"$turndir/display" >/dev/null 2>&1 &
xvfb=$!
while [ ! -s "$turndir/display" ]; do sleep 0.1; done
DISPLAY=:$(cat "$turndir/display") SDL_AUDIODRIVER=dummy "$BIN" play "$SONG" --window 1280x720 --autoplay perfect \
    --pause 12:8 --screenshot 10:"$OUT/portrait-turned-game.png" --screenshot 17:"$OUT/portrait-turned-pause.png" \
    >/dev/null &
player=$!
sleep 6
DISPLAY=:$(cat "$turndir/display") xdotool windowsize "$(DISPLAY=:$(cat "$turndir/display") xdotool search --name Spectrail | head -1)" 412 915
wait "$player" || true
kill "$xvfb"; wait "$xvfb" || true
ls "$OUT"/portrait-*.png
