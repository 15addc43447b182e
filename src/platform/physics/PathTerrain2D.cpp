/*
 * Samples a smooth curve through the control points and passes it to an EdgeCollider2D. Rebuild()
 * checks the control points, samples them with SampleCurve(), checks the samples, and only then
 * touches the collider, so a failure at any check leaves both the collider and samples_ unchanged.
 * Changing controlPoints has no effect until Rebuild() is called.
 */
#include "physics/PathTerrain2D.h"

#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "core/GameObject.h"
#include "physics/EdgeCollider2D.h"

namespace engine {

namespace {

// Centripetal-free uniform Catmull-Rom between p1 and p2, with p0 and p3 as neighbours.
Vector2 CatmullRom(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    // Evaluates the cubic for one coordinate: t = 0 gives b and t = 1 gives c. Inputs 0, 0, 1, 2
    // at t = 0.5 give 0.4375.
    const auto axis = [&](float a, float b, float c, float d) {
        return 0.5f * (2.0f * b + (-a + c) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                       (-a + 3.0f * b - 3.0f * c + d) * t3);
    };
    return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

}  // namespace

std::vector<Vector2> PathTerrain2D::SampleCurve(const std::vector<Vector2>& points) {
    if (points.size() < 2) return points;
    std::vector<Vector2> samples;
    // Each span adds its start but not its end, which the next span supplies, so joints are not
    // doubled. Three points make 2 * 8 + 1 = 17 samples, the last one added after the loop.
    samples.reserve((points.size() - 1) * kSamplesPerSpan + 1);
    const size_t last = points.size() - 1;
    for (size_t i = 0; i < last; ++i) {
        // The ends are their own outer neighbours, so the curve starts and ends on them.
        const Vector2 p0 = points[i == 0 ? 0 : i - 1];
        const Vector2 p3 = points[i + 1 == last ? last : i + 2];
        for (int s = 0; s < kSamplesPerSpan; ++s)
            samples.push_back(
                CatmullRom(p0, points[i], points[i + 1], p3, static_cast<float>(s) / kSamplesPerSpan));
    }
    samples.push_back(points.back());
    return samples;
}

PathTerrain2D::RebuildResult PathTerrain2D::Rebuild() {
    if (controlPoints.size() < 2)
        return {false, fmt::format("needs at least 2 control points, has {}", controlPoints.size())};
    for (size_t i = 0; i < controlPoints.size(); ++i) {
        const Vector2 p = controlPoints[i];
        // Infinities and NaN are refused first, since a NaN would pass the limit and distance
        // comparisons, all of which are false for it.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kCoordinateLimit ||
            std::fabs(p.y) > kCoordinateLimit)
            return {false,
                    fmt::format("control point {} is not a finite point within ±{}", i, kCoordinateLimit)};
        if (i > 0 && Vector2::Distance(controlPoints[i - 1], p) < kMinSampleSpacing)
            return {false, fmt::format("control points {} and {} coincide", i - 1, i)};
    }
    std::vector<Vector2> samples = SampleCurve(controlPoints);
    // Well-spaced control points can still give crowded samples where the curve turns sharply, so
    // the samples are checked too. Sample 13 is reported near control point 13 / 8 = 1. Distances
    // here are local, before the object's scale.
    for (size_t i = 1; i < samples.size(); ++i) {
        if (Vector2::Distance(samples[i - 1], samples[i]) < kMinSampleSpacing)
            return {false, fmt::format("the curve has points closer than {} near control point {}",
                                       kMinSampleSpacing, i / kSamplesPerSpan)};
    }
    auto* edge = GetComponent<EdgeCollider2D>();
    if (!edge) edge = &gameObject().AddComponent<EdgeCollider2D>();
    // The reversed copy must be taken before samples is moved into samples_, which keeps the
    // control-point order.
    edge->SetPoints(std::vector<Vector2>(samples.rbegin(), samples.rend()));
    samples_ = std::move(samples);
    return {true, {}};
}

}  // namespace engine
