#!/bin/bash
# Builds the libFuzzer targets (the fuzz preset: clang, AddressSanitizer and
# UBSan) and runs each for SECONDS (default 600) from its seed inputs in
# fuzz/corpus/<target>/. Inputs that reach new code are kept in
# build/fuzz/corpus/<target>/ for later runs; a crash, a sanitizer report or a
# failed check leaves its input in build/fuzz/findings/<target>/ and makes the
# command fail. To keep a finding as a regression case, copy it into
# fuzz/corpus/<target>/.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 2

failed=()
for target in picture font packed record settings; do
  corpus=build/fuzz/corpus/$target
  findings=build/fuzz/findings/$target
  log=build/fuzz/$target.log
  mkdir -p "$corpus" "$findings"
  if build/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$target: ${runs:-?} inputs in ${seconds} s, no finding"
  else
    failed+=("$target")
    echo "fuzz_$target: FINDING (input in $findings/, log in $log)"
    grep -E "ERROR|fuzz check failed|runtime error|SUMMARY|Test unit written" "$log" | head -n 10
  fi
done
((${#failed[@]} == 0)) || { echo "fuzzing found faults in: ${failed[*]}"; exit 1; }
