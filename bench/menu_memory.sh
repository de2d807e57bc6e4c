#!/usr/bin/env bash
# Peak memory of the whole game in a window under Xvfb with a song list of 10,000 records
# (scripts/make-song-records.py, written once into /tmp): a key past "Tap to start", the menu
# with its list built, the wheel down the list for a while, then the peak read (VmHWM, the
# maximum resident set size) before F12 keeps a picture and the game is closed. The target is
# at most 130 MB. The records are copied into a folder of their own first, so the game's
# settings never land in the shared copy. RECORDS 0 gives the game's own floor.
# WHEEL sets the turns of the wheel (100; 0 leaves the list where it opened).
# Usage: [SHOT=out.png] [WHEEL=N] bench/menu_memory.sh [BUILD/spectrail [RECORDS [SECONDS]]]
#        (default build/spectrail, 10000 records, 6 s in the menu)
set -euo pipefail
exe=$(realpath "${1:-build/spectrail}")
records=${2:-10000}
seconds=${3:-6}
here=$(cd "$(dirname "$0")" && pwd)
source_data=/tmp/spectrail-bench-records-$records
if [ "$records" -eq 0 ]; then mkdir -p "$source_data/Songs"; fi
[ -d "$source_data/Songs" ] || python3 "$here/../scripts/make-song-records.py" "$source_data" "$records" >/dev/null
work=$(mktemp -d)
shown=$(mktemp)
game=""
trap 'kill "$game" "$xvfb" 2>/dev/null || true; rm -rf "$work" "$shown"' EXIT
cp -r "$source_data" "$work/data"
Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp > "$shown" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$shown" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$shown")"
SDL_AUDIODRIVER=dummy "$exe" --data "$work/data" > "$work/out.txt" 2> "$work/err.txt" &
game=$!
sleep 2
xdotool key Return
sleep "$((seconds / 2))"
[ "${WHEEL:-100}" -gt 0 ] && xdotool mousemove 640 420 click --repeat "${WHEEL:-100}" --delay 20 5
sleep "$((seconds - seconds / 2))"
peak=$(awk '/VmHWM/ { printf "%.1f", $2 * 1024 / 1e6 }' "/proc/$game/status")
now=$(awk '/VmRSS/ { printf "%.1f", $2 * 1024 / 1e6 }' "/proc/$game/status")
echo "records: $records; peak: ${peak} MB (target 130); resident now: ${now} MB"
if [ -n "${SHOT:-}" ]; then
  xdotool key F12
  sleep 1
  shot=$(find "$work/data/screenshots" -name '*.png' 2>/dev/null | head -n 1)
  if [ -n "$shot" ]; then cp "$shot" "$SHOT"; echo "screenshot: $SHOT"; fi
fi
kill -TERM "$game"
wait "$game" || true
