#pragma once
// A small hand-written level shared by the level tests: flat ground at y 30 from x −40 to 140 with
// walls, one gate, the finish at x 100, a zone of each shape and a solid prop.

#include <string_view>

namespace content_test {

inline constexpr std::string_view kSmallLevel = R"({
  "format": 1,
  "name": "Fixture",
  "length": 116.3,
  "timeLimit": 90,
  "background": {"far": 2, "near": 3},
  "start": [-16.3, 33],
  "terrain": [
    {"tag": "Ground", "points": [[-40, 50], [-40, 30], [60, 30], [140, 30], [140, 50]]},
    {"tag": "Water", "points": [[150, 10], [170, 10]]}
  ],
  "checkpoints": [
    {"position": [40, 30], "size": [2, 14], "playerRespawn": [44, 32.5], "opponentRespawn": [48, 32.5],
     "last": true}
  ],
  "finish": {"position": [100, 30], "size": [2, 16]},
  "zones": [
    {"tag": "AutoAccelrate", "shape": "box", "size": [3, 8], "position": [10, 34], "rotation": 15},
    {"tag": "MissileCount", "shape": "circle", "radius": 0.8, "position": [20, 32.2], "params": {"count": 1}},
    {"tag": "Low_Gravity", "shape": "polygon", "points": [[-2, 0], [2, 0], [0, 3]], "position": [30, 31]},
    {"tag": "Untagged", "kind": "CameraZoomAndOffset", "shape": "box", "size": [3, 24], "position": [70, 42],
     "params": {"offset": [10, 4], "zoom": 20}}
  ],
  "props": [
    {"kind": "Crate", "shape": "box", "size": [1.2, 1.2], "position": [80, 30.6], "params": {"fruit": true}}
  ]
}
)";

}  // namespace content_test
