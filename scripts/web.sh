#!/bin/bash
# Builds the game as a web page (the `web` preset) into build/web/site/ and
# serves it at http://127.0.0.1:8000 with Python's http.server until stopped
# with Ctrl+C. Needs the packages of scripts/deps.sh (emscripten).
# --build-only: builds and returns.
# --zip: builds and names build/web/plantguard-web-VERSION.zip, the site for
# a game-hosting site (index.html at its root, relative paths only).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset web >/dev/null
cmake --build --preset web --target pg_site
case "${1:-}" in
  --build-only) exit 0 ;;
  --zip)
    version=$(sed -n 's/^project(PlantGuard VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    zip=build/web/plantguard-web-$version.zip
    [[ -f $zip ]] || { echo "web.sh: $zip was not written" >&2; exit 1; }
    echo "$zip"
    exit 0 ;;
esac
echo "Plant Guard at http://127.0.0.1:8000/"
exec /usr/bin/python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web/site
