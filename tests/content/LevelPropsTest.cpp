// The level props as a level template builds them, ridden into by a stand-in for the player's bike:
// crates, fences, plank bridges, the shelf plank and its roller, mines, push-ups and opponent
// spawners, and what a malformed prop leaves behind.
#include "scenes/LevelProps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bike/Bike_Body_script.h"
#include "content/Layers.h"
#include "content/LevelPropsScene.h"
#include "content/OpponentCatalogue.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "level_objects/BombEffectPooler.h"
#include "level_objects/Breakable_wood.h"
#include "level_objects/Roller.h"
#include "level_objects/SetFalse.h"
#include "level_objects/shaterObjects.h"
#include "opponents/Bike_Controller_enemy.h"
#include "physics/BoxCollider2D.h"
#include "physics/Collider2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "scenes/OpponentBike.h"
#include "scenes/RocketsAndBlasts.h"
#include "services/Log.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "support/CasePrinter.h"
#include "support/PhysicsFixture.h"
#include "support/game/RaceSounds.h"

namespace content {
namespace {

using testing_support::PrintTo;  // table cases print as their names

using LevelPropsTest = LevelPropsScene;

// --- Crates ---

// A crate's shattered copy seen during a ride: how many pieces it has, when it appeared and went.
struct ShardCopy {
    engine::Ref<GameObject> copy;
    int pieces = 0;
    double appeared = 0.0;
    double gone = -1.0;
};

TEST_F(LevelPropsTest, TheBikeBreaksEachCrateOnceAndItsShardsGoAfterTheirLifetime) {
    // 4.5 apart, as the generator sets them: the first crate's shards fall through the bike instead
    // of being shoved into the second.
    GameObject& level = Load(R"(
        {"kind": "Crate", "shape": "box", "size": [1.2, 1.2], "position": [40, 0.6]},
        {"kind": "Crate", "shape": "box", "size": [1.2, 1.2], "position": [44.5, 0.6],
         "params": {"fruit": true}})");
    const engine::Ref<GameObject> wooden(&At(level, "Props/Crate 0"));
    const engine::Ref<GameObject> fruit(&At(level, "Props/FruitCrate 1"));
    ASSERT_NE(wooden->GetComponent<shaterObjects>(), nullptr);
    EXPECT_FALSE(wooden->GetComponent<shaterObjects>()->Fruits);
    EXPECT_TRUE(fruit->GetComponent<shaterObjects>()->Fruits);
    Bike(20.0f);

    // The ride takes the bike over both crates and on through their shards for 3 s more.
    std::vector<ShardCopy> copies;
    float fruitDrift = 0.0f;  // how far the second crate moved before the bike broke it
    const double end = Now() + 5.0;
    while (Now() < end) {
        Frames(1);
        if (fruit && fruit->activeSelf())
            fruitDrift = std::max(fruitDrift, std::fabs(fruit->transform().position().x - 44.5f));
        for (ShardCopy& c : copies)
            if (c.gone < 0.0 && !c.copy) c.gone = Now();
        for (const auto& root : runtime().roots()) {
            if (root->name != "CrateShards") continue;
            bool known = false;
            for (const ShardCopy& c : copies) known = known || c.copy.get() == root.get();
            if (!known)
                copies.push_back(
                    {engine::Ref<GameObject>(root.get()), root->transform().childCount(), Now()});
        }
    }

    EXPECT_EQ(GameplayManager::WoodenBoxBroken, 1);
    EXPECT_EQ(GameplayManager::FruitBoxBroken, 1);
    ASSERT_TRUE(wooden && fruit);
    EXPECT_FALSE(wooden->activeSelf());
    EXPECT_FALSE(fruit->activeSelf());
    EXPECT_LT(fruitDrift, 0.3f) << "the first crate's shards pushed the second one along";
    ASSERT_EQ(copies.size(), 2u);
    // The fruit crate's copy holds its three fruit as well as the four quarters.
    EXPECT_EQ(copies[0].pieces, 4);
    EXPECT_EQ(copies[1].pieces, 7);
    for (const ShardCopy& c : copies) {
        ASSERT_GT(c.gone, 0.0) << "a shattered copy outlived the ride";
        EXPECT_NEAR(c.gone - c.appeared, shaterObjects::kShardsLifetime, 0.05);
    }
}

TEST_F(LevelPropsTest, ACrateRestingOnTheGroundStaysUnlessItIsNotGrounded) {
    struct Case {
        const char* name;
        const char* params;
        bool stays;
    };
    const Case cases[] = {
        {"grounded by default", "{}", true},
        {"grounded: false", R"({"grounded": false})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        const std::string crate = R"({"kind": "Crate", "shape": "box", "size": [1.2, 1.2],
            "position": [10, 0.6], "params": )";
        GameObject& level = Load(crate + c.params + "}");
        const engine::Ref<GameObject> object(&At(level, "Props/Crate 0"));
        Seconds(2.0);
        EXPECT_EQ(static_cast<bool>(object), c.stays);
        if (object) {
            EXPECT_NEAR(object->transform().position().y, 0.6f, 0.05f);
        }
        EXPECT_EQ(GameplayManager::WoodenBoxBroken, 0);
    }
}

// --- Fences and plank bridges ---

// A fence as the generator builds it at x 60: five pickets 2.2 tall inside a 5 × 4 trigger, and the
// zone where knocked-down pickets break up.
constexpr float kFenceX = 60.0f;
constexpr std::string_view kFence = R"({"kind": "Fence", "shape": "box", "size": [5, 4], "trigger": true,
    "position": [60, 2], "params": {"pieces": [[-1.2, -0.88, 0.22, 2.2], [-0.6, -0.88, 0.22, 2.2],
    [0, -0.88, 0.22, 2.2], [0.6, -0.88, 0.22, 2.2], [1.2, -0.88, 0.22, 2.2]]}})";
constexpr std::string_view kFenceBreakup =
    R"({"tag": "Untagged", "kind": "Wood_Destroy", "shape": "box", "size": [10, 4], "position": [63.5, 2]})";
// A small crate falling into the back of the fence's trigger, behind the pickets, before the bike comes.
constexpr std::string_view kCrateIntoFence =
    R"(, {"kind": "Crate", "shape": "box", "size": [0.8, 0.8], "position": [61.9, 5]})";

enum class Intruder { None, Crate, AttackTrigger };

struct FenceCase {
    const char* name;
    Intruder first;  // what reaches the trigger before the bike
    bool layers;     // the game's layer matrix is set
    bool breaks;
};

// The layer matrix belongs to the physics world, so each case gets a world of its own.
class FenceTest : public LevelPropsTest, public testing::WithParamInterface<FenceCase> {};

TEST_P(FenceTest, OnlyTheBikeBreaksItWhateverReachesItsTriggerFirst) {
    const FenceCase& c = GetParam();
    const std::string props =
        std::string(kFence) + (c.first == Intruder::Crate ? std::string(kCrateIntoFence) : std::string());
    GameObject& level = Load(props, kFenceBreakup, kFlatGround, c.layers);
    GameObject& fence = At(level, "Props/Fence 0");
    EXPECT_EQ(fence.layer, kBreakableTriggerLayer);
    ASSERT_EQ(fence.transform().childCount(), 5);
    std::vector<engine::Ref<GameObject>> pickets;
    for (int i = 0; i < 5; ++i) {
        pickets.emplace_back(&fence.transform().GetChild(i).gameObject());
        EXPECT_EQ(pickets.back()->tag, "wood_dim");
        ASSERT_TRUE(pickets.back()->GetComponent<Rigidbody2D>()->isKinematic());
    }
    // The bike's front reaches the trigger (x 57.5) 1.3 s from here.
    Rigidbody2D& bike = Bike(kFenceX - 30.0f);
    if (c.first == Intruder::AttackTrigger) {
        // As on the real bike: an untagged child on the attack layer, its trigger 3 units ahead.
        GameObject& attack = GameObject::Create("FrontCollider", &bike.transform());
        attack.layer = kPlayerAttackLayer;
        attack.transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
        auto& box = attack.AddComponent<engine::BoxCollider2D>();
        box.SetSize({1.0f, 1.0f});
        box.SetIsTrigger(true);
    }

    Seconds(1.0);
    auto* trigger = fence.GetComponent<engine::BoxCollider2D>();
    if (c.first == Intruder::Crate) {
        // The crate has come to rest inside the trigger, behind the pickets; it used the trigger up
        // unless the matrix kept it out.
        const engine::Vector3 crate = At(level, "Props/Crate 1").transform().position();
        EXPECT_NEAR(crate.x, kFenceX + 1.9f, 0.05f);
        EXPECT_NEAR(crate.y, 0.4f, 0.05f);
        EXPECT_EQ(trigger->enabled(), c.layers);
    }
    Seconds(1.0);
    EXPECT_GT(bike.position().x + kBikeSize.x * 0.5f, kFenceX - 2.5f);
    EXPECT_FALSE(trigger->enabled());
    for (const auto& picket : pickets)
        EXPECT_EQ(picket->GetComponent<Rigidbody2D>()->isKinematic(), !c.breaks) << picket->name;
    EXPECT_EQ(audio->Playing("Wood1"), c.breaks);
    // Knocked-down pickets fall in the breakup zone and are gone once their animation ends.
    Seconds(1.0);
    for (const auto& picket : pickets) EXPECT_EQ(picket->activeSelf(), !c.breaks) << picket->name;
}

INSTANTIATE_TEST_SUITE_P(
    LevelProps, FenceTest,
    testing::Values(FenceCase{"BikeAlone", Intruder::None, true, true},
                    FenceCase{"CrateFallsInFirst", Intruder::Crate, true, true},
                    FenceCase{"AttackTriggerAhead", Intruder::AttackTrigger, true, true},
                    // Without the matrix the first thing in spoils the fence: the bike meets standing
                    // pickets.
                    FenceCase{"CrateFallsInFirstWithoutLayerMatrix", Intruder::Crate, false, false},
                    FenceCase{"AttackTriggerAheadWithoutLayerMatrix", Intruder::AttackTrigger, false, false}),
    [](const testing::TestParamInfo<FenceCase>& param) { return std::string(param.param.name); });

TEST_F(LevelPropsTest, ABridgeGivesWayUnderTheBikeAndItsPlanksBreakUpInTheTrench) {
    // As the generator builds it: an 18-unit trench 2 deep (16° walls) from x 40, one plank per
    // unit flush with the ground, the trigger from 1.5 into the deck, the breakup zone in the trench.
    constexpr std::string_view kTrench = R"([{"tag": "Ground", "points": [[-20, 20], [-20, 0], [40, 0],
        [47, -2], [51, -2], [58, 0], [320, 0], [320, 20]]}])";
    std::string pieces;
    for (int i = 0; i < 18; ++i)
        pieces += (i ? ", [" : "[") + std::to_string(static_cast<float>(i) - 9.25f) + ", -1.15, 0.94, 0.3]";
    const std::string bridgeProp = R"({"kind": "PlankBridge", "shape": "box", "size": [16.5, 3],
        "trigger": true, "position": [49.75, 1], "params": {"pieces": [)";
    const std::string breakup = R"({"tag": "Untagged", "kind": "Wood_Destroy", "shape": "box",
        "size": [16, 1.3], "position": [49, -1.35]})";
    GameObject& level = Load(bridgeProp + pieces + "]}}", breakup, kTrench);
    GameObject& bridge = At(level, "Props/PlankBridge 0");
    ASSERT_EQ(bridge.transform().childCount(), 18);
    std::vector<engine::Ref<GameObject>> planks;
    for (int i = 0; i < 18; ++i) planks.emplace_back(&bridge.transform().GetChild(i).gameObject());
    Rigidbody2D& bike = Bike(20.0f);

    // Before the trigger the deck carries the bike like the ground does.
    ASSERT_TRUE(RunUntil([&] { return bike.position().x + kBikeSize.x * 0.5f > 41.0f; }, 2.0));
    EXPECT_NEAR(bike.position().y, kBikeSize.y * 0.5f, 0.05f);
    for (const auto& plank : planks) EXPECT_TRUE(plank->GetComponent<Rigidbody2D>()->isKinematic());

    Seconds(0.2);
    for (const auto& plank : planks)
        EXPECT_FALSE(plank->GetComponent<Rigidbody2D>()->isKinematic()) << plank->name;
    Seconds(2.5);
    // The planks over the deep part of the trench (floor below −1) fell into the zone and are gone;
    // the ones at the lips may come to rest on the walls.
    for (size_t i = 4; i <= 13; ++i) EXPECT_FALSE(planks[i]->activeSelf()) << planks[i]->name;
}

