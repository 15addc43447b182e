#pragma once
// An edge collider: an open line of points, built as a Box2D chain. Terrain is made of these.
//
// A chain collides on ONE side only: the right-hand side of each edge, looking from a point to the
// next. So list ground from RIGHT TO LEFT (decreasing x): the right of every edge then faces up,
// bodies above the line rest on it, and the solid side faces down (a body coming from below passes
// up through the line). A line listed left to right holds bodies from below instead.
// A mirrored object (negative scale on one axis) swaps the sides.
//
// The ends connect smoothly to neighbouring geometry through ghost points (Box2D's previous and next
// vertices); without them each end's edge is extended straight, so a body rolls off a free end.

#include <optional>
#include <vector>

#include "physics/Collider2D.h"

namespace engine {

class EdgeCollider2D final : public Collider2D {
public:
    /// Local points (before scale and offset); at least two, (0.5, 0) to (-0.5, 0) by default.
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    /// Ghost point before the first point (the end of a neighbouring chain); none by default.
    std::optional<Vector2> adjacentStartPoint() const { return adjacentStart_; }
    void SetAdjacentStartPoint(std::optional<Vector2> point);
    /// Ghost point after the last point; none by default.
    std::optional<Vector2> adjacentEndPoint() const { return adjacentEnd_; }
    void SetAdjacentEndPoint(std::optional<Vector2> point);

protected:
    void CreateShapes() override;

private:
    std::vector<Vector2> points_{{0.5f, 0.0f}, {-0.5f, 0.0f}};
    std::optional<Vector2> adjacentStart_;
    std::optional<Vector2> adjacentEnd_;
};

}  // namespace engine
