#!/bin/bash
# npm_install.sh SOURCE_DIR DIR: installs the browser drivers pinned by
# SOURCE_DIR's package-lock.json into DIR/node_modules with `npm ci`; again
# only when the lock file changed. No browser is downloaded.
set -euo pipefail
src=$1 dir=$2
if cmp -s "$src/package-lock.json" "$dir/package-lock.json" && [[ -d $dir/node_modules/puppeteer-core ]]; then
  exit 0
fi
mkdir -p "$dir"
cp "$src/package.json" "$src/package-lock.json" "$dir/"
cd "$dir"
npm ci --no-audit --no-fund
