#!/usr/bin/env bash
# Makes the chart-measuring corpus: free game music from Debian's packages (asc-music,
# wesnoth-1.16-music, warzone2100-music, ufoai-music, nexuiz-music), converted to MP3 with
# ffmpeg into a folder outside the repository (never committed). Prints one line per song:
# "tuned PATH" for the songs the tuning was done on, "held PATH" for the four kept out of it.
# usage: scripts/make-chart-corpus.sh [OUT_DIR]   (default: /tmp/spectrail-corpus)
set -euo pipefail

OUT="${1:-/tmp/spectrail-corpus}"
mkdir -p "$OUT"
for tool in ffmpeg python3; do
    command -v "$tool" >/dev/null || { echo "make-chart-corpus: $tool is missing" >&2; exit 1; }
done

WES=/usr/share/games/wesnoth/1.16/data/core/music
WZ=/usr/share/games/warzone2100/music/albums
UFO=/usr/share/games/ufoai/base/0music.pk3
NEX=/usr/share/games/nexuiz/data/music.pk3

# set name source [member of a pk3 archive]
SONGS=(
    "tuned frontiers /usr/share/games/asc/music/frontiers.mp3"
    "tuned machine_wars /usr/share/games/asc/music/machine_wars.mp3"
    "tuned time_to_strike /usr/share/games/asc/music/time_to_strike.mp3"
    "tuned battle-epic $WES/battle-epic.ogg"
    "tuned northerners $WES/northerners.ogg"
    "tuned elvish-theme $WES/elvish-theme.ogg"
    "tuned wz-track1 $WZ/original_soundtrack/track1.opus"
    "tuned wz-track5 $WZ/legacy_soundtrack/track5.opus"
    "tuned wz-track8 $WZ/legacy_soundtrack/track8.opus"
    "tuned AlexFightmare $UFO music/AlexFightmare.ogg"
    "tuned Crystan-Geosphere02 $UFO music/Crystan-Geosphere02.ogg"
    "tuned PsymongN2 $UFO music/PsymongN2.ogg"
    "tuned brainsukker $NEX sound/cdtracks/brainsukker.ogg"
    "tuned chaos-fog $NEX sound/cdtracks/chaos-fog.ogg"
    "tuned subcities $NEX sound/cdtracks/subcities.ogg"
    "held traveling_minstrels $WES/traveling_minstrels.ogg"
    "held wz-track12 $WZ/legacy_soundtrack/track12.opus"
    "held MarineFireFight $UFO music/MarineFireFight.ogg"
    "held digital-pursuit $NEX sound/cdtracks/digital-pursuit.ogg"
)

for entry in "${SONGS[@]}"; do
    read -r set name source member <<<"$entry"
    mp3="$OUT/$name.mp3"
    if [ ! -s "$mp3" ]; then
        input="$source"
        if [ -n "${member:-}" ]; then
            input="$OUT/$name.src"
            python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))' \
                "$source" "$member" >"$input"
        fi
        [ -r "$input" ] || { echo "make-chart-corpus: $input is missing (install its package)" >&2; exit 1; }
        if [ "${input##*.}" = mp3 ]; then
            cp "$input" "$mp3"
        else
            ffmpeg -v error -y -i "$input" -vn -codec:a libmp3lame -b:a 192k "$mp3"
        fi
        [ "$input" = "$source" ] || rm -f "$input"
    fi
    echo "$set $mp3"
done
