#!/bin/bash
# Builds the game as a web page (the `web` preset) into build/web/site/ and
# serves it at http://127.0.0.1:8000 with Python's http.server until stopped
# with Ctrl+C. Needs the packages of scripts/deps.sh (emscripten). With
# --build-only it builds and returns.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset web >/dev/null
cmake --build --preset web --target plantguard
[[ "${1:-}" == --build-only ]] && exit 0
echo "Plant Guard at http://127.0.0.1:8000/"
exec /usr/bin/python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web/site
