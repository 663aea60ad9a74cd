#!/bin/bash
# Records a run of plantguard-headless (a journey's script, or the built-in
# player with a seed), replays the recording without the script or the player,
# and checks that the two traces agree byte for byte and that the replay ends
# as the run did: at the same moment, on the same page, with the same result.
# Usage: record_replay.sh --script FILE | --bot --seed N -- RUNNER [RUNNER'S OPTIONS...]
set -euo pipefail
run=()
while [[ $1 != -- ]]; do
  run+=("$1")
  shift
done
shift
runner=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

set +e
"${runner[@]}" "${run[@]}" --until 7200000 --record "$work/run.pgr" --trace "$work/recorded" > "$work/out" 2>/dev/null
echo "status $?" >> "$work/out"
"${runner[@]}" --replay "$work/run.pgr" --trace "$work/replayed" > "$work/replay_out" 2> "$work/replay_err"
echo "status $?" >> "$work/replay_out"
set -e
if ! cmp -s "$work/recorded" "$work/replayed"; then
  echo "the replay's trace differs from the recorded run's; first differing lines:"
  diff "$work/recorded" "$work/replayed" | head -n 4 | cut -c 1-300
  cat "$work/replay_err"
  exit 1
fi
if ! cmp -s "$work/out" "$work/replay_out"; then
  echo "the replay ends otherwise than the recorded run:"
  diff "$work/out" "$work/replay_out" || true
  cat "$work/replay_err"
  exit 1
fi
echo "$(wc -l < "$work/recorded") pages replayed alike from $(wc -c < "$work/run.pgr") bytes; $(head -n 1 "$work/replay_out")"
