#!/usr/bin/env bash
# Makes the game's end-to-end fixtures in tests/fixtures/game/: a click track (a sharp click
# every 0.5 s), whose notes must each land just after a click on the audible timeline.
# Depends on sox and lame from the install script; deterministic for a given lame.
set -euo pipefail

OUT="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/game"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"

# One click: 6 ms of a bright, quickly decaying tone pair, then silence up to 0.5 s.
sox -D -n -r 44100 -c 1 -b 16 "$TMP/click.wav" synth 0.006 sine 3000 sine 5200 remix - \
  fade 0 0.006 0.005 vol 0.9 pad 0 0.494
# 40 clicks (20 s), with a quiet second before the first so that the analyser settles, and
# one after the last so that the game, which ends half a second before the song, judges it.
sox -D "$TMP/click.wav" "$TMP/clicks.wav" repeat 39 pad 1 1
lame --quiet --noreplaygain -b 64 --resample 44.1 "$TMP/clicks.wav" "$OUT/clicks_0.5s.mp3"
# The same clicks, 20 of them (a 12 s song), for the tests that play the whole game in real time.
sox -D "$TMP/click.wav" "$TMP/clicks12.wav" repeat 19 pad 1 1
lame --quiet --noreplaygain -b 64 --resample 44.1 "$TMP/clicks12.wav" "$OUT/clicks_0.5s_12s.mp3"
ls -l "$OUT"
