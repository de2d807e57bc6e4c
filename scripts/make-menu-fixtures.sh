#!/usr/bin/env bash
# Makes the music folder of the menu's window test in OUTDIR: one song just long enough for the
# album browser (which lists MP3 files over 45 s), a click every 0.5 s so that notes come from
# start to end, tagged so the browser shows an artist and album; and the same song again with a
# title that is not its file name.
# Usage: make-menu-fixtures.sh OUTDIR. Depends on sox and lame from the install script.
set -euo pipefail

OUT="$1"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"

# One bright click of 6 ms, then silence to 0.5 s; 90 of them after a quiet second: 46 s.
sox -D -n -r 44100 -c 1 -b 16 "$TMP/click.wav" synth 0.006 sine 3000 sine 5200 remix - \
  fade 0 0.006 0.005 vol 0.9 pad 0 0.494
sox -D "$TMP/click.wav" "$TMP/clicks.wav" repeat 89 pad 1 0
lame --quiet --noreplaygain -b 64 --resample 44.1 --tt "Click Parade" --ta "Metronome Club" --tl "Steady Hands" \
  "$TMP/clicks.wav" "$OUT/Click Parade.mp3"
# The same clicks under a file name that says nothing: the list must show the title tag, and a
# search by title must find it. The title is 40 letters long: typed fast, it finds the song only
# when the search box kept every key.
lame --quiet --noreplaygain -b 64 --resample 44.1 --tt "Midnight Lanes on the Forty Letter Roads" --ta "The Test Band" --tl "Night Drive" \
  "$TMP/clicks.wav" "$OUT/track07.mp3"
