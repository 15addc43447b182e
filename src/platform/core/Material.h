#pragma once
// A material as the scrolling backgrounds use it: which texture to draw and how far its pattern has
// scrolled. Materials are assets shared by every component that names them (the level loader puts a
// texture in, the parallax scroller moves it, the renderer draws it), so hold them through
// `std::shared_ptr<Material>`.

#include <memory>
#include <string>

#include "core/Math.h"

namespace engine {

struct Material {
    /// Name of the texture drawn (a look or image name the renderer resolves); empty draws nothing.
    std::string mainTexture;
    /// Scroll of the texture in texture widths and heights: 0.5 shows the pattern shifted by half its
    /// size. The renderer wraps it, so it may grow without bound (x right, y up).
    Vector2 mainTextureOffset;
};

/// A shared material handle; empty when no material is assigned.
using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
