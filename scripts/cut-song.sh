#!/usr/bin/env bash
# Cuts SECONDS of a song from START into a new MP3, for tests that play a real song in real
# time and must stay short. Usage: scripts/cut-song.sh SONG START SECONDS OUT.mp3
# Depends on ffmpeg from the install script; the same input gives the same cut.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 SONG START SECONDS OUT.mp3" >&2; exit 2; }
ffmpeg -nostdin -loglevel error -y -ss "$2" -t "$3" -i "$1" -map 0:a -c:a libmp3lame -b:a 128k "$4"
