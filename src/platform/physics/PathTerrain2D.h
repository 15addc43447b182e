#pragma once
// Ground along a smooth curve: a Catmull-Rom curve through the control points (local to the object),
// sampled into the edge chain of the object's EdgeCollider2D (added when missing). The points are
// listed as terrain is in the level files, solid side on the right walking from first to last; the
// collider gets them in reverse, as it collides on the right of each edge.
//
// Nothing is built until Rebuild() is asked for. A rebuild that cannot make a sound chain leaves the
// collider as it was and says why.

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace engine {

class PathTerrain2D final : public Behaviour {
public:
    /// Straight pieces the curve is cut into between two control points.
    static constexpr int kSamplesPerSpan = 8;
    /// Box2D merges chain points closer than this (units); a chain with them is refused.
    static constexpr float kMinSampleSpacing = 0.01f;
    /// Largest |coordinate| of a control point (units).
    static constexpr float kCoordinateLimit = 100000.0f;

    struct RebuildResult {
        bool ok = false;
        /// Why the chain could not be built, when not `ok`.
        std::string error;
    };

    /// Samples the curve and gives the collider its chain.
    RebuildResult Rebuild();
    /// The curve's samples from the last good rebuild, in control-point order (empty before one).
    const std::vector<Vector2>& samples() const { return samples_; }

    /// At least two; consecutive ones apart.
    std::vector<Vector2> controlPoints;

    /// The sampled curve through `points`: each span cut into kSamplesPerSpan pieces, the ends
    /// included. Fewer than two points give them back unchanged.
    static std::vector<Vector2> SampleCurve(const std::vector<Vector2>& points);

private:
    std::vector<Vector2> samples_;
};

}  // namespace engine
