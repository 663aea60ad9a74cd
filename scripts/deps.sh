#!/bin/bash
# Installs the Debian packages the build, the game and the tests need, when
# any of them is missing. Run as root on a fresh Debian machine.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
          libsdl2-dev libsdl2-image-dev libx11-dev libgif-dev
          libgtest-dev libbenchmark-dev xvfb xauth xdotool
          dpkg-dev file lintian desktop-file-utils appstream
          emscripten nodejs chromium chromium-driver python3-selenium python3-pil)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
