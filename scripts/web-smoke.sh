#!/usr/bin/env bash
# The browser build's smoke test in headless Chromium, as a phone would use it (see web-smoke.py):
# makes the songs it picks (a minute of asc-music's frontiers, our click-track fixture, a file that is
# no MP3, a song too big for a full quota), the desktop's chart of the played song, serves build-web/
# and drives the page. Prints the figures and the download size; exits 0 when every step passed.
# Usage: scripts/web-smoke.sh [SCREENSHOT_DIR]   (default build-web-smoke/shots; SPECTRAIL_SMOKE_QUERY
# replaces the page address's switches, "?autoplay=perfect&stats=1&difficulty=MEDIUM&chart=1";
# SPECTRAIL_SMOKE_ONLY_PLAY=1 only adds and plays the minute of frontiers, for runs that measure its figures)
# Depends on build-web/ (scripts/build-web.sh), chromium, python3-websocket, ffmpeg, sox, lame.
set -euo pipefail
cd "$(dirname "$0")/.."

WEB="${SPECTRAIL_WEB_DIR:-build-web}"
OUT="build-web-smoke"
SHOTS="${1:-$OUT/shots}"
PYTHON=/usr/bin/python3
[ -f "$WEB/index.html" ] && [ -f "$WEB/spectrail.js" ] || {
  echo "web-smoke: no game in $WEB/: run scripts/build-web.sh first" >&2
  exit 1
}
command -v chromium >/dev/null || { echo "web-smoke: chromium is missing: run scripts/install-deps.sh" >&2; exit 1; }

rm -rf "$OUT/run"
mkdir -p "$OUT/run" "$SHOTS"
TMP="$(mktemp -d)"
SERVER=""
cleanup() {
  if [ -n "$SERVER" ]; then kill "$SERVER" 2>/dev/null || true; wait "$SERVER" 2>/dev/null || true; fi
  rm -rf "$TMP"
}
trap cleanup EXIT

echo "== the songs"
PLAY="$TMP/Frontiers.mp3"
bash scripts/cut-song.sh /usr/share/games/asc/music/frontiers.mp3 20 60 "$PLAY"
bash scripts/make-menu-fixtures.sh "$TMP/fixture" >/dev/null
FIXTURE="$TMP/fixture/Click Parade.mp3"
NOT_MP3="$TMP/Liner Notes.mp3"
printf 'Thanks to everyone who played along.\nThis is a text file with an .mp3 name.\n' > "$NOT_MP3"
BIG="$TMP/time_to_strike.mp3"
cp /usr/share/games/asc/music/time_to_strike.mp3 "$BIG"
seconds() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1"; }
DURATIONS="{\"Frontiers.mp3\": $(seconds "$PLAY"), \"Click Parade.mp3\": $(seconds "$FIXTURE")}"

DESKTOP=""
for candidate in build/spectrail build-asan/spectrail; do
  if [ -x "$candidate" ]; then DESKTOP="$candidate"; break; fi
done
CHART_ARGS=()
if [ -n "$DESKTOP" ]; then
  echo "== the desktop's chart ($DESKTOP chart --difficulty MEDIUM)"
  # A fresh data folder: its default settings (chart style, offset) are those of the page's first visit.
  SPECTRAIL_DATA="$TMP/desktop-data" "$DESKTOP" chart "$PLAY" --difficulty MEDIUM > "$OUT/run/desktop-chart.jsonl"
  echo "$(wc -l < "$OUT/run/desktop-chart.jsonl") notes"
  CHART_ARGS=(--desktop-chart "$OUT/run/desktop-chart.jsonl")
else
  echo "== no desktop build (build/ or build-asan/): the charts are not compared"
fi

echo "== serving $WEB"
"$PYTHON" scripts/serve-web.py 0 --dir "$WEB" --quiet > "$TMP/server.out" 2> "$OUT/run/server.log" &
SERVER=$!
for _ in $(seq 100); do
  grep -q "served at" "$TMP/server.out" 2>/dev/null && break
  sleep 0.1
done
PORT="$(sed -n 's|.*127.0.0.1:\([0-9]*\)/.*|\1|p' "$TMP/server.out")"
[ -n "$PORT" ] || { echo "web-smoke: the server did not start" >&2; cat "$OUT/run/server.log" >&2; exit 1; }

# As a phone's browser: sound starts only from the splash's tap (SPECTRAIL_SMOKE_CHROMIUM_FLAGS adds
# flags of your own, e.g. --autoplay-policy=no-user-gesture-required).
export SPECTRAIL_SMOKE_CHROMIUM_FLAGS="${SPECTRAIL_SMOKE_CHROMIUM_FLAGS-}"
echo "== the page at 412x915 with touch"
"$PYTHON" scripts/web-smoke.py --port "$PORT" --shots "$SHOTS" --out "$OUT/run" \
  --play "$PLAY" --fixture "$FIXTURE" --durations "$DURATIONS" --not-mp3 "$NOT_MP3" --big "$BIG" \
  "${CHART_ARGS[@]}" ${SPECTRAIL_SMOKE_QUERY:+--query "$SPECTRAIL_SMOKE_QUERY"} \
  ${SPECTRAIL_SMOKE_ONLY_PLAY:+--only-play}

echo "== what a phone downloads (gzip -9)"
total=0
for f in index.html page.js page.css spectrail.js spectrail.worker.js spectrail.wasm spectrail.data; do
  [ -f "$WEB/$f" ] || continue
  bytes=$(gzip -9 -c "$WEB/$f" | wc -c)
  total=$((total + bytes))
  printf '%-22s %10d bytes (%d raw)\n' "$f" "$bytes" "$(stat -c %s "$WEB/$f")"
done
awk -v t="$total" 'BEGIN { printf "%-22s %10d bytes (%.2f MB)\n", "total", t, t / 1000000 }'
