# shellcheck shell=bash
# The steps the screenshot scripts share: a virtual X screen of the window's own size, the desktop
# game on it past the splash, clicks, keys and taps sent as real X input by xdotool, and the
# game's own screenshot key (F12) saved under a name in the output folder.
# Sourced with the script's arguments: sets BIN (build/spectrail unless given), FIXTURES (the
# menu's test songs beside the build), OUT (the first argument, docs/screenshots by default) and
# WORK (a scratch folder, removed on exit). Leaves out what each script shows and where it clicks.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
BIN=${BIN:-$PWD/build/spectrail}
FIXTURES=$(dirname "$BIN")/fixtures/menu
OUT=$(realpath -m "${1:-docs/screenshots}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"
# A shot named NAME is saved as $OUT/$SHOT_PREFIX NAME $SHOT_SUFFIX.png.
SHOT_PREFIX=""
SHOT_SUFFIX=""

# seed_songs DATA MUSIC [LEAVE_OUT]: a song list of every song of the music folder (but the file
# named LEAVE_OUT), some played, one a favourite.
seed_songs() {
    local data=$1 music=$2 leave_out=${3:-} now i=0
    mkdir -p "$data/Songs"
    now=$(date +%s)
    for f in "$music"/*.mp3; do
        [ "$(basename "$f")" = "$leave_out" ] && continue
        i=$((i + 1))
        local added=$(((now - i * 86400 + 62135596800) * 10000000))
        local played=$((i % 2 == 0 ? (now - i * 3600 + 62135596800) * 10000000 : 0))
        local score=$((i % 2 == 0 ? 123456 * i : -1))
        local fav=false; [ $i = 1 ] && fav=true
        printf '{"song_path":"%s","favorite":%s,"song_score":%d,"song_percent":%d.5,"song_length":%d.0,"song_added":%d,"song_lastplayed":%d,"cover":""}' \
            "$f" "$fav" "$score" $((i * 11)) $((100 + i * 37)) "$added" "$played" >"$data/Songs/$(basename "$f").json"
    done
}

# start_display W H DIR: an Xvfb screen of W x H pixels (its process xvfb) that DISPLAY names from
# here on (its number in DIR/display); sound goes nowhere.
start_display() {
    Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp 3>"$3/display" >/dev/null 2>&1 &
    xvfb=$!
    while [ ! -s "$3/display" ]; do sleep 0.1; done
    DISPLAY=:$(cat "$3/display")
    export DISPLAY SDL_AUDIODRIVER=dummy
}

stop_display() {
    kill "$xvfb"; wait "$xvfb" || true
}

# start_game W H DIR [LAYOUT]: the game (its process game, its window win) in a W x H window on a
# screen of its own, with DIR/data and DIR/music, clicked past the splash into the menu. Clicks
# are then in points of a layout LAYOUT wide, scaled to the window (in pixels when LAYOUT is left out).
start_game() {
    SHOT_WIDTH=$1 SHOT_DIR=$3 SHOT_LAYOUT=${4:-$1}
    start_display "$1" "$2" "$3"
    "$BIN" --data "$3/data" --music "$3/music" --window "${1}x${2}" >"$3/out.txt" 2>&1 &
    game=$!
    sleep 3
    win=$(xdotool search --name Spectrail | head -1)
    xdotool windowmove "$win" 0 0
    sleep 0.5
    # The middle of the window, whatever its shape.
    xdotool mousemove --window "$win" $(($1 / 2)) $(($2 / 2)) click 1
    sleep 4
}

stop_game() {
    kill "$game"; wait "$game" || true
    stop_display
}

# start_landscape W H [PREPARE]: the game at W x H pixels in a folder of its own under WORK (DIR,
# with empty data and music folders that PREPARE DIR fills first, when given), clicks in points of
# the 1280-wide layout and its shots named NAME-WxH.
start_landscape() {
    local dir=$WORK/${1}x${2}
    mkdir -p "$dir/music" "$dir/data"
    if [ -n "${3:-}" ]; then "$3" "$dir"; fi
    SHOT_SUFFIX=-${1}x${2}
    start_game "$1" "$2" "$dir" 1280
}

# click X Y: a press and release of the left button at a place of the layout.
click() {
    xdotool mousemove --window "$win" $(($1 * SHOT_WIDTH / SHOT_LAYOUT)) $(($2 * SHOT_WIDTH / SHOT_LAYOUT))
    sleep 0.2; xdotool click 1; sleep 0.8
}

# key K: one key by its X name (Escape, j, space).
key() {
    xdotool key --window "$win" "$1"; sleep 0.8
}

# type_text DELAY TEXT: TEXT typed a key every DELAY milliseconds.
type_text() {
    xdotool type --window "$win" --delay "$1" "$2"; sleep 0.8
}

# taps N: Space N times, one every 0.61 s (the calibration's beat).
taps() {
    local _
    for _ in $(seq "$1"); do xdotool key --window "$win" space; sleep 0.61; done
}

# shot NAME: the game's screenshot key, its newest picture moved to the output folder.
shot() {
    xdotool key --window "$win" F12; sleep 0.8
    mv "$(ls -t "$SHOT_DIR"/data/screenshots/*.png | head -1)" "$OUT/$SHOT_PREFIX$1$SHOT_SUFFIX.png"
}

# run_steps STEP...: each step is "click X Y", "shot NAME", "key K", "type TEXT" (a key every
# 60 ms), "taps N" or "sleep S".
run_steps() {
    local step verb a b
    for step in "$@"; do
        read -r verb a b <<<"$step"
        case $verb in
            click) click "$a" "$b" ;;
            key) key "$a" ;;
            type) type_text 60 "$a${b:+ $b}" ;;
            taps) taps "$a" ;;
            sleep) sleep "$a" ;;
            shot) shot "$a" ;;
            *) echo "unknown step: $step" >&2; return 1 ;;
        esac
    done
}
