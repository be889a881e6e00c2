#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Idempotent: quiet and quick when everything is already there.
# With --fuzz it also installs clang under its plain names (clang, clang++) for
# the fuzz build; clang 14 and its runtimes (sanitizers, libFuzzer) are always
# installed, since the test command builds its sanitizer tree with them.
set -euo pipefail

PACKAGES=(
  # build; clang 14 and its sanitizer runtime build the sanitizer tree
  cmake ninja-build g++ pkg-config ccache lld clang-14 libclang-rt-14-dev
  # tests, benchmarks and the layout check
  googletest libgtest-dev libbenchmark-dev clang-format
  # libraries
  zlib1g-dev libsqlite3-dev libsodium-dev
  # platform back ends: window and input, GL renderer (and Mesa for headless GL), sound
  libsdl2-dev libepoxy-dev libegl-dev libgl1-mesa-dri libopenal-dev
  # content tools
  sqlite3
  # sprite files and the image pipeline: PNG through libpng, SVG rendering, atlas descriptions
  libpng-dev librsvg2-bin libpugixml-dev
  # sound: OGG and MP3 decoding; sox synthesises the game's sounds (and MP3 test files)
  libvorbis-dev libmpg123-dev sox libsox-fmt-mp3
  # game window: configuration dialog text (FreeType, DejaVu Sans) and the window test under Xvfb;
  # the X server's own fonts, without which a failed start's message box cannot open under Xvfb
  libfreetype-dev fonts-dejavu-core xvfb xauth xfonts-base
  # text rasteriser: the Japanese face the content build takes out of the CJK collection
  fonts-noto-cjk
  # the dragon model script (Lua 5.2)
  liblua5.2-dev
  # the road test drives the game window with real X input (XTest)
  libxtst-dev
)
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
