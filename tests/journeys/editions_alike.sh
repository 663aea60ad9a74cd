#!/bin/bash
# The built-in player's game of one seed in each edition: the traces agree in
# every field but the picture's checksum (the briefings slide in with as many
# steps, the words are only drawn), and the pictures do differ.
# Usage: editions_alike.sh SEED LANGUAGE... -- RUNNER [RUNNER'S OPTIONS...]
set -euo pipefail
seed=$1
shift
languages=()
while [[ $1 != -- ]]; do
  languages+=("$1")
  shift
done
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for lang in "${languages[@]}"; do
  "$@" --bot --seed "$seed" --until 7200000 --lang "$lang" --trace "$work/$lang.trace" > "$work/$lang.out" 2>/dev/null ||
    { echo "$lang: $(cat "$work/$lang.out")"; exit 1; }
  sed 's/,"crc":"[0-9a-f]*"//' "$work/$lang.trace" > "$work/$lang.fields"
done
first=${languages[0]}
for lang in "${languages[@]:1}"; do
  cmp -s "$work/$first.out" "$work/$lang.out" || { echo "$first and $lang end differently"; exit 1; }
  if ! cmp -s "$work/$first.fields" "$work/$lang.fields"; then
    echo "$first and $lang differ beyond the pictures; first differing lines:"
    diff "$work/$first.fields" "$work/$lang.fields" | head -n 6
    exit 1
  fi
  ! cmp -s "$work/$first.trace" "$work/$lang.trace" || { echo "$first and $lang show the same pictures"; exit 1; }
done
echo "alike in ${languages[*]}: $(wc -l < "$work/$first.trace") pages, $(cat "$work/$first.out")"
