#!/bin/bash
# Runs a scripted journey twice and compares its state trace and result with
# the golden files beside the script. The two runs must agree byte for byte.
# With PG_UPDATE_GOLDEN=1 the golden files are rewritten instead.
# Usage: run_journey.sh SCRIPT RUNNER [RUNNER'S OPTIONS...]
set -euo pipefail
script=$1
shift
runner=("$@")
golden=${script%.script}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for run in 1 2; do
  set +e
  "${runner[@]}" --script "$script" --trace "$work/trace$run" > "$work/out$run"
  echo "status $?" >> "$work/out$run"
  set -e
done
cmp -s "$work/trace1" "$work/trace2" || { echo "the two runs' traces differ"; exit 1; }
cmp -s "$work/out1" "$work/out2" || { echo "the two runs' results differ"; exit 1; }

if [[ "${PG_UPDATE_GOLDEN:-}" == 1 ]]; then
  cp "$work/trace1" "$golden.trace"
  cp "$work/out1" "$golden.out"
  echo "updated $golden.trace and $golden.out"
  exit 0
fi
diff -u "$golden.out" "$work/out1"
if ! cmp -s "$golden.trace" "$work/trace1"; then
  echo "trace differs from $golden.trace; first differing lines:"
  diff "$golden.trace" "$work/trace1" | head -n 8
  exit 1
fi
echo "$(wc -l < "$work/trace1") pages as before"
