// Physics queries: ray casts (nearest hit, tag filter, triggers on or off, length) and circle overlaps.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/Runtime.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/Physics2D.h"
#include "physics/PolygonCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Checks ray casts, circle overlaps and polygon triangulation against small scenes whose geometry
// is known. SetUp builds one scene of four colliders for the query tests, which leave its objects
// alone and change just the global setting for hitting triggers. The shape tests take no fixture:
// each collider row makes its own Runtime and root object, runs one frame and probes the top of
// the shape with a ray straight down. Triangulation is called directly, with no scene.
class PhysicsQueryTest : public testing_support::EngineFixture {
protected:
    // Ground (top at y = 0), a trigger zone (y 2 to 3) over it, a ball resting at x = 5, and a terrain
    // chain at y = -5 further left. Nothing is stepped: queries build what is new on the spot.
    void SetUp() override {
        EngineFixture::SetUp();
        Box("Ground", "Ground", {0.0f, -0.5f}, {8.0f, 1.0f}, false);
        Box("Zone", "Zone", {0.0f, 2.5f}, {8.0f, 1.0f}, true);
        auto& ball = GameObject::Create("Ball");
        ball.tag = "Player";
        // The ball spans x from 4.5 to 5.5, clear of the boxes, which end at x = 4, so a ray down
        // at x = 5 can meet nothing else.
        ball.transform().SetPosition({5.0f, 0.5f, 0.0f});
        ball.AddComponent<Rigidbody2D>();
        ball.AddComponent<CircleCollider2D>().SetRadius(0.5f);
        auto& terrain = GameObject::Create("Terrain");
        terrain.tag = "Ground";
        // Running from right to left puts the upper side on the right of the direction of travel;
        // the row that looks from above expects an upward normal here.
        terrain.AddComponent<EdgeCollider2D>().SetPoints({{-10.0f, -5.0f}, {-30.0f, -5.0f}});
    }
    static void Box(const char* name, const char* tag, Vector2 at, Vector2 size, bool trigger) {
        auto& object = GameObject::Create(name);
        object.tag = tag;
        object.transform().SetPosition(at);
        auto& box = object.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
    }
};

TEST_F(PhysicsQueryTest, RaycastReportsTheNearestMatchingCollider) {
    struct Case {
        const char* name;
        Vector2 origin, direction;
        float distance;
        const char* tag;
        bool hitTriggers;
        const char* expected;  // object name, or nullptr for no hit
        float hitY;
    };
    // From y = 10 the zone's top is 7 away and the ground's 10, so a ray of length 6 ends at y = 4
    // and hits neither. The direction gives the heading but not the reach: {0, -7} with distance
    // 20 must behave like {0, -1}.
    const Case cases[] = {
        {"nearest is the trigger", {0, 10}, {0, -1}, 20.0f, "", true, "Zone", 3.0f},
        {"triggers skipped", {0, 10}, {0, -1}, 20.0f, "", false, "Ground", 0.0f},
        {"tag filter", {0, 10}, {0, -1}, 20.0f, "Ground", true, "Ground", 0.0f},
        {"direction not unit length", {0, 10}, {0, -7}, 20.0f, "Ground", true, "Ground", 0.0f},
        {"too short", {0, 10}, {0, -1}, 6.0f, "", true, nullptr, 0.0f},
        {"unlimited length",
         {0, 10},
         {0, -1},
         std::numeric_limits<float>::infinity(),
         "Ground",
         true,
         "Ground",
         0.0f},
        {"a body", {5, 10}, {0, -1}, 20.0f, "Player", true, "Ball", 1.0f},
        {"terrain from above", {-20, 0}, {0, -1}, 20.0f, "", true, "Terrain", -5.0f},
        {"no direction", {0, 10}, {0, 0}, 20.0f, "", true, nullptr, 0.0f},
        {"wrong tag", {0, 10}, {0, -1}, 20.0f, "Finish", true, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics2D::SetQueriesHitTriggers(c.hitTriggers);
        const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.tag);
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject().name, c.expected);
        EXPECT_NEAR(hit.point.y, c.hitY, 0.02f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        // The rays are vertical, so the distance is the drop in y. For {0, -7} that is still 10:
        // world units, not multiples of the direction given.
        EXPECT_NEAR(hit.distance, c.origin.y - hit.point.y, 1e-3f);
        if (std::isfinite(c.distance)) {
            EXPECT_NEAR(hit.fraction, hit.distance / c.distance, 1e-5f);
        }
        // Only the ball has a Rigidbody2D, so hits on the others must carry none. std::string
        // makes this compare text, not pointers.
        EXPECT_EQ(static_cast<bool>(hit.rigidbody), std::string(c.expected) == "Ball");
    }
}

TEST_F(PhysicsQueryTest, OverlapCircleFindsWhatTheCircleTouches) {
    EXPECT_EQ(Physics2D::OverlapCircle({5.0f, 1.2f}, 0.3f)->gameObject().name, "Ball");
    EXPECT_EQ(Physics2D::OverlapCircle({5.0f, 2.0f}, 0.3f), nullptr) << "the gap between ball and zone";
    // The circle spans y from -0.1 to 2.1, reaching 0.1 into both ground and zone, so here the tag
    // decides.
    EXPECT_EQ(Physics2D::OverlapCircle({0.0f, 1.0f}, 1.1f, "Ground")->gameObject().name, "Ground");
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.0f, 1.0f}, 1.1f).size(), 2u) << "ground and zone";
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.0f, 1.0f}, 1.1f).size(), 1u);
    EXPECT_EQ(Physics2D::OverlapCircle({-20.0f, -5.1f}, 0.2f)->gameObject().name, "Terrain");
}

