#!/usr/bin/env bash
# Fuzzes the cover picture decoder with libFuzzer for SECONDS (default 600), under
# AddressSanitizer and UndefinedBehaviorSanitizer, from a seed corpus of our own picture
# fixtures. Builds with clang into build-fuzz/ (the main build uses gcc). Prints libFuzzer's
# closing lines: executions, coverage (cov:) and features (ft:). Exits non-zero on a finding.
# Usage: scripts/fuzz-image.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_TO_RUN="${1:-600}"
OUT=build-fuzz
mkdir -p "$OUT/image-corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Isrc \
  fuzz/ImageDecoderFuzz.cpp src/platform/net/sdl/SdlImageDecoder.cpp \
  $(pkg-config --cflags --libs sdl2 SDL2_image) -o "$OUT/image_decoder_fuzz"
# The corpus grows across runs; the fixtures seed it (a PNG, a JPEG, a cut PNG, a text).
cp -n tests/fixtures/images/* "$OUT/image-corpus/"
# System libraries keep a few allocations until exit; those are not findings.
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1"
# The whole output goes to build-fuzz/image.log; the closing lines say how it went.
status=0
"$OUT/image_decoder_fuzz" -max_total_time="$SECONDS_TO_RUN" -rss_limit_mb=2048 -malloc_limit_mb=1024 \
  -timeout=10 -print_final_stats=1 -artifact_prefix="$OUT/" "$OUT/image-corpus" > "$OUT/image.log" 2>&1 || status=$?
grep -E "INITED|DONE|SUMMARY|ERROR|stat::|Test unit written" "$OUT/image.log" | grep -v "^#[0-9]* *NEW" || true
exit "$status"
