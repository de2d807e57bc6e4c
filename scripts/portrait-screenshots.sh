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
cd "$(dirname "$0")/.."
BIN=$PWD/build/spectrail
OUT=$(realpath -m "${1:-docs/screenshots}")
SONG=$PWD/build/fixtures/menu/"Click Parade.mp3"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

# A data folder whose song list holds every song of the music folder, some played, one a favourite.
seed() {
    local data=$1 music=$2 now i=0
    mkdir -p "$data/Songs"
    now=$(date +%s)
    for f in "$music"/*.mp3; do
        i=$((i + 1))
        local added=$(((now - i * 86400 + 62135596800) * 10000000))
        local played=$((i % 2 == 0 ? (now - i * 3600 + 62135596800) * 10000000 : 0))
        local score=$((i % 2 == 0 ? 123456 * i : -1))
        local fav=false; [ $i = 1 ] && fav=true
        printf '{"song_path":"%s","favorite":%s,"song_score":%d,"song_percent":%d.5,"song_length":%d.0,"song_added":%d,"song_lastplayed":%d,"cover":""}' \
            "$f" "$fav" "$score" $((i * 11)) $((100 + i * 37)) "$added" "$played" >"$data/Songs/$(basename "$f").json"
    done
}

# session SIZE NAME SEEDED STEPS...: one run of the game; each step is "click X Y", "shot NAME",
# "key K", "type TEXT", "taps N" (Space every 0.61 s) or "sleep S".
session() {
    local size=$1 name=$2 seeded=$3; shift 3
    local dir=$WORK/$name w=${size%x*} h=${size#*x}
    mkdir -p "$dir/music" "$dir/data"
    cp /usr/share/games/asc/music/*.mp3 "$SONG" "$dir/music/"
    [ "$seeded" = yes ] && seed "$dir/data" "$dir/music"
    Xvfb -displayfd 3 -screen 0 "${w}x${h}x24" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
    local xvfb=$!
    while [ ! -s "$dir/display" ]; do sleep 0.1; done
    export DISPLAY=:$(cat "$dir/display") SDL_AUDIODRIVER=dummy
    "$BIN" --data "$dir/data" --music "$dir/music" --window "$size" >"$dir/out.txt" 2>&1 &
    local game=$!
    sleep 3
    local win
    win=$(xdotool search --name Spectrail | head -1)
    xdotool windowmove "$win" 0 0
    sleep 0.5
    xdotool mousemove --window "$win" $((w / 2)) $((h / 2)) click 1  # past the splash
    sleep 4
    for step in "$@"; do
        read -r verb a b <<<"$step"
        case $verb in
            click) xdotool mousemove --window "$win" "$a" "$b"; sleep 0.2; xdotool click 1; sleep 0.8 ;;
            key) xdotool key --window "$win" "$a"; sleep 0.8 ;;
            type) xdotool type --window "$win" --delay 60 "$a"; sleep 0.5 ;;
            taps) for _ in $(seq "$a"); do xdotool key --window "$win" space; sleep 0.61; done ;;
            sleep) sleep "$a" ;;
            shot)
                xdotool key --window "$win" F12; sleep 0.8
                mv "$(ls -t "$dir"/data/screenshots/*.png | head -1)" "$OUT/portrait-$a.png" ;;
        esac
    done
    kill "$game"; wait "$game" || true
    kill "$xvfb"; wait "$xvfb" || true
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
xvfbdir=$WORK/play; mkdir -p "$xvfbdir"
Xvfb -displayfd 3 -screen 0 412x915x24 -nolisten tcp 3>"$xvfbdir/display" >/dev/null 2>&1 &
xvfb=$!
while [ ! -s "$xvfbdir/display" ]; do sleep 0.1; done
DISPLAY=:$(cat "$xvfbdir/display") SDL_AUDIODRIVER=dummy "$BIN" play "$SONG" --window 412x915 --autoplay perfect \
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
