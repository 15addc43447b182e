#!/usr/bin/env bash
# Fails when a source file differs from what the committed .clang-format makes of it.
# `make format` rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."
find src tests bench tools fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run -Werror
