#!/bin/bash
# Installs the Debian packages the build, the game and the tests need, when
# any of them is missing. Run as root on a fresh Debian machine.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
          libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libx11-dev libgif-dev sox libsox-fmt-all libebur128-dev
          libgtest-dev libbenchmark-dev xvfb xauth xdotool
          dpkg-dev file lintian desktop-file-utils appstream
          zlib1g-dev emscripten nodejs chromium chromium-driver python3-selenium python3-pil firefox-esr)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
# The browser tests' drivers come from the npm registry; a Node.js that
# brings its own npm needs no Debian npm.
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
