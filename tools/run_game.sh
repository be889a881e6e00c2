#!/usr/bin/env bash
# Sets up, builds the optimised game and starts it from its game directory.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/wyrmhollow-ccache}"
# Paths relative to the checkout, so a fresh clone elsewhere still hits the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWYRM_SANITIZE=OFF -DWYRM_TESTS=OFF >/dev/null
cmake --build build/release
cd build/release/game
exec ../app/wyrmhollow "$@"
