#!/usr/bin/env bash
# Builds the modules that run threads of their own (the sound card's mixing, the streamed
# song's decoder, the media scanner's readers, the cover requests) under ThreadSanitizer in
# build-tsan/ and runs their tests: any data race fails the run with both threads' stacks.
# Usage: scripts/tsan.sh [extra gtest arguments, e.g. --gtest_filter=...]
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build-tsan
TESTS=(test_platform_audio test_platform_media test_platform_net)
mkdir -p "$BUILD"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPECTRAIL_TSAN=ON -DSPECTRAIL_BENCH=OFF > "$BUILD/configure.log" 2>&1 ||
  { cat "$BUILD/configure.log"; exit 1; }
cmake --build "$BUILD" -j "${TSAN_JOBS:-$(nproc)}" --target "${TESTS[@]}"
# What the suppressions leave out, and why, is written beside each of them.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp"
export SDL_AUDIODRIVER=dummy
status=0
for test in "${TESTS[@]}"; do
  echo "== $test"
  "$BUILD/tests/$test" --gtest_brief=1 "$@" || status=1
done
exit "$status"
