/*
 * Makes the box's polygon from its size, rebuilding whenever SetSize is called.
 */
#include "physics/BoxCollider2D.h"

#include <array>

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    Rebuild();
}

void BoxCollider2D::CreateShapes() {
    const float hx = size_.x * 0.5f;
    const float hy = size_.y * 0.5f;
    // Counter-clockwise from the lowest corner: size (2, 1) starts at (-1, -0.5).
    const std::array<Vector2, 4> corners{Vector2{-hx, -hy}, Vector2{hx, -hy}, Vector2{hx, hy},
                                         Vector2{-hx, hy}};
    AddPolygon(corners);
}

}  // namespace engine