// Shapes are built from the collider's properties and the transform's lossy scale; a collider on a
// child object sits where the child is on its ancestor's body.
TEST(PhysicsShapeTest, CollidersFollowScaleOffsetAndChildPlacement) {
    struct Case {
        const char* name;
        std::function<void(GameObject& root)> build;
        float x;          // ray straight down from y = 20 at this x
        float expectedY;  // top of the shape there (NaN: missed)
    };
    const float miss = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"box scaled (2, 3)",
         [](GameObject& o) {
             // The unit box grows to half extents 1 and 1.5. The ray at x = 0.9 would miss the
             // unscaled box, which ends at 0.5.
             o.transform().SetLocalScale({2.0f, 3.0f, 1.0f});
             o.AddComponent<BoxCollider2D>();
         },
         0.9f, 1.5f},
        {"box offset (1, 2)",
         [](GameObject& o) {
             o.AddComponent<BoxCollider2D>().SetOffset({1.0f, 2.0f});
         },
         1.2f, 2.5f},
        {"circle radius takes the larger scale",
         [](GameObject& o) {
             // Radius 0.5 times the larger scale, 2, puts the top at 1.0; the smaller scale would
             // give 0.25.
             o.transform().SetLocalScale({2.0f, 0.5f, 1.0f});
             o.AddComponent<CircleCollider2D>();
         },
         0.0f, 1.0f},
        {"scale of a parent counts",
         [](GameObject& o) {
             o.transform().SetLocalScale({4.0f, 4.0f, 1.0f});
             auto& child = GameObject::Create("Child", &o.transform());
             child.AddComponent<BoxCollider2D>();
         },
         1.9f, 2.0f},
        {"child collider on the parent's turned body",
         [](GameObject& o) {
             // Static, so gravity cannot move the body during the frame. The quarter turn takes
             // the child's local (3, 0) to (0, 3), and its radius of 0.5 puts the top at 3.5.
             o.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
             o.transform().SetEulerZ(90.0f);
             auto& child = GameObject::Create("Child", &o.transform());
             child.transform().SetLocalPosition({3.0f, 0.0f, 0.0f});  // turned: straight above the root
             child.AddComponent<CircleCollider2D>();
         },
         0.0f, 3.5f},
        {"concave polygon: an L, its notch misses",
         [](GameObject& o) {
             // The notch is the empty square from (1, 1) to (2, 2). A convex hull would cut across
             // it and report y = 1.5 at this x instead of the lower arm's 1.0.
             o.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
         },
         1.5f, 1.0f},
        {"concave polygon: an L, its tall arm",
         [](GameObject& o) {
             // The same L wound clockwise: the winding must not matter.
             o.AddComponent<PolygonCollider2D>().SetPoints({{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}});
         },
         0.5f, 2.0f},
        {"disabled collider", [](GameObject& o) { o.AddComponent<BoxCollider2D>().SetEnabled(false); }, 0.0f,
         miss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        GameObject& root = GameObject::Create("Root");
        c.build(root);
        runtime.Frame(0.02);
        const RaycastHit2D hit = Physics2D::Raycast({c.x, 20.0f}, {0.0f, -1.0f}, 40.0f);
        if (std::isnan(c.expectedY)) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit.point.y, c.expectedY, 0.02f);
        }
    }
}

TEST(PhysicsShapeTest, TriangulationCoversTheOutline) {
    struct Case {
        const char* name;
        std::vector<Vector2> outline;
        float area;  // 0: nothing to triangulate
    };
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f},
        {"L counter-clockwise", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.0f},
        {"L clockwise", {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}, 3.0f},
        {"point on a straight run", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 2.0f},
        {"too few points", {{0, 0}, {1, 0}}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vector2> t = PolygonCollider2D::Triangulate(c.outline);
        ASSERT_EQ(t.size() % 3, 0u);
        // A simple outline of n points splits into n - 2 triangles, or fewer if points on straight
        // runs are dropped: at most 4 for the six-point L. The guard keeps the unsigned
        // subtraction from wrapping for outlines of fewer than two points.
        EXPECT_LE(t.size() / 3, c.outline.size() < 3 ? 0 : c.outline.size() - 2);
        float area = 0.0f;
        for (size_t i = 0; i < t.size(); i += 3) {
            // The cross product of the two edges leaving the first corner is twice the signed
            // area, positive when counter-clockwise: (0,0), (1,0), (1,1) gives 1·1 - 0·1 = 1, an
            // area of 0.5.
            const float twice =
                (t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) - (t[i + 1].y - t[i].y) * (t[i + 2].x - t[i].x);
            EXPECT_GT(twice, 0.0f) << "counter-clockwise, never flat (Box2D would refuse it)";
            area += twice * 0.5f;
        }
        EXPECT_NEAR(area, c.area, 1e-5f);
    }
}

}  // namespace
