#!/bin/bash
# Builds everything (installing what is missing) and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
cd build/release && exec ./plantguard
