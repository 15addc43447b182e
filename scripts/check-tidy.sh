#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over the game's sources, using the compile commands
# of the tidy preset (`cmake --preset tidy`, as `make lint` does): the default build compiles its
# sources in unity batches, so its commands name the batches, not the sources. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/tidy}
[ -f "$build/compile_commands.json" ] || { echo "check-tidy: no $build/compile_commands.json; run cmake --preset tidy"; exit 2; }
find src -name '*.cpp' -print0 | xargs -0 -P "$(nproc)" -n 8 clang-tidy -p "$build" --quiet 2>/dev/null
