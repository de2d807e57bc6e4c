#!/usr/bin/env bash
# Makes a small music folder for the media index tests: names with spaces, non-ASCII letters and
# an upper-case extension, a 45.0 s and a 45.001 s song, a cover, CBR and VBR files with and
# without an Info/Xing header (lame -t drops it), other formats, and files that are not audio.
# Usage: make-media-fixtures.sh OUTDIR. Depends on sox, lame and ffmpeg. Mono at 24 kHz keeps it
# small and quick; the lengths are exact sample counts at that rate.
set -euo pipefail

OUT="$1"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
rm -rf "$OUT"
mkdir -p "$OUT"
RATE=24000

# wav NAME SECONDS SYNTH...: a tone or noise of exactly SECONDS at RATE.
wav() {
  local name="$1" seconds="$2"
  shift 2
  sox -V1 -R -D -n -r "$RATE" -c 1 -b 16 "$TMP/$name.wav" synth "$seconds" "$@"
}

# mp3 WAV OUT LAME-ARGS...: tagged, so the index has something to read.
mp3() {
  local in="$1" out="$2"
  shift 2
  lame --quiet --noreplaygain --resample 24 "$@" "$TMP/$in.wav" "$OUT/$out"
}

wav tone50 50 sine 440 vol 0.5
wav tone45 45 sine 330 vol 0.5
wav tone45001 45.001 sine 550 vol 0.5
# A quiet start then loud noise: a VBR file whose first frame's bit rate is far below its average.
sox -V1 -R -D -n -r "$RATE" -c 1 -b 16 "$TMP/quiet.wav" synth 20 sine 200 vol 0.001
sox -V1 -R -D -n -r "$RATE" -c 1 -b 16 "$TMP/loud.wav" synth 30 whitenoise vol 0.8
sox -V1 "$TMP/quiet.wav" "$TMP/loud.wav" "$TMP/vbr.wav"

mp3 tone50 "Song With Spaces.mp3" -b 64 --tt "Spaced Out" --ta "Fixture Band" --tl "Fixture Album"
mp3 tone50 "Ünïcødé Ärger.mp3" -b 64 --tt "Überfahrt" --ta "Øresund Ensemble" --tl "Nordlicht"
mp3 tone50 "UPPER CASE.MP3" -b 64 --tt "Loud Name"
mp3 tone45 "exactly 45.0.mp3" -b 64 --tt "Forty-five"
mp3 tone45001 "just over 45.001.mp3" -b 64 --tt "Forty-five and a bit"
mp3 tone50 "cbr no info.mp3" -b 64 -t
mp3 vbr "vbr with xing.mp3" -V 6
mp3 vbr "vbr no xing.mp3" -V 6 -t
mkdir -p "$OUT/sub folder" "$OUT/.hidden"
mp3 tone50 "sub folder/deeper.mp3" -b 64 --tt "Deeper" --tl "Fixture Album"
mp3 tone50 ".hidden/secret.mp3" -b 64

# A cover: a small PNG of a spectrogram, embedded as the front cover.
sox -V1 "$TMP/tone50.wav" -n trim 0 1 spectrogram -x 100 -y 65 -r -o "$TMP/cover.png"
mp3 tone50 "with cover.mp3" -b 64 --tt "Covered" --tl "Covered Album" --ti "$TMP/cover.png"

# Other formats: indexed, never listed as songs.
ffmpeg -v error -y -i "$TMP/tone50.wav" -c:a aac -b:a 32k "$OUT/clip.m4a"
cp "$TMP/tone50.wav" "$OUT/tone.wav"

# Not audio, and audio cut off inside its tag.
printf 'these are words, not sounds\n' > "$OUT/notes.mp3"
: > "$OUT/empty.mp3"
head -c 600 "$OUT/with cover.mp3" > "$OUT/truncated.mp3"
# Not an audio name: never opened.
cp "$TMP/cover.png" "$OUT/folder.png"
