// Path terrain: ground along a smooth curve through control points, rebuilt by the level's referer; a
// path that cannot be built is logged and the others are built all the same.
#include "level_objects/GraelReferer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelObjectsScene.h"
#include "physics/EdgeCollider2D.h"
#include "physics/PathTerrain2D.h"
#include "physics/Rigidbody2D.h"
#include "services/Log.h"

namespace {

using engine::GameObject;
using engine::PathTerrain2D;
using engine::Vector2;

class PathTerrainTest : public level_objects_test::LevelObjectsScene {
protected:
    // Only stores the control points. The ground is built when the test calls Rebuild or when a
    // referer that lists the path does.
    static PathTerrain2D& Path(const char* name, std::vector<Vector2> points) {
        auto& path = GameObject::Create(name).AddComponent<PathTerrain2D>();
        path.controlPoints = std::move(points);
        return path;
    }
};

TEST_F(PathTerrainTest, TheCurvePassesThroughEveryControlPoint) {
    const std::vector<Vector2> points = {{0.0f, 0.0f}, {10.0f, 4.0f}, {20.0f, 0.0f}, {30.0f, -6.0f}};
    const std::vector<Vector2> samples = PathTerrain2D::SampleCurve(points);
    // Four points make three spans, each with kSamplesPerSpan samples, and the one extra sample
    // closes the curve at the last point. Control point i is therefore found at index i ×
    // kSamplesPerSpan.
    ASSERT_EQ(samples.size(), (points.size() - 1) * PathTerrain2D::kSamplesPerSpan + 1);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(samples[i * PathTerrain2D::kSamplesPerSpan].x, points[i].x, 1e-4f);
        EXPECT_NEAR(samples[i * PathTerrain2D::kSamplesPerSpan].y, points[i].y, 1e-4f);
    }
    // Smooth: the hump between the first two points rises without overshooting the top one much.
    for (const Vector2 s : samples) EXPECT_LT(s.y, 4.5f);
}

TEST_F(PathTerrainTest, ABuiltPathHoldsABallUpAndGivesTheColliderItsChainReversed) {
    // A shallow valley with its lowest point at (0, -1), right under the ball, so that the ball
    // settles there and does not roll off an end.
    PathTerrain2D& path = Path("Path", {{-10.0f, 0.0f}, {0.0f, -1.0f}, {10.0f, 0.0f}});
    ASSERT_TRUE(path.Rebuild().ok);
    const auto* edge = path.GetComponent<engine::EdgeCollider2D>();
    ASSERT_NE(edge, nullptr);
    ASSERT_EQ(edge->points().size(), path.samples().size());
    // The collider's chain runs the other way: its first point is the curve's last sample, with
    // the same number of points.
    EXPECT_EQ(edge->points().front(), path.samples().back());
    auto& ball = CircleBody("Ball", {0.0f, 3.0f});
    Seconds(2.0);
    // The ball started at y = 3. A centre above the valley floor at -1 and below the rims at 0
    // means it was caught in the dip.
    EXPECT_GT(ball.position().y, -1.0f);  // resting on the dip, not fallen through
    EXPECT_LT(ball.position().y, 0.0f);
}

TEST_F(PathTerrainTest, ARebuildThatFailsOnOnePathIsLoggedAndTheRestAreBuilt) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        const char* why;
    };
    // Each text is part of the reason that must reach the log. In the last case 1e30 is itself a
    // finite float, but its square, 1e60, is past the float limit of about 3.4e38.
    const Case broken[] = {
        {"one point", {{0.0f, 0.0f}}, "at least 2 control points"},
        {"a point twice", {{0.0f, 0.0f}, {0.0f, 0.0f}, {5.0f, 0.0f}}, "control points 0 and 1 coincide"},
        {"a point at infinity", {{0.0f, 0.0f}, {1e30f, 0.0f}}, "not a finite point"},
    };
    for (const Case& c : broken) {
        SCOPED_TRACE(c.name);
        // Must exist before the frame below, as the errors are logged while that frame runs.
        engine::LogCapture log;
        auto& referer = GameObject::Create("Referer").AddComponent<GraelReferer>();
        PathTerrain2D& first = Path("First", {{0.0f, 0.0f}, {10.0f, 1.0f}});
        PathTerrain2D& bad = Path("Broken", c.points);
        PathTerrain2D& last = Path("Last", {{20.0f, 0.0f}, {30.0f, 2.0f}, {40.0f, 0.0f}});
        // The broken path sits between two good ones, so stopping at the first failure would leave
        // the last one without samples.
        referer.paths = {&first, &bad, &last};
        Frames(1);  // its Start rebuilds them
        EXPECT_FALSE(first.samples().empty());
        EXPECT_FALSE(last.samples().empty());
        EXPECT_NE(last.GetComponent<engine::EdgeCollider2D>(), nullptr);
        EXPECT_TRUE(bad.samples().empty());
        EXPECT_EQ(bad.GetComponent<engine::EdgeCollider2D>(), nullptr);
        EXPECT_TRUE(log.ContainsError("'Broken'")) << c.why;
        EXPECT_TRUE(log.ContainsError(c.why));
        // The result is the number of paths that failed: one of three. Calling it again also shows
        // that a failed path is tried anew and fails the same way.
        EXPECT_EQ(referer.RefreshTerrain(), 1);
        ClearProps();
    }
}

TEST_F(PathTerrainTest, AFailedRebuildKeepsThePathItHad) {
    PathTerrain2D& path = Path("Path", {{0.0f, 0.0f}, {10.0f, 2.0f}});
    ASSERT_TRUE(path.Rebuild().ok);
    // A copy of the points, not a reference, so that it still holds the old shape after the failed
    // rebuild.
    const std::vector<Vector2> built = path.GetComponent<engine::EdgeCollider2D>()->points();
    path.controlPoints = {{0.0f, 0.0f}};
    EXPECT_FALSE(path.Rebuild().ok);
    EXPECT_EQ(path.GetComponent<engine::EdgeCollider2D>()->points(), built);
}

TEST_F(PathTerrainTest, DestroyingTheRefererTakesItsPathsWithIt) {
    auto& referer = GameObject::Create("Referer").AddComponent<GraelReferer>();
    PathTerrain2D& path = Path("Path", {{0.0f, 0.0f}, {10.0f, 2.0f}});
    // The path is a root object of its own, not a child of the referer, so being in this list is
    // the only tie between them.
    referer.paths = {&path};
    Frames(1);
    // The reference does not keep the path alive: it turns empty when the path is destroyed, which
    // is what the last check reads.
    const engine::Ref<PathTerrain2D> held(path);
    engine::Destroy(referer.gameObject());
    Frames(1);
    EXPECT_FALSE(held);
}

}  // namespace
