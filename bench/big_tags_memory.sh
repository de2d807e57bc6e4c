#!/usr/bin/env bash
# Peak memory (maximum resident set size, from /usr/bin/time -v) of `spectrail library scan` on a
# folder of eight MP3 files with 100 MB tags (a 100 MB picture each, made by
# scripts/make-big-tag.py), to show that a scan's memory does not follow the size of the tags.
# Usage: bench/big_tags_memory.sh [SPECTRAIL [FILES [PICTURE_MB]]]   (default build/spectrail 8 100)
# The target: at most 100 MB. Needs the media fixtures of the build (build*/fixtures/media).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BIN="${1:-$ROOT/build/spectrail}"
FILES="${2:-8}"
PICTURE_MB="${3:-100}"
SOURCE="$(dirname "$BIN")/fixtures/media/Song With Spaces.mp3"
[ -f "$SOURCE" ] || SOURCE="$ROOT/build/fixtures/media/Song With Spaces.mp3"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/music"
for i in $(seq 1 "$FILES"); do
  python3 "$ROOT/scripts/make-big-tag.py" "$SOURCE" "$WORK/music/big $i.mp3" "$PICTURE_MB" "Big $i"
done
log="$WORK/time.txt"
/usr/bin/time -v "$BIN" library scan --music "$WORK/music" --data "$WORK/data" >"$WORK/out.txt" 2>"$log" || {
  echo "scan failed" >&2
  tail -5 "$log" >&2
  exit 1
}
peak=$(awk -F: '/Maximum resident set size/ { printf "%.0f", $2 * 1024 / 1e6 }' "$log")
covers=$( (find "$WORK/data/cache/covers" -type f 2>/dev/null || true) | wc -l)
echo "files: $FILES with a ${PICTURE_MB} MB picture each; peak: ${peak} MB (target 100); covers written: $covers"
echo "scan: $(cat "$WORK/out.txt")"
[ "$peak" -le 100 ]
