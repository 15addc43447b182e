#!/usr/bin/env bash
# Runs every fuzz target built by the fuzz preset. First each committed input must pass (the seeds in
# fuzz/corpus/TARGET, and fuzz/crashes/TARGET, inputs that once crashed the game); then the target is
# fuzzed from its corpus for SECONDS (default 20). New inputs and any crash go to
# build/fuzz/work/TARGET, never into the committed folders. Every target runs even when one fails;
# the exit status says whether any did. Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
seconds=${1:-20}
bin=build/fuzz/fuzz
work=build/fuzz/work
failed=()

for dir in fuzz/corpus/*/; do
  target=$(basename "$dir")
  fuzzer=$bin/fuzz_$target
  rm -rf "${work:?}/$target"
  mkdir -p "$work/$target/new" "$work/$target/found"
  log=$work/$target/log

  inputs=("$dir"* fuzz/crashes/"$target"/*)
  echo "fuzz $target: replaying ${#inputs[@]} committed inputs"
  if ! "$fuzzer" "${inputs[@]}" >"$log" 2>&1; then
    tail -n 60 "$log"
    failed+=("$target (a committed input)")
    continue
  fi

  echo "fuzz $target: fuzzing for $seconds s"
  # Up to 64 KiB an input: deep nesting needs room; bigger inputs only slow the search down.
  if ! "$fuzzer" "$work/$target/new" "$dir" -max_total_time="$seconds" -max_len=65536 -timeout=5 \
    -rss_limit_mb=2048 -artifact_prefix="$work/$target/found/" -print_final_stats=1 >"$log" 2>&1; then
    tail -n 60 "$log"
    failed+=("$target (input in $work/$target/found)")
    continue
  fi
  grep -E "stat::number_of_executed_units|stat::new_units_added" "$log" | sed "s/^/fuzz $target: /"
done

if [ ${#failed[@]} -gt 0 ]; then
  printf 'fuzz: FAILED %s\n' "${failed[@]}"
  exit 1
fi
echo "fuzz: every target passed"