// --- The roller on its shelf ---

TEST_F(LevelPropsTest, ARollerWaitsForTheBikeThenFallsKnocksItsShelfAwayAndBooms) {
    // As the generator builds it: the shelf plank 7 up at x 60, the log resting on it, let go once the
    // bike is 3 past it, and the breaker zone it falls through.
    GameObject& level =
        Load(R"(
        {"kind": "Plank", "tag": "woods", "shape": "box", "size": [3.4, 0.3], "position": [60, 7]},
        {"kind": "Roller", "shape": "circle", "radius": 1.1, "position": [60, 8.27],
         "params": {"releaseX": 63}})",
             R"({"tag": "woodbreaker", "shape": "box", "size": [3, 1.5], "position": [60, 5]})");
    GameObject& shelf = At(level, "Props/Plank 0");
    GameObject& log = At(level, "Props/Roller 1");
    auto& logBody = *log.GetComponent<Rigidbody2D>();
    auto& shelfBody = *shelf.GetComponent<Rigidbody2D>();
    ASSERT_NE(log.GetComponent<Roller>(), nullptr);
    EXPECT_FLOAT_EQ(logBody.mass(), 40.0f);

    // Held on its shelf while the level waits for the bike to be created, and then all the way up to
    // the line.
    Seconds(1.0);
    EXPECT_TRUE(logBody.isKinematic());
    EXPECT_NEAR(log.transform().position().y, 8.27f, 1e-3f);
    Rigidbody2D& bike = Bike(20.0f);
    bike.gameObject().AddComponent<Bike_Body_script>().bikeTransform = &bike.gameObject();
    while (bike.position().x + kBikeSpeed * 0.02f < 63.0f && Now() < 5.0) {
        Frames(1);
        ASSERT_TRUE(logBody.isKinematic()) << "bike at x " << bike.position().x;
        ASSERT_NEAR(log.transform().position().y, 8.27f, 1e-3f);
    }
    EXPECT_FALSE(audio->Playing("ExplosionSoundGround"));
    EXPECT_TRUE(shelf.GetComponent<engine::BoxCollider2D>()->enabled());

    Frames(3);
    EXPECT_FALSE(logBody.isKinematic());
    // It drops onto the shelf, which goes (its collider off, falling); then 7 units to the ground.
    ASSERT_TRUE(RunUntil([&] { return audio->Playing("ExplosionSoundGround"); }, 1.5));
    EXPECT_LT(log.transform().position().y, 1.5f);
    EXPECT_FALSE(shelf.GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_FALSE(shelfBody.isKinematic());
    EXPECT_TRUE(audio->Playing("Wood1"));  // through the breaker zone on the way down
    Seconds(kPlankBreakSeconds);
    EXPECT_FALSE(shelf.activeSelf());
}

