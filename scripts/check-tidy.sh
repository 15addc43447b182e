#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over the game's sources, using the compile commands
# of a build (default: build/default; run `make build` first). Fails on any finding, and when some
# game source has no compile command. The default build compiles most sources in unity batches and
# lists the batches, not their sources: a batch is checked as one file (its sources are parsed with
# the headers they share once), and a source compiled alone is checked alone. The tidy preset
# (`cmake --preset tidy`) lists one command per source.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build/default}
db=$build/compile_commands.json
[ -f "$db" ] || { echo "check-tidy: no $db; run make build"; exit 2; }

files=()
checked=()
while IFS= read -r file; do
  case $file in
    "$root"/src/*.cpp)
      files+=("$file")
      checked+=("$file")
      ;;
    */Unity/unity_*.cxx)
      mapfile -t included < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$file")
      outside=$(printf '%s\n' "${included[@]}" | grep -cv "^$root/src/.*\.cpp$" || true)
      if [ "$outside" -eq 0 ]; then
        files+=("$file")
        checked+=("${included[@]}")
      fi
      ;;
  esac
done < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db")

unchecked=$(comm -23 <(find "$root/src" -name '*.cpp' | sort) <(printf '%s\n' "${checked[@]}" | sort -u))
if [ -n "$unchecked" ]; then
  printf 'check-tidy: no compile command in %s for\n%s\n' "$db" "$unchecked"
  exit 2
fi
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>/dev/null
