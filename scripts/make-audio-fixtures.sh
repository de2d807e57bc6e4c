#!/usr/bin/env bash
# Makes the small MP3 fixtures of the audio layer's tests in tests/fixtures/audio/.
# Depends on sox (synthesis) and lame (encoding), both from the install script.
# Leaves out anything big: long songs are synthesised by the tests themselves.
# Run again after changing a fixture; the output is deterministic for a given lame.
set -euo pipefail

OUT="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/audio"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"

# name rate channels seconds sox-synth-arguments...
make_mp3() {
  local name="$1" rate="$2" channels="$3" seconds="$4"
  shift 4
  # -D: no dither, so the output is the same on every run and silence stays exactly zero.
  sox -D -n -r "$rate" -c "$channels" -b 16 "$TMP/$name.wav" synth "$seconds" "$@"
  # CBR 64 kbit/s keeps the files small; --resample keeps lame from lowering the rate to fit
  # that bit rate. The LAME header makes decoding gapless and the length exact.
  local khz
  khz="$(awk "BEGIN { print $rate / 1000 }")"
  lame --quiet --noreplaygain -b 64 --resample "$khz" "$TMP/$name.wav" "$OUT/$name.mp3"
}

# A 1 kHz tone at half scale: its spectrum must peak at bin 1000 / (44100 / 1024) = 23.
make_mp3 tone_1khz 44100 2 3 sine 1000 vol 0.5
# The same tone at the rate of the bundled songs, for the resampling length check.
make_mp3 tone_1khz_22k 22050 2 3 sine 1000 vol 0.5
# Digital silence: the spectrum must read all zeros.
make_mp3 silence 44100 2 3 sine 1000 vol 0

ls -l "$OUT"
