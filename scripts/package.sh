#!/bin/bash
# Builds the game (release) and its Debian package with CPack, and prints the
# package's path (build/package/plantguard_VERSION_ARCH.deb). Install it with
# `apt install ./build/package/plantguard_*.deb`.
# Usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh >&2
cmake --preset release >/dev/null
cmake --build --preset release --target plantguard pg_assets pg_icons pg_package_files >&2
rm -f build/package/plantguard_*.deb
cpack --config build/release/CPackConfig.cmake -B "$PWD/build/package" >&2
ls build/package/plantguard_*.deb
