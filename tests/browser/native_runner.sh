#!/bin/bash
# native_runner.sh SOURCE_DIR BUILD_DIR: brings the native release build's
# plantguard-headless and its art up to date, configuring build/release first
# when it is not there, so that the browser tests never compare the page
# with a stale runner.
set -euo pipefail
src=$1 build=$2
if [[ ! -f $build/build.ninja ]]; then
  if [[ $(realpath -m "$build") == $(realpath -m "$src/build/release") ]]; then
    (cd "$src" && cmake --preset release >/dev/null)
  else
    echo "native_runner.sh: $build is no configured build (configure it, or point PG_NATIVE_BUILD elsewhere)" >&2
    exit 1
  fi
fi
cmake --build "$build" --target plantguard-headless pg_assets
[[ -x $build/plantguard-headless ]] || { echo "native_runner.sh: no $build/plantguard-headless after the build" >&2; exit 1; }
