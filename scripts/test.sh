#!/usr/bin/env bash
# Builds everything under AddressSanitizer + UndefinedBehaviorSanitizer and runs every test.
# Usage: scripts/test.sh [extra ctest arguments]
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
