// The race scenes against opponents: each creates the rocket and blast pools and its opponents
// (the race opponent on load in PvP and Sky High, the line-up pack from the start pad's spawners,
// Missile Attack's spawners along the course).
#include <gtest/gtest.h>

#include <string>

#include "content/OpponentCatalogue.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "home/MainManager.h"
#include "level_objects/BombEffectPooler.h"
#include "level_objects/MissilePooler.h"
#include "level_objects/MissilePoolerEnemy.h"
#include "level_objects/SetFalse.h"
#include "opponents/Bike_Controller_enemy.h"
#include "race/GameplayManager.h"
#include "scenes/RocketsAndBlasts.h"
#include "scenes/Scenes.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SceneIndex.h"
#include "support/CasePrinter.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::PrintTo;  // table cases print as their names

// One row per race mode: the preferences to set, the scene to load and the opponents to expect.
// Missile Attack and the line-up race load the same scene, so mode and level alone tell those two
// rows apart.
struct ModeCase {
    std::string name;
    int mode;
    int scene;
    int level;
    /// Opponents racing a couple of seconds after the load (before anyone has moved).
    size_t opponentsAtStart;
};

// The parameter is used only by the TEST_P below; the TEST_F on the same fixture runs once and
// must not call GetParam.
class OpponentSceneTest : public testing_support::EngineFixture,
                          public testing::WithParamInterface<ModeCase> {
protected:
    // The base set-up runs first because the scenes are registered with its runtime, and they must
    // be registered before a test loads one by index.
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterScenes(runtime());
    }
};

TEST_P(OpponentSceneTest, TheSceneHasItsPoolsAndItsOpponents) {
    const ModeCase& c = GetParam();
    // Mode and level are set before the load, because the shared Missile Attack and line-up scene
    // has nothing else to choose its opponents by.
    PrefKeys::Mode.Set(c.mode);
    PrefKeys::CurrentMultiplayer.Set(c.level);
    PrefKeys::OpponentNumber.Set(4);
    MainManager::CurrentLevel = c.level;
    runtime().LoadSceneImmediately(c.scene);
    // Gives opponents that arrive after the load time to appear; the counts below hold for this
    // moment.
    Seconds(2.5);

    // ASSERT rather than EXPECT, since the next line dereferences the pooler.
    ASSERT_TRUE(MissilePooler::instance);
    EXPECT_EQ(MissilePooler::instance->ListMissiles.size(), static_cast<size_t>(content::kPlayerRockets));
    ASSERT_TRUE(MissilePoolerEnemy::instance);
    EXPECT_EQ(MissilePoolerEnemy::instance->ListMissiles.size(),
              static_cast<size_t>(content::kOpponentRockets));
    ASSERT_TRUE(BombEffectPooler::instance);
    EXPECT_EQ(BombEffectPooler::instance->ListBombs.size(), static_cast<size_t>(content::kBlasts));

    const GameplayManager& race = *GameplayManager::Instance.ptr();
    // The pools of available bikes are the same size in every mode; how many actually race is the
    // separate list checked next.
    EXPECT_EQ(race.enemyForRace.enemyBikes.size(), 19u);
    EXPECT_GE(race.enemyForMissileAttack.enemyBikes.size(), 19u);
    EXPECT_EQ(race.enemyBike.size(), c.opponentsAtStart);
    // For Missile Attack this list is expected to be empty, so the loop checks nothing there and
    // the spawner count below takes its place.
    for (const auto& bike : race.enemyBike) {
        ASSERT_TRUE(bike);
        EXPECT_NE(bike->GetComponent<Bike_Controller_enemy>(), nullptr);
        EXPECT_EQ(bike->tag, "TrafficOppoBody");
    }

    // Counts only the props set to bring an opponent; other SetFalse objects in the scene are left
    // out.
    int spawners = 0;
    for (const SetFalse* prop : engine::Runtime::Current().FindObjectsOfType<SetFalse>())
        spawners += prop->OppoActive ? 1 : 0;
    if (c.mode == GameModes::kMissileAttack) {
        EXPECT_GE(spawners, 3) << "Missile Attack needs opponents to shoot";
    }
}

// Follows the parked group over time: present and matching the catalogue after two frames, unmoved
// after one second, and gone after two and a half.
TEST_F(OpponentSceneTest, TheLineUpRaceShowsItsParkedPackForTwoSeconds) {
    PrefKeys::Mode.Set(GameModes::kMultiplayer);
    MainManager::CurrentLevel = 36;
    runtime().LoadSceneImmediately(scene::MissileAttackAndMultiplayer);
    Frames(2);
    engine::GameObject* group = engine::GameObject::Find("LineUpGroup");
    ASSERT_NE(group, nullptr);
    // The group is expected to be destroyed during the test, which would leave the raw pointer
    // dangling. The Ref turns false instead, so everything after the wait goes through it.
    const engine::Ref<engine::GameObject> shown = group;
    const content::OpponentCatalogue catalogue = content::OpponentCatalogue::Load();
    // Equal counts make it valid to use one index for both the children and the catalogue entries
    // in the loop below.
    ASSERT_EQ(group->transform().childCount(), static_cast<int>(catalogue.lineUpGroup.size()));
    // Taken before any time passes, as the reference for the stand-still check; a bike under
    // gravity or still driving would change height.
    const float startY = group->transform().GetChild(0).position().y;
    for (int i = 0; i < group->transform().childCount(); ++i) {
        const auto* parked =
            group->transform().GetChild(i).gameObject().GetComponent<Bike_Controller_enemy>();
        ASSERT_NE(parked, nullptr);
        EXPECT_FALSE(parked->enabled()) << "a parked bike does not race";
        EXPECT_EQ(parked->look, catalogue.lineUpGroup[static_cast<size_t>(i)].look);
    }
    Seconds(1.0);
    ASSERT_TRUE(shown);
    EXPECT_FLOAT_EQ(shown->transform().GetChild(0).position().y, startY) << "parked bikes stand still";
    // Brings the total to 2.5 s, half a second past the two seconds the pack is shown, so the
    // check does not depend on the exact frame of removal.
    Seconds(1.5);
    EXPECT_FALSE(shown);
}

// The last two numbers of a row are the level and the opponents at the start: one rival in PvP and
// Sky High, none yet in Missile Attack, six in the line-up race at level 40.
INSTANTIATE_TEST_SUITE_P(Modes, OpponentSceneTest,
                         testing::Values(ModeCase{"Pvp", GameModes::kPvp, scene::Pvp, 3, 1},
                                         ModeCase{"SkyHigh", GameModes::kSkyHigh, scene::SkyHigh, 3, 1},
                                         ModeCase{"MissileAttack", GameModes::kMissileAttack,
                                                  scene::MissileAttackAndMultiplayer, 4, 0},
                                         ModeCase{"LineUp", GameModes::kMultiplayer,
                                                  scene::MissileAttackAndMultiplayer, 40, 6}),
                         [](const testing::TestParamInfo<ModeCase>& param) { return param.param.name; });

}  // namespace
