#!/usr/bin/env bash
# Measures whether a chart depends on how loud the song was mastered: each song is made again
# with ffmpeg at +0 dB, at -20 dB and loudness-normalised to -23 LUFS (loudnorm), all three as
# 192 kbit/s MP3 from the same source so they share the encoder's delay; each is charted at
# every difficulty, and the table gives per song and difficulty the share of the +0 dB notes
# that the quieter copies have within 30 ms. Needs a built spectrail binary, ffmpeg, python3.
# usage: scripts/measure-levels.sh [--style classic|tuned] SPECTRAIL_BINARY SONG...
#        (MEASURE_JOBS songs at once, default 6: the machine's cores are shared)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
MEASURE_NAME=measure-levels
# shellcheck source=scripts/measure-common.sh
. "$ROOT/scripts/measure-common.sh"
measure_style "$@"
shift "$STYLE_SHIFT"
[ "$#" -ge 2 ] || { echo "usage: measure-levels.sh [--style S] SPECTRAIL_BINARY SONG..." >&2; exit 2; }
BIN="$1"
shift
measure_need_binary "$BIN"
measure_need_tools ffmpeg python3
DIFFICULTIES=(BABY EASY MEDIUM HARD EXPERT)
# name and ffmpeg audio filter of each copy; the first is the one the others are held to
LEVELS=("0dB:volume=0dB" "-20dB:volume=-20dB" "lufs23:loudnorm=I=-23")

measure_workdir

measure_song() {
    local song="$1" name="$2"
    for level in "${LEVELS[@]}"; do
        local tag="${level%%:*}" filter="${level#*:}"
        # loudnorm works at 192 kHz inside; -ar keeps the copy at the game's usual rate.
        ffmpeg -v error -y -i "$song" -vn -af "$filter" -ar 44100 -codec:a libmp3lame -b:a 192k \
            "$WORK/$name.$tag.mp3" || { echo "measure-levels: ffmpeg failed on $song ($tag)" >&2; return 1; }
        for diff in "${DIFFICULTIES[@]}"; do
            "$BIN" chart "$WORK/$name.$tag.mp3" --difficulty "$diff" "${STYLE[@]}" \
                >"$WORK/$name.$tag.$diff.chart" 2>/dev/null \
                || { echo "measure-levels: chart failed for $name $tag $diff" >&2; return 1; }
        done
        rm -f "$WORK/$name.$tag.mp3"
    done
}

measure_all "$@"

echo "spectrail: $BIN ${STYLE[*]}"
python3 - "$WORK" "${NAMES[@]}" <<'PY'
import bisect, json, sys

folder, names = sys.argv[1], sys.argv[2:]
DIFFS = ["BABY", "EASY", "MEDIUM", "HARD", "EXPERT"]
OTHERS = ["-20dB", "lufs23"]
TOLERANCE = 0.030


def beats(path):
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            try:
                out.append(float(json.loads(line)["beat"]))
            except (ValueError, KeyError, TypeError):
                continue
    return sorted(out)


def found(reference, other):
    """Share of the reference notes with a note of the other chart within the tolerance."""
    if not reference:
        return 1.0
    hits = 0
    for t in reference:
        i = bisect.bisect_left(other, t - TOLERANCE)
        if i < len(other) and other[i] <= t + TOLERANCE:
            hits += 1
    return hits / len(reference)


print("Share of the +0 dB notes found within 30 ms in the -20 dB copy / the -23 LUFS copy (%),")
print("notes: the +0 dB chart's count.")
print("| song                 | " + " | ".join(f"{d:^21}" for d in DIFFS) + " |")
print("|----------------------|" + "|".join("-" * 23 for _ in DIFFS) + "|")
worst = {d: [101.0, 101.0] for d in DIFFS}
for name in names:
    cells = []
    for d in DIFFS:
        ref = beats(f"{folder}/{name}.0dB.{d}.chart")
        shares = []
        for k, tag in enumerate(OTHERS):
            share = found(ref, beats(f"{folder}/{name}.{tag}.{d}.chart")) * 100
            worst[d][k] = min(worst[d][k], share)
            shares.append(share)
        cells.append(f"{len(ref):5d} {shares[0]:6.1f} {shares[1]:6.1f}  ")
    print(f"| {name[:20]:<20} | " + " | ".join(cells) + " |")
print()
print("Lowest share of any song (%): -20 dB / -23 LUFS")
for d in DIFFS:
    print(f"| {d:<6} | {worst[d][0]:5.1f} | {worst[d][1]:5.1f} |")
PY
