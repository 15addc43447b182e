/*
 * Turns the points of a polygon outline into Box2D shapes. SetPoints stores the outline and asks
 * for a rebuild, and CreateShapes then picks the route: a small convex outline becomes one
 * polygon, and anything else goes through Triangulate and becomes one polygon per triangle. The
 * helpers rest on one sign convention, where a positive cross product means a counter-clockwise
 * turn.
 */
#include "physics/PolygonCollider2D.h"

#include <box2d/b2_settings.h>

#include <numeric>

#include "services/Log.h"

namespace engine {

namespace {
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float SignedArea(std::span<const Vector2> p) {
    float twice = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i];
        const Vector2 b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

// Flat corners are skipped, so extra points on a straight edge do not spoil the result, while an
// outline with no turn at all is not convex.
bool IsConvex(std::span<const Vector2> p) {
    if (p.size() < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        const int s = c > 0.0f ? 1 : (c < 0.0f ? -1 : 0);
        if (s == 0) continue;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a vertex touching the
// candidate ear blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}
}  // namespace

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    Rebuild();
}

std::vector<Vector2> PolygonCollider2D::Triangulate(std::span<const Vector2> polygon) {
    std::vector<Vector2> triangles;
    if (polygon.size() < 3) return triangles;
    std::vector<size_t> ring(polygon.size());
    std::iota(ring.begin(), ring.end(), size_t{0});
    // Only the indices are reversed, so that a positive turn below means a convex corner for
    // either input winding.
    if (SignedArea(polygon) < 0.0f) std::reverse(ring.begin(), ring.end());
    // Each pass removes exactly one index or returns, which bounds the loop.
    while (ring.size() > 3) {
        const size_t m = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            const size_t ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            const Vector2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            const float turn = Cross(a, b, c);
            if (turn == 0.0f) {  // a point on a straight run adds no area
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (turn < 0.0f) continue;  // reflex corner: not an ear
            bool empty = true;
            for (size_t j : ring)
                if (j != ia && j != ib && j != ic && InTriangle(polygon[j], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            triangles.insert(triangles.end(), {a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) return {};  // no ear: the outline crosses itself
    }
    const Vector2 a = polygon[ring[0]], b = polygon[ring[1]], c = polygon[ring[2]];
    // The last three points may lie on one line; a flat triangle is left out.
    if (Cross(a, b, c) > 0.0f) triangles.insert(triangles.end(), {a, b, c});
    return triangles;
}

void PolygonCollider2D::CreateShapes() {
    if (points_.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(points_)) {
        AddPolygon(points_);
        return;
    }
    // A convex outline over the limit lands here too: 10 points with no flat corners give 8
    // triangles.
    const std::vector<Vector2> triangles = Triangulate(points_);
    if (triangles.empty()) {
        Log::Error("PolygonCollider2D on '{}': {} points do not make a simple polygon; no shape built",
                   gameObject().name, points_.size());
        return;
    }
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) AddPolygon(std::span(triangles).subspan(i, 3));
}

}  // namespace engine
