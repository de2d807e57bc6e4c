#!/usr/bin/env bash
# The libFuzzer targets under fuzz/, built with clang (the main build uses gcc) in a folder of
# their own, and run on a copy of the seed corpus made by scripts/make-fuzz-corpus.sh.
#   scripts/fuzz.sh build [DIR]                   configure and build the targets in DIR
#   scripts/fuzz.sh run TARGET SECONDS [DIR]      run one target (record_reader, clip_bytes, image_decoder, tag_reader)
#   scripts/fuzz.sh long [SECONDS] [DIR]          every target, 10 minutes each by default
# DIR defaults to build-fuzz/. A finding stops the run with its input in DIR/findings/.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
# Every target under fuzz/, the one list that building and the long run both go by.
TARGETS=(record_reader clip_bytes image_decoder tag_reader)

build() {
  local dir="$1"
  mkdir -p "$dir"
  # SPECTRAIL_WERROR=ON (the suite sets it as its own build does) fails the build on a warning.
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPECTRAIL_FUZZ=ON \
    -DSPECTRAIL_BENCH=OFF -DSPECTRAIL_WERROR="${SPECTRAIL_WERROR:-OFF}" > "$dir/configure.log" 2>&1 ||
    { cat "$dir/configure.log"; exit 1; }
  cmake --build "$dir" -j "${FUZZ_JOBS:-2}" --target "${TARGETS[@]/#/fuzz_}"
}

run() {
  local target="$1" seconds="$2" dir="$3"
  local work="$dir/corpus/$target"
  mkdir -p "$work" "$dir/findings"
  # New inputs go into the working corpus; the committed seeds stay as they are.
  local status=0
  # Leaks are findings, but not the few allocations system libraries keep (the suite's list).
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1" \
    LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp" \
    "$dir/fuzz/fuzz_$target" "$work" "$ROOT/fuzz/corpus/$target" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/findings/$target-" \
    > "$dir/$target.log" 2>&1 || status=$?
  # The start and the end of the run, the final statistics and any finding; the rest is in the log.
  grep -E "^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::|ERROR|SUMMARY|Test unit written|==[0-9]+==" "$dir/$target.log" || true
  return "$status"
}

case "${1:-}" in
  build) build "${2:-$ROOT/build-fuzz}" ;;
  run) run "$2" "$3" "${4:-$ROOT/build-fuzz}" ;;
  long)
    dir="${3:-$ROOT/build-fuzz}"
    build "$dir"
    for target in "${TARGETS[@]}"; do
      echo "== $target, ${2:-600} s"
      run "$target" "${2:-600}" "$dir"
    done
    ;;
  *) sed -n '2,8p' "$0"; exit 2 ;;
esac