// --- Malformed parameters ---

struct BadProp {
    const char* name;
    const char* prop;     // the broken prop, the level's first
    const char* object;   // what the error names
    const char* message;  // part of the error
};

TEST_F(LevelPropsTest, AMalformedPropIsLoggedByNameLeftUndressedAndTheRestIsBuilt) {
    const BadProp cases[] = {
        {"fence without pieces", R"({"kind": "Fence", "shape": "box", "size": [5, 4], "trigger": true,
            "position": [30, 2]})",
         "Fence 0", "params.pieces"},
        {"bridge piece with 3 numbers", R"({"kind": "PlankBridge", "shape": "box", "size": [5, 3],
            "trigger": true, "position": [30, 1], "params": {"pieces": [[0, -1, 1]]}})",
         "PlankBridge 0", "params.pieces[0]"},
        {"a bad piece after a good one", R"({"kind": "Fence", "shape": "box", "size": [5, 4],
            "trigger": true, "position": [30, 2], "params": {"pieces": [[0, -1, 0.2, 2], [1, -1, 0, 2]]}})",
         "Fence 0", "params.pieces[1]"},
        {"negative piece size", R"({"kind": "Fence", "shape": "box", "size": [5, 4], "trigger": true,
            "position": [30, 2], "params": {"pieces": [[0, -1, -0.2, 2]]}})",
         "Fence 0", "params.pieces[0]"},
        {"fruit not a bool", R"({"kind": "Crate", "shape": "box", "size": [1, 1], "position": [30, 0.5],
            "params": {"fruit": "yes"}})",
         "Crate 0", "params.fruit"},
        {"grounded not a bool", R"({"kind": "Crate", "shape": "box", "size": [1, 1], "position": [30, 0.5],
            "params": {"grounded": 1}})",
         "Crate 0", "params.grounded"},
        {"crate with a trigger shape", R"({"kind": "Crate", "shape": "box", "size": [1, 1],
            "trigger": true, "position": [30, 0.5]})",
         "Crate 0", "solid"},
        {"roller without a circle",
         R"({"kind": "Roller", "shape": "box", "size": [2, 2], "position": [30, 1]})", "Roller 0", "circle"},
        {"roller mass out of range", R"({"kind": "Roller", "shape": "circle", "radius": 1,
            "position": [30, 1], "params": {"mass": 0}})",
         "Roller 0", "params.mass"},
        {"releaseX not a number", R"({"kind": "Roller", "shape": "circle", "radius": 1,
            "position": [30, 1], "params": {"releaseX": "soon"}})",
         "Roller 0", "params.releaseX"},
        {"solid mine", R"({"kind": "Mine", "shape": "box", "size": [0.8, 0.5], "position": [30, 0.25]})",
         "Mine 0", "trigger"},
        {"mine impulse of one number",
         R"({"kind": "Mine", "shape": "box", "size": [0.8, 0.5], "trigger": true,
            "position": [30, 0.25], "params": {"impulse": [5]}})",
         "Mine 0", "params.impulse"},
        {"ramp without reach", R"({"kind": "Ramp", "shape": "box", "size": [3, 1], "position": [30, 0.5]})",
         "Ramp 0", "params.reach"},
        {"ramp with an empty reach",
         R"({"kind": "Ramp", "shape": "box", "size": [3, 1], "position": [30, 0.5],
            "params": {"reach": [0, 2]}})",
         "Ramp 0", "params.reach"},
        {"trigger push-up", R"({"kind": "PushUp", "shape": "box", "size": [4, 0.5], "trigger": true,
            "position": [30, 0.25], "params": {"reach": [4, 2]}})",
         "PushUp 0", "solid"},
        {"push-up weightless", R"({"kind": "PushUp", "shape": "box", "size": [4, 0.5], "position": [30, 0.25],
            "params": {"reach": [4, 2], "mass": 0}})",
         "PushUp 0", "params.mass"},
        {"spawner without a place", R"({"kind": "OpponentSpawner", "shape": "box", "size": [2, 20],
            "trigger": true, "position": [30, 10]})",
         "OpponentSpawner 0", "params.at"},
        {"spawner of a negative opponent", R"({"kind": "OpponentSpawner", "shape": "box", "size": [2, 20],
            "trigger": true, "position": [30, 10], "params": {"at": [20, -8.9], "opponent": -1}})",
         "OpponentSpawner 0", "params.opponent"},
        {"spawner of class four", R"({"kind": "OpponentSpawner", "shape": "box", "size": [2, 20],
            "trigger": true, "position": [30, 10], "params": {"at": [20, -8.9], "class": 4}})",
         "OpponentSpawner 0", "params.class"},
    };
    for (const BadProp& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        engine::LogCapture log;
        GameObject& level = Load(std::string(c.prop) + R"(,
            {"kind": "Crate", "shape": "box", "size": [1.2, 1.2], "position": [80, 0.6]},
            {"kind": "Fence", "shape": "box", "size": [5, 4], "trigger": true, "position": [100, 2],
             "params": {"pieces": [[0, -0.9, 0.22, 2.2]]}})");
        EXPECT_TRUE(log.ContainsError(std::string("'") + c.object + "'")) << c.object;
        EXPECT_TRUE(log.ContainsError(c.message)) << c.message;

        // The broken prop keeps its collider and tag and nothing of a half-done dressing: no body,
        // no pieces, no prop component.
        GameObject& broken = At(level, std::string("Props/") + c.object);
        EXPECT_NE(broken.GetComponent<engine::Collider2D>(), nullptr);
        EXPECT_EQ(broken.GetComponent<Rigidbody2D>(), nullptr);
        EXPECT_EQ(broken.transform().childCount(), 0);
        EXPECT_EQ(broken.GetComponent<shaterObjects>(), nullptr);
        EXPECT_EQ(broken.GetComponent<Breakable_wood>(), nullptr);
        EXPECT_EQ(broken.GetComponent<Roller>(), nullptr);
        EXPECT_EQ(broken.GetComponent<SetFalse>(), nullptr);

        EXPECT_NE(At(level, "Props/Crate 1").GetComponent<shaterObjects>(), nullptr);
        GameObject& fence = At(level, "Props/Fence 2");
        EXPECT_NE(fence.GetComponent<Breakable_wood>(), nullptr);
        EXPECT_EQ(fence.transform().childCount(), 1);
    }
}

