#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking and playing need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  # toolchain and test frameworks
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  # platform layer
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libx11-dev
  libmpg123-dev libkissfft-dev libfftw3-dev libsoxr-dev
  libtbb-dev libtweeny-dev libicu-dev
  nlohmann-json3-dev libsqlite3-dev libtag1-dev libglm-dev
  fonts-dejavu-core fontconfig libfontconfig-dev
  # Mesa's OpenGL on the CPU, the renderer the window asks for first
  libgl1-mesa-dri
  # a font for the Chinese, Japanese and Korean song names DejaVu has no glyphs for
  fonts-wqy-microhei
  # fixtures, integration tests and benchmarks
  lame sox ffmpeg aubio-tools asc-music python3
  # the decoding peer of the decode benchmark, and perf stat for its CPU times
  mpg123 linux-perf
  # fuzzing: clang with libFuzzer and its sanitizer runtimes
  clang libclang-rt-dev
  # a window without a screen
  xvfb xauth
  # real X input events for the window tests
  xdotool
  # the browser build's smoke test: headless Chromium over the DevTools protocol
  chromium python3-websocket
)

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${PACKAGES[@]}"
