# Shared by the whole-command benchmarks: sourced, not run.
# bench_song PATH: makes PATH a 4-minute cut of Debian's asc-music frontiers.mp3 when it is missing.
# seconds CMD...: wall-clock seconds of one run of CMD, its output discarded.
# median: the median of the numbers on standard input, one a line.

bench_song() {
  if [ ! -f "$1" ]; then
    ffmpeg -v error -y -t 240 -i /usr/share/games/asc/music/frontiers.mp3 -c copy "$1"
  fi
}

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
