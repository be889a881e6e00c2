#!/usr/bin/env bash
# Sets up, builds the sanitizer build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/wyrmhollow-ccache}"
# Paths relative to the checkout, so a fresh clone elsewhere still hits the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S . -B build/tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWYRM_SANITIZE=ON >/dev/null
cmake --build build/tests
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir build/tests --output-on-failure -j "$(nproc)" "$@"
