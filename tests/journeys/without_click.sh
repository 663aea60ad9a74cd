#!/bin/bash
# Runs a journey twice, as written and without its lines marked "# the click",
# and checks what the click did: "same" when the click must change nothing
# (every page's trace line and the result alike), "shoots" when it must shoot
# one target (the quota on the last page one lower than without it).
# Usage: without_click.sh same|shoots SCRIPT RUNNER [RUNNER'S OPTIONS...]
set -euo pipefail
expect=$1
script=$2
shift 2
runner=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grep -v '# the click$' "$script" > "$work/without.script"
if cmp -s "$script" "$work/without.script"; then
  echo "$script has no line marked '# the click'"
  exit 1
fi
"${runner[@]}" --script "$script" --trace "$work/with" > "$work/with.out"
"${runner[@]}" --script "$work/without.script" --trace "$work/without" > "$work/without.out"

targets() { tail -n 1 "$1" | grep -o '"targets":-\?[0-9]*' | cut -d: -f2; }
case $expect in
  same)
    if ! cmp -s "$work/with" "$work/without" || ! cmp -s "$work/with.out" "$work/without.out"; then
      echo "the click changed the run; first differing lines (with, then without):"
      diff "$work/with" "$work/without" | head -n 4 | cut -c 1-300
      exit 1
    fi
    echo "$(wc -l < "$work/with") pages alike with and without the click"
    ;;
  shoots)
    with=$(targets "$work/with")
    without=$(targets "$work/without")
    if [[ $with != $((without - 1)) ]]; then
      echo "the quota ends at $with with the click and $without without: no single shot"
      exit 1
    fi
    echo "the click shot one target: the quota ends at $with, $without without it"
    ;;
  *)
    echo "usage: without_click.sh same|shoots SCRIPT RUNNER..."
    exit 2
    ;;
esac
