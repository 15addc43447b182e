/*
 * Parses the shared fixture level, instantiates its blueprint and inspects the resulting object
 * tree by path. The tests cover names, tags, positions and colliders, then physics on the built
 * ground, then the factories that dress objects while the level is being built. A test that uses
 * factories or captures the log has to set them up before calling Load, since the build is when
 * both come into play.
 */
#include "content/LevelLoader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/LevelFixture.h"
#include "core/Services.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/PolygonCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "services/Log.h"
#include "support/EngineFixture.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

class LevelLoaderTest : public testing_support::EngineFixture {
protected:
    // Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns a reference.
    GameObject& Load() {
        const LevelResult parsed = ParseLevelTemplate(content_test::kSmallLevel, "fixture.json");
        EXPECT_TRUE(parsed) << parsed.ErrorText();
        return engine::Instantiate(LevelLoader::Blueprint(parsed.level, "Level Fixture"));
    }
    // Finds an object by its slash-separated path below the root. The throw ends the test at a
    // missing object, as there is no reference to return.
    static GameObject& At(GameObject& root, const char* path) {
        Transform* found = root.transform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        if (!found) throw std::runtime_error(std::string("missing ") + path);
        return found->gameObject();
    }
};

TEST_F(LevelLoaderTest, BuildsTheLevelTreeFromTheTemplate) {
    GameObject& root = Load();
    EXPECT_EQ(root.name, "Level Fixture");
    EXPECT_EQ(At(root, "StartPoint").transform().position().xy(), (Vector2{-16.3f, 33.0f}));

    GameObject& ground = At(root, "Terrain/Chain 0");
    EXPECT_EQ(ground.tag, "Ground");
    EXPECT_NE(ground.GetComponent<engine::EdgeCollider2D>(), nullptr);
    EXPECT_EQ(At(root, "Terrain/Chain 1").tag, "Water");

    // Gates are numbered from 1, while chains, zones and props are numbered from 0.
    GameObject& gate = At(root, "Checkpoints/Checkpoint 1");
    EXPECT_EQ(gate.tag, "Checkpoint");
    // Children 2 and 3 are the player's and the opponent's respawn points, in that order. Their
    // world positions equal the template's numbers, so those are level coordinates and not offsets
    // from the gate at (40, 30).
    ASSERT_GE(gate.transform().childCount(), 4);
    EXPECT_EQ(gate.transform().GetChild(2).position().xy(), (Vector2{44.0f, 32.5f}));
    EXPECT_EQ(gate.transform().GetChild(3).position().xy(), (Vector2{48.0f, 32.5f}));
    ASSERT_NE(gate.GetComponent<engine::BoxCollider2D>(), nullptr);
    EXPECT_TRUE(gate.GetComponent<engine::BoxCollider2D>()->isTrigger());

    GameObject& finish = At(root, "FinishPoint/FinishLine");
    EXPECT_EQ(finish.tag, "Finish");
    EXPECT_EQ(finish.transform().parent()->gameObject().name, "FinishPoint");
    // The parent carries the finish position; the tag and the trigger sit on its FinishLine child.
    EXPECT_EQ(finish.transform().parent()->position().xy(), (Vector2{100.0f, 30.0f}));
    ASSERT_NE(finish.GetComponent<engine::BoxCollider2D>(), nullptr);
    EXPECT_TRUE(finish.GetComponent<engine::BoxCollider2D>()->isTrigger());
    EXPECT_EQ(finish.GetComponent<engine::BoxCollider2D>()->size(), (Vector2{2.0f, 16.0f}));

    // The number is the zone's place in the whole zones list, not a count per tag, which is why
    // the only MissileCount zone is number 1.
    GameObject& boost = At(root, "Zones/AutoAccelrate 0");
    EXPECT_EQ(boost.tag, "AutoAccelrate");
    EXPECT_FLOAT_EQ(boost.transform().eulerZ(), 15.0f);
    ASSERT_NE(boost.GetComponent<engine::BoxCollider2D>(), nullptr);
    EXPECT_TRUE(boost.GetComponent<engine::BoxCollider2D>()->isTrigger());
    ASSERT_NE(At(root, "Zones/MissileCount 1").GetComponent<engine::CircleCollider2D>(), nullptr);
    EXPECT_FLOAT_EQ(At(root, "Zones/MissileCount 1").GetComponent<engine::CircleCollider2D>()->radius(),
                    0.8f);
    ASSERT_NE(At(root, "Zones/Low_Gravity 2").GetComponent<engine::PolygonCollider2D>(), nullptr);
    EXPECT_TRUE(At(root, "Zones/Low_Gravity 2").GetComponent<engine::PolygonCollider2D>()->isTrigger());
    // A zone with a kind is named after it and still keeps its own tag.
    EXPECT_EQ(At(root, "Zones/CameraZoomAndOffset 3").tag, "Untagged");

    auto* crate = At(root, "Props/Crate 0").GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(crate, nullptr);
    // The fixture sets no trigger field on zones or props: its zones come out as triggers, its
    // crate as solid.
    EXPECT_FALSE(crate->isTrigger());
}

