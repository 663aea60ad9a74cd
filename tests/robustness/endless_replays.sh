#!/bin/bash
# Recordings crafted to keep a replay busy forever: each must end at once with
# the recorder's one-line message and status 2. A replay that spins is killed
# by the CPU limit instead, and the case fails.
# Usage: endless_replays.sh RUNNER RECORDINGS_DIR
set -euo pipefail
runner=$1
recordings=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A run recorded up to a moment, its end mark cut off and a row of waits for
# input put in its place: 2^32 + 31 waits of no time at all.
endless() {
  local name=$1 script=$2 until=$3
  printf '%s\n' "$script" > "$work/$name.script"
  local status=0
  "$runner" --script "$work/$name.script" --until "$until" --record "$work/run.pgr" > /dev/null || status=$?
  if ((status != 124)); then
    echo "$name: the recorded run did not stop at $until ms (status $status)"
    exit 1
  fi
  # The end mark of a run cut off at 0.3 s to 34 s: kind 7, how, code and the
  # time in ns as five bytes.
  local size
  size=$(stat -c %s "$work/run.pgr")
  if [[ $(od -An -tx1 -j $((size - 8)) -N 3 "$work/run.pgr" | tr -d ' ') != 070300 ]]; then
    echo "$name: the recording does not close with the end mark of a run cut off"
    exit 1
  fi
  head -c $((size - 8)) "$work/run.pgr" > "$work/$name.pgr"
  printf '\xfe\xff\xff\xff\xff\x0f\x00' >> "$work/$name.pgr"
}
# The password box waits for a key; the briefing waits for a key or a click.
endless password_box "500 click 221 105" 2000
endless briefing "500 click 88 103" 9000
cp "$recordings"/*.pgr "$work/"

failed=0
for file in "$work"/*.pgr; do
  [[ $(basename "$file") == run.pgr ]] && continue
  set +e
  (ulimit -t 10; "$runner" --replay "$file" > "$work/out" 2> "$work/err")
  status=$?
  set -e
  name=$(basename "$file")
  message=$(cat "$work/err")
  if [[ $status -ne 2 || $(wc -l < "$work/err") -ne 1 || $message != "plantguard-headless: $file: byte "* ]]; then
    echo "$name: status $status, stderr: ${message:0:300}"
    failed=1
  else
    echo "$name: $message"
  fi
done
exit $failed
