#!/bin/bash
# Builds the soak program and the art in the release build and lets the
# built-in player play the whole game GAMES times in a row in one process
# (default 50, seeds 1, 2, ...), reporting the heap blocks and memory held
# after each game. Fails if a game does not end normally or anything grows.
# Usage: scripts/soak.sh [GAMES]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j 2 --target pg_soak pg_assets
build/release/pg_soak --games "${1:-50}"
