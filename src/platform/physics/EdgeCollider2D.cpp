/*
 * Feeds a list of points to the base class as one chain, with a ghost point at each end. Setters
 * store values and request a rebuild; the point count is checked only when shapes are created.
 */
#include "physics/EdgeCollider2D.h"

#include "services/Log.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    Rebuild();
}

void EdgeCollider2D::SetAdjacentStartPoint(std::optional<Vector2> point) {
    adjacentStart_ = point;
    Rebuild();
}

void EdgeCollider2D::SetAdjacentEndPoint(std::optional<Vector2> point) {
    adjacentEnd_ = point;
    Rebuild();
}

void EdgeCollider2D::CreateShapes() {
    if (points_.size() < 2) {
        Log::Error("EdgeCollider2D on '{}' needs at least two points (has {})", gameObject().name,
                   points_.size());
        return;
    }
    // Missing ghosts mirror the neighbouring point through the end: for the default (0.5, 0) to
    // (-0.5, 0) they are (1.5, 0) and (-1.5, 0).
    const Vector2 first = points_.front(), second = points_[1];
    const Vector2 last = points_.back(), beforeLast = points_[points_.size() - 2];
    AddChain(points_, adjacentStart_.value_or(first + (first - second)),
             adjacentEnd_.value_or(last + (last - beforeLast)));
}

}  // namespace engine
