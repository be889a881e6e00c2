#!/usr/bin/env bash
# Sets up, builds and runs every test twice: in the sanitizer build
# (AddressSanitizer and UndefinedBehaviorSanitizer, clang 14, build/tests) and in the
# optimised build the game ships (-O2, build/opt), so undefined behaviour that
# only optimisation exposes fails too. Extra arguments go to both ctest runs.
# The window tests include the game started from its game directory under
# Xvfb and closed as a window manager closes it (app_game_start_xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/wyrmhollow-ccache}"
# Paths relative to the checkout, so a fresh clone elsewhere still hits the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
jobs="$(nproc)"

echo "== layout (clang-format)"
./tools/check_format.sh

# The configuration ./tools/run_game.sh and the README's benchmark command
# build (tests off): configured only, into a scratch folder, so a build that
# reaches for a test-only target stops here.
echo "== configure with tests off"
cmake -S . -B build/configure-check -G Ninja -DCMAKE_BUILD_TYPE=Release -DWYRM_TESTS=OFF >/dev/null

# The sanitizer tree is built with clang 14 (warnings as errors there too), so
# code that compiler rejects stops the test command, as it would stop the fuzz
# build; the optimised tree stays with g++, the compiler the game ships from.
# The full path, as the cache keeps it: a name that differs starts the cache over.
cmake -S . -B build/tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWYRM_SANITIZE=ON \
    -DCMAKE_CXX_COMPILER="$(command -v clang++-14)" -DWYRM_WERROR=ON >/dev/null
# The optimised tree builds the benchmarks too, so they keep compiling. The
# road into the game in the real window and the checks of the build's rules
# (the same in every tree) run in the sanitizer tree only. It copies the
# pictures the sanitizer tree rendered (built first) rather than render them again.
cmake -S . -B build/opt -G Ninja -DCMAKE_BUILD_TYPE=Release -DWYRM_BENCHMARKS=ON -DWYRM_TESTS=ON \
    -DWYRM_WINDOW_ROAD=OFF -DWYRM_RULE_CHECKS=OFF -DWYRM_ART_FROM="$PWD/build/tests/content/gen/art" >/dev/null
cmake --build build/tests -j "$jobs"
cmake --build build/opt -j "$jobs"

# intercept_tls_get_addr=0: see WYRM_LSAN_GL in cmake/Wyrm.cmake.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# OpenAL's null back end: sound runs without a sound card and stays quiet.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
status=0
echo "== sanitizer build (build/tests)"
ctest --test-dir build/tests --output-on-failure -j "$jobs" "$@" || status=1
echo "== optimised build (build/opt)"
ctest --test-dir build/opt --output-on-failure -j "$jobs" "$@" || status=1
exit "$status"
