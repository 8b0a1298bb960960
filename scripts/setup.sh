#!/usr/bin/env bash
# Installs whatever is missing on a Debian 12 machine, then configures and builds.
#   scripts/setup.sh [--test] [BUILD_DIR [extra cmake options...]]
# Without --test only what building and running need is installed, and the
# tests and benchmarks are left out of the build unless their tools are there.
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and running the programs need (one package a line, so that
# additions merge cleanly).
build_packages=(
  cmake
  ninja-build
  g++
  pkg-config
  libsdl2-dev
  libsdl2-ttf-dev
  libfontconfig-dev
  fonts-dejavu-core
  libespeak-ng-dev
  espeak-ng-data
  libspeechd-dev
)
# What the tests, benchmarks and fuzz targets need on top.
test_packages=(
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  espeak-ng
  wbrazilian
  clang
  libclang-rt-14-dev
  xvfb
  xdotool
  imagemagick
  tmux
  sox
  python3
  speech-dispatcher
  speech-dispatcher-espeak-ng
  pulseaudio
  dpkg-dev
)

testes=0
if [ "${1:-}" = "--test" ]; then
  testes=1
  shift
fi

instalado() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

packages=("${build_packages[@]}")
[ $testes -eq 0 ] || packages+=("${test_packages[@]}")
missing=()
for p in "${packages[@]}"; do
  instalado "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

build_dir=${1:-build}
shift || true
options=()
if [ $testes -eq 1 ]; then
  # The project's own test builds treat warnings as errors; a build for use does not.
  options+=(-DTEVILA_TESTS=ON -DTEVILA_BENCH=ON -DTEVILA_WERROR=ON)
elif ! instalado libgtest-dev || ! instalado libgmock-dev || ! instalado libbenchmark-dev; then
  options+=(-DTEVILA_TESTS=OFF -DTEVILA_BENCH=OFF)
fi
# Options given by the caller come last and win.
cmake -S . -B "$build_dir" -G Ninja "${options[@]}" "$@" >/dev/null
cmake --build "$build_dir"
