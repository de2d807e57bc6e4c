#!/usr/bin/env bash
# Builds everything under AddressSanitizer + UndefinedBehaviorSanitizer, with every warning an
# error, and runs every test. Run as root (as CI does), the tests that mean something only
# without root's rights (labelled as_user) run as the unprivileged user spectrail-test, made
# here when missing: root reads a file of mode 000 and writes into a read-only folder.
# Then, on a whole run (no arguments), builds the browser game and plays it in headless Chromium.
# Usage: scripts/test.sh [extra ctest arguments]   (SPECTRAIL_SKIP_WEB=1 leaves the browser out)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build-asan
JOBS=$(nproc)
AS_USER=spectrail-test
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPECTRAIL_SANITIZE=ON -DSPECTRAIL_BENCH=OFF -DSPECTRAIL_WERROR=ON
cmake --build "$BUILD" -j "$JOBS"
# Leaks in the system's audio and font libraries are not ours to fix; our own show up all the same.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
# No sound card in test runs: SDL must not wait for one.
export SDL_AUDIODRIVER=dummy

# The browser build, as a phone plays it: only on a whole run, as CI's is.
web() {
  if [ $# -eq 0 ] && [ "${SPECTRAIL_SKIP_WEB:-0}" != 1 ]; then
    bash scripts/build-web.sh
    bash scripts/web-smoke.sh
  fi
}

if [ "$(id -u)" -ne 0 ]; then
  ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" "$@"
  web "$@"
  exit
fi

status=0
if ! id -u "$AS_USER" > /dev/null 2>&1; then
  useradd --system --no-create-home --shell /usr/sbin/nologin "$AS_USER"
fi
# The user reads the tree and the build (made with root's usual umask, readable by all) and
# writes only its own home and CTest's log folder.
if runuser -u "$AS_USER" -- test -r "$PWD/CMakeLists.txt" -a -x "$PWD/$BUILD/tests"; then
  home=$(mktemp -d /tmp/spectrail-test-home.XXXXXX)
  trap 'rm -rf "$home"' EXIT
  chown "$AS_USER" "$home"
  mkdir -p "$BUILD/Testing/Temporary"
  chown -R "$AS_USER" "$BUILD/Testing"
  echo "Running the as_user tests as $AS_USER"
  runuser -u "$AS_USER" -- env HOME="$home" ctest --test-dir "$BUILD" --output-on-failure -L as_user "$@" || status=$?
else
  # A checkout under a closed folder (root's home): said loudly, and the rest of the verdict stands.
  echo "NOT RUN: the as_user tests, since $AS_USER cannot read $PWD (a folder above it is closed to others)" >&2
fi
# The rest, so that the run's closing line counts the whole suite.
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" -LE as_user "$@" || status=$?
[ "$status" -eq 0 ] || exit "$status"
web "$@"
