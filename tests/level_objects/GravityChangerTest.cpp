// Gravity zones: entering sets the zone's gravity (and slow motion); leaving any of them brings back
// the level's gravity and normal time, whatever the zones entered in between set.
#include "level_objects/GravityChanger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelObjectsScene.h"
#include "core/Time.h"
#include "physics/BoxCollider2D.h"
#include "physics/Physics2D.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// Zones are driven by calling their trigger handlers directly, so the outcome does not depend on
// where a zone or a body part lies.
class GravityChangerTest : public level_objects_test::LevelObjectsScene {
protected:
    // The time scale is global to the engine. A test that stops inside a slow zone would leave it
    // lowered for the tests after it, so it goes back to 1 before the base class tears the scene
    // down.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        LevelObjectsScene::TearDown();
    }

    static GravityChanger& Zone(Vector2 gravity, bool slow = false, float amount = 0.5f) {
        GameObject& object = GameObject::Create("GravityZone");
        object.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
        auto& zone = object.AddComponent<GravityChanger>();
        zone.valueForGravity = gravity;
        zone.slowMotion = slow;
        zone.slowMoAmount = amount;
        return zone;
    }
};

// Each case replays its steps in order and compares the global gravity after every one of them, so
// a wrong value shows at the step that caused it.
TEST_F(GravityChangerTest, LeavingAnyZoneRestoresTheLevelsGravity) {
    struct Step {
        int zone;    // index into the zones below
        bool enter;  // or leave
        Vector2 gravity;
        // Part returns the same collider for the same tag and number, so an enter and a later
        // leave with equal numbers come from one collider.
        int part = 0;  // which part of the bike
    };
    struct Case {
        const char* name;
        std::vector<Vector2> zones;
        std::vector<Step> steps;
    };
    // Nothing in this test sets this value: it must equal the gravity the scene already runs
    // under, or the leave steps fail.
    const Vector2 level{0.0f, -20.0f};
    // The vector in a step is the gravity expected after it. In the third case, leaving zone 0
    // while still in zone 1 gives (0, -20), not zone 1's (3, -1), and leaving zone 1 then changes
    // nothing. In the fourth, part 0 leaves while part 1 is still inside, so -5 holds until part 1
    // goes too.
    const Case cases[] = {
        {"one zone in and out", {{0.0f, -5.0f}}, {{0, true, {0.0f, -5.0f}}, {0, false, level}}},
        {"sideways gravity", {{6.0f, 2.0f}}, {{0, true, {6.0f, 2.0f}}, {0, false, level}}},
        {"into a second zone, out of the first",
         {{0.0f, -5.0f}, {3.0f, -1.0f}},
         {{0, true, {0.0f, -5.0f}}, {1, true, {3.0f, -1.0f}}, {0, false, level}, {1, false, level}}},
        {"the bike's parts: it leaves with its last",
         {{0.0f, -5.0f}},
         {{0, true, {0.0f, -5.0f}, 0},
          {0, true, {0.0f, -5.0f}, 1},
          {0, false, {0.0f, -5.0f}, 0},
          {0, false, level, 1}}},
        {"a zone of the level's own gravity, then a low one",
         {level, {0.0f, -1.0f}},
         {{1, true, {0.0f, -1.0f}}, {0, true, level}, {0, false, level}, {1, false, level}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GravityChanger*> zones;
        for (Vector2 g : c.zones) zones.push_back(&Zone(g));
        for (const Step& step : c.steps) {
            // Only the player counts.
            zones[step.zone]->OnTriggerEnter2D(Part("Ground"));
            if (step.enter)
                zones[step.zone]->OnTriggerEnter2D(Part("Player", step.part));
            else
                zones[step.zone]->OnTriggerExit2D(Part("Player", step.part));
            EXPECT_EQ(engine::Physics2D::gravity(), step.gravity);
        }
        // The next case needs new zones and new parts, as a part left inside a zone would upset
        // the count of who is in.
        ClearProps();
    }
}

TEST_F(GravityChangerTest, ASlowZoneSlowsTimeAndThePhysicsStepUntilLeft) {
    struct Case {
        bool slow;
        float amount;
        float insideScale;
    };
    // The last row has an amount of 0.25 but the slow flag off, so the amount must be ignored and
    // time stays at 1.
    const Case cases[] = {{true, 0.5f, 0.5f}, {true, 0.25f, 0.25f}, {false, 0.25f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        GravityChanger& zone = Zone({0.0f, -5.0f}, c.slow, c.amount);
        zone.OnTriggerEnter2D(Part("Player"));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.insideScale);
        // The physics step shrinks with the time scale: at 0.25 it is 0.02 × 0.25 = 0.005 s.
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f * c.insideScale);
        zone.OnTriggerExit2D(Part("Player"));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
        ClearProps();
    }
}

}  // namespace
