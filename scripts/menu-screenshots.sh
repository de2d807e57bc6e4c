#!/usr/bin/env bash
# Takes the song list and album browser screenshots in docs/screenshots/ at 1280x720 and
# 1920x1080 with the desktop build under Xvfb: the album browser searched by a title (after the
# consent dialog's Yes, which opens it), then the song list sorted by Name with its direction
# mark, holding a song named by its title tag; and the options' Keys panel with lean right on J. The list holds Debian's asc-music songs and our
# click track; the tagged song is added through the browser. Clicks are in points of the
# 1280-wide layout, scaled to the window.
# Usage: scripts/menu-screenshots.sh [OUTDIR]   (needs build/spectrail or BIN=..., Xvfb, xdotool)
set -euo pipefail
# shellcheck source=lib/screenshots.sh
source "$(dirname "$0")/lib/screenshots.sh" "$@"

# menu_songs DIR: asc-music's songs and our click track in the list, the tagged song only in the folder.
menu_songs() {
    cp /usr/share/games/asc/music/*.mp3 "$FIXTURES/Click Parade.mp3" "$FIXTURES/track07.mp3" "$1/music/"
    seed_songs "$1/data" "$1/music" track07.mp3
}

# session W H: one run of the game at W x H pixels.
session() {
    start_landscape "$1" "$2" menu_songs
    click 1126 50; click 794 432        # + Add Songs, then Yes: the browser opens
    sleep 3
    type_text 5 "midnight lanes"
    shot album-browser-search
    click 500 186                       # adds the one song found
    key Escape
    click 390 137                       # Name: A to Z
    shot song-list-sorted
    click 1071 96; click 450 583        # Options, then Keys
    click 690 367; key j                # lean right on J
    shot options-keys
    stop_game
}

session 1280 720
session 1920 1080
