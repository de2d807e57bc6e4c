#!/usr/bin/env bash
# Takes the song list and album browser screenshots in docs/screenshots/ at 1280x720 and
# 1920x1080 with the desktop build under Xvfb: the album browser searched by a title (after the
# consent dialog's Yes, which opens it), then the song list sorted by Name with its direction
# mark, holding a song named by its title tag; and the options' Keys panel with lean right on J. The list holds Debian's asc-music songs and our
# click track; the tagged song is added through the browser. Clicks are in points of the
# 1280-wide layout, scaled to the window.
# Usage: scripts/menu-screenshots.sh [OUTDIR]   (needs build/spectrail or BIN=..., Xvfb, xdotool)
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BIN:-$PWD/build/spectrail}
OUT=$(realpath -m "${1:-docs/screenshots}")
FIXTURES=$(dirname "$BIN")/fixtures/menu
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

# A song list of every song of the music folder but the tagged one, some played, one a favourite.
seed() {
    local data=$1 music=$2 now i=0
    mkdir -p "$data/Songs"
    now=$(date +%s)
    for f in "$music"/*.mp3; do
        [ "$(basename "$f")" = track07.mp3 ] && continue
        i=$((i + 1))
        local added=$(((now - i * 86400 + 62135596800) * 10000000))
        local played=$((i % 2 == 0 ? (now - i * 3600 + 62135596800) * 10000000 : 0))
        local score=$((i % 2 == 0 ? 123456 * i : -1))
        local fav=false; [ $i = 1 ] && fav=true
        printf '{"song_path":"%s","favorite":%s,"song_score":%d,"song_percent":%d.5,"song_length":%d.0,"song_added":%d,"song_lastplayed":%d,"cover":""}' \
            "$f" "$fav" "$score" $((i * 11)) $((100 + i * 37)) "$added" "$played" >"$data/Songs/$(basename "$f").json"
    done
}

# session W H SUFFIX: one run of the game at W x H pixels.
session() {
    local w=$1 h=$2 suffix=$3
    local dir=$WORK/$suffix
    mkdir -p "$dir/music" "$dir/data"
    cp /usr/share/games/asc/music/*.mp3 "$FIXTURES/Click Parade.mp3" "$FIXTURES/track07.mp3" "$dir/music/"
    seed "$dir/data" "$dir/music"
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
    click 1126 50; click 794 432        # + Add Songs, then Yes: the browser opens
    sleep 3
    xdotool type --window "$win" --delay 5 "midnight lanes"; sleep 0.8
    shot album-browser-search
    click 500 186                       # adds the one song found
    xdotool key --window "$win" Escape; sleep 0.8
    click 390 137                       # Name: A to Z
    shot song-list-sorted
    click 1071 96; click 450 583        # Options, then Keys
    click 690 367; xdotool key --window "$win" j; sleep 0.8   # lean right on J
    shot options-keys
    kill "$game"; wait "$game" || true
    kill "$xvfb"; wait "$xvfb" || true
}

session 1280 720 1280x720
session 1920 1080 1920x1080
