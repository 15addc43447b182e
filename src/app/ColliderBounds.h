#pragma once
// The box a collider covers in its object's own axes, for drawing it.

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Math.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/PolygonCollider2D.h"

namespace app {

/// The world corners of a collider's box in its object's frame: (min, x end, y end) of `local`.
struct LocalBox {
    engine::Vector2 min;
    engine::Vector2 size;
};

inline LocalBox BoundsOf(const engine::Collider2D& collider) {
    const engine::Vector2 offset = collider.offset();
    if (auto* box = dynamic_cast<const engine::BoxCollider2D*>(&collider))
        return {offset - box->size() * 0.5f, box->size()};
    if (auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&collider)) {
        const engine::Vector3 scale = collider.transform().lossyScale();
        const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
        const float r = circle->radius() * std::max(sx, sy);
        // Kept round under uneven scale: the local box is stretched back by each axis's scale.
        const engine::Vector2 half{sx > 0 ? r / sx : r, sy > 0 ? r / sy : r};
        return {offset - half, half * 2.0f};
    }
    if (auto* polygon = dynamic_cast<const engine::PolygonCollider2D*>(&collider)) {
        engine::Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const engine::Vector2& p : polygon->points()) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        if (polygon->points().empty()) return {offset, {}};
        return {offset + lo, hi - lo};
    }
    return {offset, {}};
}

}  // namespace app
