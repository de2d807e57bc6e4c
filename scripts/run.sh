#!/usr/bin/env bash
# Builds the game and starts it as a player would: the whole app in a window, from the splash
# to the song list, with the player's own data folder. Without a display it says so in one
# line and exits with 1 instead of waiting for a window that cannot open.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Spectrail needs a display to open its window (DISPLAY is not set)" >&2
  exit 1
fi
bash scripts/build.sh >/dev/null
exec ./build/spectrail "$@"
