#!/usr/bin/env bash
# The game's frames while its first scan reads a music library of 10,000 MP3 files: the whole
# game in a window under Xvfb (splash, then menu), the storage permission already given, the
# page cache dropped first when the system allows it (a cold disk is the slow case), and
# `spectrail --stats` printing how far apart the frames came while the scan ran. A 60 fps game
# shows a frame every 16.7 ms; the figure to read is scanFrameIntervalP99Ms.
# Usage: bench/menu_during_scan.sh BUILD/spectrail [LIBRARY] [SECONDS]
set -euo pipefail
exe=$(realpath "$1")
library=${2:-/tmp/spectrail-media-library}
seconds=${3:-20}
here=$(cd "$(dirname "$0")" && pwd)
[ -d "$library" ] || python3 "$here/make-media-library.py" "$library"
data=$(mktemp -d)
shown=$(mktemp)
trap 'kill "$game" "$xvfb" 2>/dev/null || true; rm -rf "$data" "$shown"' EXIT
mkdir -p "$data/data"
echo '{"storage": "granted"}' > "$data/data/permissions.json"
Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp > "$shown" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$shown" ] && break; sleep 0.05; done
display=":$(cat "$shown")"
if sync && echo 3 > /proc/sys/vm/drop_caches 2>/dev/null; then echo "page cache dropped" >&2; else echo "page cache warm" >&2; fi
DISPLAY=$display SDL_AUDIODRIVER=dummy "$exe" --data "$data/data" --music "$library" --stats > "$data/out.txt" 2> "$data/err.txt" &
game=$!
sleep "$seconds"
kill -TERM "$game"
wait "$game" || true
echo "songs in the index afterwards: $("$exe" library songs --data "$data/data" 2>/dev/null | wc -l)" >&2
tail -n 1 "$data/out.txt"
