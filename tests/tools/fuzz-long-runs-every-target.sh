#!/usr/bin/env bash
# Runs `scripts/fuzz.sh long` for a moment per target in an already built fuzz folder and fails
# unless every target under fuzz/ ran to its end: the long run is the one that finds what the
# suite's 30 s runs do not, so a target it leaves out is never fuzzed for long.
# Usage: fuzz-long-runs-every-target.sh FUZZ_DIR [FUZZ_SCRIPT]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
dir="$1"
script="${2:-$ROOT/scripts/fuzz.sh}"
mapfile -t targets < <(grep -o 'add_executable(fuzz_[a-z_]*' "$ROOT/fuzz/CMakeLists.txt" | sed 's/add_executable(fuzz_//')
[ "${#targets[@]}" -gt 0 ] || { echo "no fuzz targets found in fuzz/CMakeLists.txt"; exit 1; }
out="$(bash "$script" long 1 "$dir")"
echo "$out"
missing=0
for target in "${targets[@]}"; do
  if ! grep -q "^== $target," <<<"$out"; then
    echo "the long run left out $target"
    missing=1
  fi
done
# Each run ends with libFuzzer's DONE line, one per target.
done_lines=$(grep -cE '^#[0-9]+[[:space:]]+DONE' <<<"$out" || true)
if [ "$done_lines" -ne "${#targets[@]}" ]; then
  echo "$done_lines of ${#targets[@]} targets ran to their end"
  missing=1
fi
exit "$missing"