// --- Mines, push-ups and opponent spawners ---

TEST_F(LevelPropsTest, AMineTheBikeTouchesIsThrownAndBlowsUpOnceAndItsBlastGoesAfterItsTime) {
    CreateRocketAndBlastPools();
    Frames(1);
    GameObject& level = Load(R"(
        {"kind": "Mine", "shape": "box", "size": [0.8, 0.5], "trigger": true, "position": [30, 0.25]})");
    GameObject& mine = At(level, "Props/Mine 0");
    Frames(10);
    // Resting on the ground, not sinking through it.
    EXPECT_NEAR(mine.transform().position().y, 0.25f, 0.1f);
    Bike(22.0f);
    auto* reaction = mine.GetComponent<SetFalse>();
    ASSERT_TRUE(RunUntil([&] { return reaction->Once; }, 2.0));
    const double blown = Now();
    EXPECT_FALSE(At(mine, "BombImage").activeSelf());
    Frames(3);
    EXPECT_GT(mine.GetComponent<Rigidbody2D>()->velocity().y, 2.0f);

    const auto shownBlasts = [] {
        int shown = 0;
        for (const auto& blast : BombEffectPooler::instance->ListBombs) shown += blast->activeSelf() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(shownBlasts(), 1);
    ASSERT_TRUE(RunUntil([&] { return shownBlasts() == 0; }, kBlastSeconds + 0.5));
    EXPECT_NEAR(Now() - blown, kBlastSeconds, 0.1);
}

TEST_F(LevelPropsTest, ARampThrowsItselfOnceWhenTheBikeReachesItAndDoesNotBlowUp) {
    CreateRocketAndBlastPools();
    Frames(1);
    GameObject& level = Load(R"(
        {"kind": "Ramp", "shape": "polygon", "points": [[-1.5, -0.3], [1.5, -0.3], [1.5, 0.3]],
         "position": [30, 0.3], "params": {"reach": [5, 3]}})");
    GameObject& ramp = At(level, "Props/Ramp 0");
    Frames(10);
    EXPECT_NEAR(ramp.transform().position().y, 0.3f, 0.1f);
    Bike(20.0f);
    auto* reaction = ramp.GetComponent<SetFalse>();
    ASSERT_TRUE(RunUntil([&] { return reaction->Once; }, 2.0));
    Frames(2);
    // 600 N·s on 60 kg.
    EXPECT_GT(ramp.GetComponent<Rigidbody2D>()->velocity().y, 5.0f);
    for (const auto& blast : BombEffectPooler::instance->ListBombs) EXPECT_FALSE(blast->activeSelf());
}

TEST_F(LevelPropsTest, APushUpLiftsTheBikeUntilItsStopAndStaysThere) {
    GameObject& level =
        Load(R"(
        {"kind": "PushUp", "shape": "box", "size": [4, 0.5], "position": [30, 0.26],
         "params": {"reach": [4, 2]}})",
             R"({"tag": "Pushup_Stop", "shape": "box", "size": [6, 1], "position": [30, 8]})");
    GameObject& deck = At(level, "Props/PushUp 0");
    Frames(5);
    Rigidbody2D& bike = Bike(30.0f);
    bike.GetComponent<Throttle>()->speed = 0.0f;
    bike.transform().SetPosition(Vector2{30.0f, 0.5f + kBikeSize.y * 0.5f + 0.05f});
    ASSERT_TRUE(RunUntil([&] { return deck.GetComponent<Rigidbody2D>()->isKinematic(); }, 4.0));
    const float stoppedAt = deck.transform().position().y;
    EXPECT_GT(stoppedAt, 5.0f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(deck.transform().position().y, stoppedAt);
    EXPECT_GT(bike.transform().position().y, stoppedAt);
}

struct SpawnCase {
    std::string name;
    int mode;
    std::string params;
    int firstTemplate, lastTemplate;  // the Missile Attack templates it may release
    float lift;                       // above the spawner's place
};

class SpawnerTest : public LevelPropsTest, public testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnerTest, TheBikeReleasesOneOpponentOfItsTemplateAtItsPlace) {
    const SpawnCase& c = GetParam();
    PrefKeys::Mode.Set(c.mode);
    const OpponentCatalogue catalogue = OpponentCatalogue::Fallback();
    GameplayManager& race = *engine::Runtime::Current().FindObjectOfType<GameplayManager>();
    race.enemyForMissileAttack.enemyBikes = OpponentBikeTemplates(catalogue.missileAttack);
    Load(R"({"kind": "OpponentSpawner", "shape": "box", "size": [2, 20], "trigger": true,
             "position": [30, 10], "params": )" +
         c.params + "}");
    Bike(24.0f);
    ASSERT_TRUE(RunUntil([&] { return !race.enemyBike.empty(); }, 2.0));
    const GameObject& opponent = *race.enemyBike.front();
    EXPECT_EQ(opponent.name, "OpponentBike");
    EXPECT_NEAR(opponent.transform().position().x, 50.0f, 0.01f);
    EXPECT_NEAR(opponent.transform().position().y, 1.1f + c.lift, 0.01f);
    const int look = opponent.GetComponent<Bike_Controller_enemy>()->look;
    EXPECT_GE(look, catalogue.missileAttack[static_cast<size_t>(c.firstTemplate)].look);
    EXPECT_LE(look, catalogue.missileAttack[static_cast<size_t>(c.lastTemplate)].look);
    Seconds(1.0);
    EXPECT_EQ(race.enemyBike.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, SpawnerTest,
                         testing::Values(SpawnCase{"MissileAttack", GameModes::kMissileAttack,
                                                   R"({"at": [20, -8.9], "opponent": 3})", 3, 3, 5.0f},
                                         SpawnCase{"LineUpClassTwo", GameModes::kMultiplayer,
                                                   R"({"at": [20, -8.9], "class": 2})", 7, 12, 0.0f}),
                         [](const testing::TestParamInfo<SpawnCase>& param) { return param.param.name; });

}  // namespace
}  // namespace content
