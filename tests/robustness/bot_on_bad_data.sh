#!/bin/bash
# The built-in player plays the whole game on damaged data and must still win
# it and leave through the menu (exit 0): every picture missing (no images
# directory at all), or every picture with a wrong header.
# Usage: bot_on_bad_data.sh PLANTGUARD_HEADLESS GAME_DIR no-images|wrong-headers SEED
set -euo pipefail
runner=$1
game=$2
variant=$3
seed=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r "$game/fonts" "$work/fonts"
case $variant in
  no-images) ;;
  wrong-headers)
    mkdir "$work/images"
    for picture in "$game"/images/*.obr; do
      out="$work/images/$(basename "$picture")"
      printf '\x0b' > "$out"
      tail -c +2 "$picture" >> "$out"
    done
    ;;
  *) echo "unknown variant $variant" >&2; exit 2 ;;
esac
# Two hours of virtual time is far more than a whole game takes.
"$runner" --bot --seed "$seed" --until 7200000 --data "$work"
