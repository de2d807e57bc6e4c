#!/usr/bin/env bash
# Builds everything under AddressSanitizer + UndefinedBehaviorSanitizer and runs every test.
# Then, on a whole run (no arguments), builds the browser game and plays it in headless Chromium.
# Usage: scripts/test.sh [extra ctest arguments]   (SPECTRAIL_SKIP_WEB=1 leaves the browser out)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build-asan
JOBS=$(nproc)
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPECTRAIL_SANITIZE=ON -DSPECTRAIL_BENCH=OFF
cmake --build "$BUILD" -j "$JOBS"
# Leaks in the system's audio and font libraries are not ours to fix; our own show up all the same.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
# No sound card in test runs: SDL must not wait for one.
export SDL_AUDIODRIVER=dummy
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" "$@"

# The browser build, as a phone plays it: only on a whole run, as CI's is.
if [ $# -eq 0 ] && [ "${SPECTRAIL_SKIP_WEB:-0}" != 1 ]; then
  bash scripts/build-web.sh
  bash scripts/web-smoke.sh
fi
