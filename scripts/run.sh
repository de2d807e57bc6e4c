#!/usr/bin/env bash
# Builds the game and starts its main job on the built-in defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
SONG=tests/fixtures/audio/tone_1khz.mp3
exec ./build/spectrail bands "$SONG" "$@"
