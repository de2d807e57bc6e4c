#!/usr/bin/env bash
# Makes the fuzz targets' small seed corpus in fuzz/corpus/: record files as the game writes them
# and a few it must refuse, tiny MP3 and WAV clips, and the cover pictures. Depends on sox, lame
# and ffmpeg from the install script; deterministic for a given lame. Run again after changing a seed.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RECORDS="$ROOT/fuzz/corpus/record_reader"
CLIPS="$ROOT/fuzz/corpus/clip_bytes"
PICTURES="$ROOT/fuzz/corpus/image_decoder"
TAGS="$ROOT/fuzz/corpus/tag_reader"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
rm -rf "$RECORDS" "$CLIPS" "$PICTURES" "$TAGS"
mkdir -p "$RECORDS" "$CLIPS" "$PICTURES" "$TAGS"

# Records: one per line of this table, name then exact file text.
record() { printf '%s' "$2" > "$RECORDS/$1"; }
record new_song '{"song_path":"/music/Intro.mp3","favorite":false,"song_score":-1,"song_percent":-1.0,"song_length":215.5,"song_added":638396640000000001,"song_lastplayed":0,"cover":""}'
record played '{"song_path":"/music/a b/\u00e9t\u00e9 \"live\".mp3","favorite":true,"song_score":2147483647,"song_percent":99.99,"song_length":3600.0,"song_added":9223372036854775807,"song_lastplayed":638396640123456789,"cover":"/covers/12.png"}'
record other_order '{"cover":null,"song_score":12.0,"extra":{"a":[1,2,{"b":[]}]},"song_path":"/x.mp3"}'
record nested '{"a":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[0]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]],"b":0}'
record numbers '{"song_percent":1e39,"song_length":-0.0,"song_added":-9223372036854775808,"song_score":-2147483649}'
record broken '{"song_path":"/music/Intro.mp3","song_score":98'

# Clips: a tenth of a second of tone is enough for every header and frame kind.
sox -D -n -r 44100 -c 2 -b 16 "$TMP/stereo.wav" synth 0.1 sine 1000 vol 0.5
sox -D -n -r 22050 -c 1 -b 16 "$TMP/mono.wav" synth 0.1 sine 440 vol 0.5
lame --quiet --noreplaygain -b 32 "$TMP/stereo.wav" "$CLIPS/stereo_44k.mp3"
lame --quiet --noreplaygain -b 32 --resample 22.05 "$TMP/mono.wav" "$CLIPS/mono_22k.mp3"
sox -D -n -r 8000 -c 1 -b 16 "$CLIPS/pcm16_8k.wav" synth 0.05 sine 300 vol 0.5
sox -D -n -r 8000 -c 2 -e floating-point -b 32 "$CLIPS/float_8k.wav" synth 0.02 sine 300 vol 0.5
head -c 600 "$CLIPS/stereo_44k.mp3" > "$CLIPS/truncated.mp3"

# Pictures: the cover fixtures (a PNG, a JPEG, cut-short, damaged and giant ones, and text).
bash "$ROOT/scripts/make-image-fixtures.sh" > /dev/null
cp "$ROOT"/tests/fixtures/images/* "$PICTURES/"

# Tagged songs: ID3v2 text and a cover, an Info header with the encoder's delay, VBR with and
# without its Xing header, MPEG-2, and the other formats the media index reads.
sox -D "$TMP/mono.wav" -n trim 0 0.05 spectrogram -x 100 -y 65 -r -o "$TMP/cover.png"
lame --quiet --noreplaygain -b 32 --tt "Título" --ta "Ärtist" --tl "Album" --ti "$TMP/cover.png" "$TMP/mono.wav" "$TAGS/tagged_cover.mp3"
lame --quiet --noreplaygain -V 6 "$TMP/stereo.wav" "$TAGS/vbr_xing.mp3"
lame --quiet --noreplaygain -V 6 -t "$TMP/stereo.wav" "$TAGS/vbr_no_xing.mp3"
lame --quiet --noreplaygain -b 64 --resample 24 "$TMP/mono.wav" "$TAGS/mpeg2_info.mp3"
ffmpeg -v error -y -i "$TMP/mono.wav" -c:a aac -b:a 16k "$TAGS/clip.m4a"
ffmpeg -v error -y -i "$TMP/mono.wav" -c:a flac "$TAGS/clip.flac"
cp "$CLIPS/pcm16_8k.wav" "$TAGS/clip.wav"
printf 'ID3\x03\x00\x00\x00\x00\x10\x00' > "$TAGS/id3_past_the_end"

ls -l "$RECORDS" "$CLIPS" "$PICTURES" "$TAGS"
