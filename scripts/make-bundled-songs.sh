#!/usr/bin/env bash
# Makes the songs that ship with the game: two short pieces with a beat, a bass line and a
# melody, synthesised with sox and encoded with lame, so that a player whose music folder is
# empty can play at once. Usage: make-bundled-songs.sh OUTDIR. Depends on sox and lame only;
# the same sox and lame give the same files (sox -R: repeatable noise).
set -euo pipefail

OUT="$1"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"
RATE=44100

# note NAME -> frequency in Hz (equal temperament, A4 = 440); "-" is a rest.
freq() {
  local n="$1"
  [ "$n" = "-" ] && { echo 0; return; }
  local names=(C C# D D# E F F# G G# A A# B)
  local pitch="${n%[0-9]}" octave="${n: -1}" i
  for i in "${!names[@]}"; do [ "${names[$i]}" = "$pitch" ] && break; done
  awk -v i="$i" -v o="$octave" 'BEGIN { printf "%.3f", 440 * 2 ^ ((i - 9 + (o - 4) * 12) / 12) }'
}

# track OUT STEP VOICE PATTERN...: one synth per step, joined by sox's ':' into one stream.
# VOICE is kick, snare, hat, bass or lead; a step of "-" (or "." for drums) is silence.
track() {
  local out="$1" step="$2" voice="$3"
  shift 3
  local args=() s f
  for s in "$@"; do
    [ ${#args[@]} -gt 0 ] && args+=(:)
    if [ "$s" = "-" ] || [ "$s" = "." ]; then
      args+=(synth "$step" sine 0 vol 0)
      continue
    fi
    case "$voice" in
      kick)  args+=(synth "$step" sine 150:45 fade q 0.002 "$step" "$(awk -v s="$step" 'BEGIN{print s*0.9}')" vol 0.9) ;;
      snare) args+=(synth "$step" noise vol 0.35 lowpass 6000 fade q 0.001 "$step" "$(awk -v s="$step" 'BEGIN{print s*0.85}')") ;;
      # A short tick, then silence to the end of the step.
      hat)   args+=(synth 0.06 noise vol 0.2 highpass 8000 fade q 0.001 0.06 0.05 pad 0 "$(awk -v s="$step" 'BEGIN{print s-0.06}')") ;;
      bass)  f="$(freq "$s")"; args+=(synth "$step" square "$f" vol 0.3 lowpass 700 fade q 0.005 "$step" 0.05) ;;
      lead)  f="$(freq "$s")"; args+=(synth "$step" pluck "$f" fade q 0.005 "$step" 0.08 vol 0.45) ;;
    esac
  done
  sox -V1 -R -n -r "$RATE" -c 1 -b 16 "$out" "${args[@]}"
}

# repeat WORDS COUNT: the words COUNT times over.
rep() {
  local count="${@: -1}" i
  local words=("${@:1:$#-1}")
  for ((i = 0; i < count; i++)); do printf '%s ' "${words[@]}"; done
}

# song NAME TITLE STEP BARS KICK SNARE HAT BASS LEAD: one bar of each part (eight steps),
# repeated BARS times, mixed and encoded with the title in its tags.
song() {
  local name="$1" title="$2" step="$3" bars="$4"
  # shellcheck disable=SC2206
  local kick=($5) snare=($6) hat=($7) bass=($8) lead=($9)
  track "$TMP/kick.wav" "$step" kick $(rep "${kick[@]}" "$bars")
  track "$TMP/snare.wav" "$step" snare $(rep "${snare[@]}" "$bars")
  track "$TMP/hat.wav" "$step" hat $(rep "${hat[@]}" "$bars")
  track "$TMP/bass.wav" "$step" bass $(rep "${bass[@]}" "$bars")
  track "$TMP/lead.wav" "$step" lead $(rep "${lead[@]}" "$bars")
  sox -V1 -R -m "$TMP/kick.wav" "$TMP/snare.wav" "$TMP/hat.wav" "$TMP/bass.wav" "$TMP/lead.wav" "$TMP/mix.wav" \
    norm -1 fade q 0.5 0 2
  lame --quiet --noreplaygain -b 128 --tt "$title" --ta "Spectrail" --tl "Spectrail Sessions" \
    "$TMP/mix.wav" "$OUT/$name"
}

# 120 beats a minute, eighth-note steps: 30 bars of 2 s make one minute.
song "First Light.mp3" "First Light" 0.25 30 \
  "x . . . x . . ." \
  ". . x . . . x ." \
  "x x x x x x x x" \
  "A2 - A2 A2 F2 - G2 -" \
  "A4 C5 E5 C5 D5 - G4 B4"

# 100 beats a minute, eighth-note steps of 0.3 s: 30 bars of 2.4 s make 72 s.
song "Night Drive.mp3" "Night Drive" 0.3 30 \
  "x . . x x . . ." \
  ". . x . . . x x" \
  ". x . x . x . x" \
  "D2 D2 - F2 C2 - C2 A#1" \
  "D5 - F5 E5 - C5 A4 -"