TEST_F(LevelLoaderTest, GroundHoldsABodyDroppedOnItFromAbove) {
    Load();
    // A chain collides on one side only: a reversed one would let the ball fall through.
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({10.0f, 34.0f, 0.0f});
    ball.AddComponent<engine::Rigidbody2D>();
    ball.AddComponent<engine::CircleCollider2D>().SetRadius(0.5f);
    Seconds(2.0);
    // Ground at y 30 plus the ball's radius of 0.5 puts the resting centre at 30.5.
    EXPECT_NEAR(ball.transform().position().y, 30.5f, 0.1f);
}

TEST_F(LevelLoaderTest, RegisteredFactoriesDressTheirObjectsAndOthersKeepColliderAndTag) {
    auto& factories = engine::Services::Get<LevelObjectFactories>();
    std::vector<std::string> dressed;
    bool lastGate = false;
    // The callbacks capture this test's locals by reference, so they may run only while the test
    // body does. The gate's "last" stands beside its position in the template, not under "params",
    // yet it reaches the factory through params.
    factories.Register("Checkpoint", [&](GameObject& object, const engine::Json& params) {
        dressed.push_back(object.name);
        lastGate = params.value("last", false);
    });
    // The integer default makes value() return an int, so the zoom prints as 20 without decimals.
    factories.Register("CameraZoomAndOffset", [&](GameObject& object, const engine::Json& params) {
        dressed.push_back(object.name + " zoom " + std::to_string(params.value("zoom", 0)));
    });
    factories.Register("Crate",
                       [](GameObject&, const engine::Json&) { throw std::runtime_error("no sprite"); });

    engine::LogCapture log;
    GameObject& root = Load();
    // Pins the build order too: gates are dressed before zones. The crate is absent because its
    // factory throws without recording a name.
    EXPECT_EQ(dressed, (std::vector<std::string>{"Checkpoint 1", "CameraZoomAndOffset 3 zoom 20"}));
    EXPECT_TRUE(lastGate);
    EXPECT_TRUE(log.ContainsError("no sprite"));
    // A zone's tag does its work without a factory: nothing to report.
    EXPECT_FALSE(log.Contains("no factory"));
    // The throwing factory did not stop the build, and an undressed zone still has its collider.
    EXPECT_NE(root.transform().Find("Props/Crate 0"), nullptr);
    EXPECT_NE(At(root, "Zones/AutoAccelrate 0").GetComponent<engine::BoxCollider2D>(), nullptr);
}

TEST_F(LevelLoaderTest, AKindWithoutAFactoryIsReportedButTagsAndGatesAreNot) {
    // Relies on a registry without factories for these kinds, so the ones registered in the test
    // above must not carry over.
    engine::LogCapture log;
    Load();
    EXPECT_TRUE(log.Contains("no factory for \"CameraZoomAndOffset\""));
    EXPECT_TRUE(log.Contains("no factory for \"Crate\""));
    // AutoAccelrate has only a tag. A gate goes unreported even though a factory can be registered
    // for it, as the test above does.
    for (const char* tagOnly : {"AutoAccelrate", "Checkpoint", "Finish"})
        EXPECT_FALSE(log.Contains("no factory for \"" + std::string(tagOnly) + "\"")) << tagOnly;
}

}  // namespace
}  // namespace content
