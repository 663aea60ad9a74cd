#!/bin/bash
# Builds and runs every test: each fuzz target for 20 seconds, then the
# release build, then the whole suite again under AddressSanitizer and UBSan,
# then the Debian package (scripts/package_test.sh), then the WebAssembly
# build: the journeys under Node and the page in headless Chromium and Firefox.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/fuzz.sh 20
for preset in release asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
bash scripts/package_test.sh
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web
