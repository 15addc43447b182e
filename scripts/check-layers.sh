#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, or reaches out of its
# folder with "..". The layers, lowest first:
#   platform (engine subsystems) <- state <- content <- game <- scenes <- app
set -euo pipefail
cd "$(dirname "$0")/../src"

grep -rE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' . |
  awk '
    function layer(folder) {
      if (folder ~ /^(platform|core|physics|audio|animation|ui|storage|services|sdk)$/) return 0
      if (folder == "state") return 1
      if (folder == "content") return 2
      if (folder ~ /^(bike|opponents|race|level_objects|home|rewards|ads|analytics)$/) return 3
      if (folder == "scenes") return 4
      if (folder == "app") return 5
      return -1
    }
    {
      file = substr($0, 3, index($0, ":") - 3)
      header = $0
      sub(/^[^"]*"/, "", header)
      sub(/".*$/, "", header)
      split(file, f, "/")
      split(header, h, "/")
      own = layer(f[1])
      target = layer(h[1])
      if (header ~ /\.\./ || target < 0 || target > own) {
        printf "upward or unknown include: src/%s includes \"%s\"\n", file, header
        bad = 1
      }
    }
    END { exit bad }'
