#pragma once
// A sprite is a small value: the art is drawn from shapes and colours, so a sprite only names a look
// in the renderer's look table and gives its size and pivot.

#include <string>

#include "core/Math.h"

namespace engine {

struct Sprite {
    /// Key into the renderer's look table; empty means no sprite (an Image then draws a plain
    /// rectangle of its colour).
    std::string name;
    /// Natural size in pixels (an Image with preserveAspect keeps its ratio).
    Vector2 size{100.0f, 100.0f};
    /// Point the sprite is placed and rotated by, 0–1 across its size ((0.5, 0.5) is the centre).
    Vector2 pivot{0.5f, 0.5f};
    /// Pixels per world unit when drawn in the scene rather than on a canvas.
    float pixelsPerUnit = 100.0f;

    bool empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};

}  // namespace engine
