#pragma once
// A polygon collider: one simple polygon (convex or not, either winding) in the object's local space.
// A convex polygon of up to 8 points is one Box2D shape; any other is cut into triangles.

#include <vector>

#include "physics/Collider2D.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
public:
    /// Local points (before scale and offset); a unit square by default.
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

    /// Triangles (three points each, counter-clockwise, none flat) covering a simple polygon of
    /// either winding, by ear clipping; empty for fewer than 3 points or when no ear is left (an
    /// outline that crosses itself).
    static std::vector<Vector2> Triangulate(std::span<const Vector2> polygon);

protected:
    void CreateShapes() override;

private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
