// Level progress and the per-mode counters kept in the preference store.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <set>

#include "home/MainManager.h"
#include "race/LevelProgress.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "storage/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

using LevelProgressTest = testing_support::EngineFixture;

// The two ends of int, used below to put stored counters where a plain addition or a plus-one
// would overflow.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Each row stores a counter, adds to it and reads it back. Add must clamp instead of wrapping:
// kMax + 10 still reads kMax and kMin − 10 still reads kMin, while −5 + 10 crosses zero to give 5.
TEST_F(LevelProgressTest, CountersAddUpToTheIntLimitsAndStayThere) {
    struct Case {
        // An empty optional leaves the key absent, so the row shows that Add counts a missing
        // VictoryChest as 0: nothing stored plus 1 reads 1.
        std::optional<int> stored;
        int amount;
        int after;
    };
    const Case cases[] = {
        {std::nullopt, 1, 1}, {41, 1, 42},          {kMax - 1, 1, kMax}, {kMax, 1, kMax},
        {kMax, 10, kMax},     {kMin + 1, -1, kMin}, {kMin, -10, kMin},   {-5, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored.value_or(-1) << " + " << c.amount);
        // Without this wipe a row with no stored value would inherit the counter left by the row
        // before it.
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) PrefKeys::VictoryChest.Set(*c.stored);
        PrefKeys::VictoryChest.Add(c.amount);
        EXPECT_EQ(PrefKeys::VictoryChest.Get(), c.after);
    }
}

TEST_F(LevelProgressTest, AFreshInstallStartsEveryModeAtLevelOne) {
    for (int mode : {GameModes::kCampaign, GameModes::kFun, GameModes::kSkyHigh, GameModes::kMissileAttack,
                     GameModes::kChallenge}) {
        EXPECT_EQ(LevelProgress::GridLevelsOpen(mode), 1) << "mode " << mode;
    }
    // Passing false leaves the Sky High key unwritten, as the table in the next test shows.
    EXPECT_EQ(LevelProgress::StartSkyHigh(false), 1);
    EXPECT_TRUE(LevelProgress::FeaturedEventOpen(1));
    EXPECT_FALSE(LevelProgress::FeaturedEventOpen(2));

    EXPECT_EQ(LevelProgress::StartPvp(), 1);
    EXPECT_EQ(PrefKeys::CurrentMultiplayer.Get(), 1);
    // A PvP start writes "Index" when it draws a random level, so on a first start the key must be
    // absent, not merely 0.
    EXPECT_FALSE(PrefKeys::Index.Exists());

    // Race 1 of this mode is level 36, that is 35 plus the counter. The same call fills in the
    // guest name and picture 0 checked below.
    EXPECT_EQ(LevelProgress::StartMultiplayer(), 36);
    EXPECT_EQ(PrefKeys::ModeSeven.Get(), 1);
    EXPECT_EQ(MainManager::CurrentLevel, 36);
    EXPECT_EQ(PrefKeys::NameText.Get(), "GUEST");
    EXPECT_EQ(PrefKeys::Picture.Get(), 0);
}

// The level is the stored one plus 1 while that stays below 30: 28 gives 29, but 29 gives 1.
// Wrapping changes the level played and not the stored value, and a stored kMax must not overflow
// in the plus-one.
TEST_F(LevelProgressTest, SkyHighPlaysTheNextLevelAndWrapsAtThirty) {
    struct Case {
        std::optional<int> stored;
        bool fromModeList;
        int level;
        int storedAfter;
    };
    const Case cases[] = {
        {std::nullopt, false, 1, 0},  // the main-menu button stores nothing
        {std::nullopt, true, 1, 1},   // the mode list stores 1 on the first start
        {5, false, 6, 5},
        {5, true, 6, 5},
        {28, false, 29, 28},
        {29, false, 1, 29},
        {29, true, 1, 29},
        {35, false, 1, 35},
        {kMax - 1, false, 1, kMax - 1},
        {kMax, false, 1, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "stored " << c.stored.value_or(-1) << " fromModeList " << c.fromModeList);
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) PrefKeys::levelsmode4.Set(*c.stored);
        // No row expects level 99, so the check after the start proves that StartSkyHigh assigned
        // CurrentLevel itself.
        MainManager::CurrentLevel = 99;
        EXPECT_EQ(LevelProgress::StartSkyHigh(c.fromModeList), c.level);
        EXPECT_EQ(MainManager::CurrentLevel, c.level);
        EXPECT_EQ(PrefKeys::levelsmode4.Get(), c.storedAfter);
    }
}

// The level is 35 plus the race counter: 7 gives 42 and 20 gives 55. From 21 on the counter itself
// goes back to 1, unlike Sky High, which keeps its stored value when it wraps.
TEST_F(LevelProgressTest, MultiplayerStartResetsPastRaceTwenty) {
    struct Case {
        std::optional<int> stored;
        int level;
        int storedAfter;
    };
    const Case cases[] = {{std::nullopt, 36, 1}, {1, 36, 1},  {7, 42, 7},
                          {20, 55, 20},          {21, 36, 1}, {40, 36, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-1));
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) PrefKeys::ModeSeven.Set(*c.stored);
        EXPECT_EQ(LevelProgress::StartMultiplayer(), c.level);
        EXPECT_EQ(MainManager::CurrentLevel, c.level);
        EXPECT_EQ(PrefKeys::ModeSeven.Get(), c.storedAfter);
    }
}

TEST_F(LevelProgressTest, PvpStartDrawsARandomLevelOnlyPastFortyFive) {
    // Runs before the draws below, because the check that "Index" is absent holds just until the
    // first random level is written.
    for (int stored : {1, 30, 45}) {
        PrefKeys::CurrentMultiplayer.Set(stored);
        EXPECT_EQ(LevelProgress::StartPvp(), stored);
        EXPECT_FALSE(PrefKeys::Index.Exists());
    }
    std::set<int> drawn;
    for (int round = 0; round < 400; ++round) {
        // The counter has to be pushed past 45 again in each round: the start before it overwrote
        // it with a level from 1 to 45, which would be replayed without a draw.
        PrefKeys::CurrentMultiplayer.Set(46 + round % 3);
        const int level = LevelProgress::StartPvp();
        ASSERT_GE(level, 1);
        ASSERT_LE(level, 45);
        EXPECT_EQ(PrefKeys::Index.Get(), level);
        EXPECT_EQ(PrefKeys::CurrentMultiplayer.Get(), level);
        drawn.insert(level);
    }
    // Both ends are reachable and the draw is not stuck on a few values.
    EXPECT_TRUE(drawn.count(1) && drawn.count(45));
    // With 400 even draws from 45 levels nearly all of them turn up, so more than 30 distinct
    // values leaves a wide margin for chance.
    EXPECT_GT(drawn.size(), 30u);
}

// Runs the real order of calls: LevelLoaded records the level in "LevelChk", then LevelCompleted
// raises the mode's key to the larger of the two. Finishing level 3 with 5 stored keeps 5;
// finishing 7 makes it 7.
TEST_F(LevelProgressTest, CompletingALevelRaisesTheModesKeyAndNeverLowersIt) {
    struct Case {
        int mode;
        int eventChanger;
        int currentLevel;
        int levelChk;
        // The counter to watch, which need not be the one this race could raise. The featured
        // event at level 26 watches levelsmode6 to prove that the ladder stays at 2.
        const IntPref* key;
        int stored;
        int storedAfter;
    };
    const Case cases[] = {
        {1, 3, 3, 3, &PrefKeys::levels, 5, 5},
        {1, 3, 7, 7, &PrefKeys::levels, 5, 7},
        {1, 3, 6, 6, &PrefKeys::levels, 5, 6},
        {3, 3, 1, 1, &PrefKeys::levelsmode3, 0, 1},
        {4, 3, 12, 12, &PrefKeys::levelsmode4, 11, 12},
        {5, 3, 9, 9, &PrefKeys::levelsmode5, 10, 10},
        {6, 3, 4, 4, &PrefKeys::levelsmode6, 3, 4},
        // A featured event stores the event number, CurrentLevel − 25, and leaves the ladder alone.
        {6, 0, 28, 28, &PrefKeys::FeaturedChallenge, 0, 3},
        {6, 0, 28, 28, &PrefKeys::FeaturedChallenge, 4, 4},
        {6, 0, 26, 26, &PrefKeys::levelsmode6, 2, 2},
        // PvP and Multiplayer move their counters elsewhere.
        {2, 3, 12, 12, &PrefKeys::CurrentMultiplayer, 12, 12},
        {7, 5, 40, 40, &PrefKeys::ModeSeven, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " level " << c.levelChk << " key "
                                          << c.key->key << " stored " << c.stored);
        engine::PlayerPrefs::DeleteAll();
        PrefKeys::Mode.Set(c.mode);
        MainManager::EventChanger = c.eventChanger;
        MainManager::CurrentLevel = c.currentLevel;
        c.key->Set(c.stored);
        LevelProgress::LevelLoaded(c.levelChk);
        EXPECT_EQ(PrefKeys::LevelChk.Get(), c.levelChk);
        LevelProgress::LevelCompleted();
        EXPECT_EQ(c.key->Get(), c.storedAfter);
    }
}

// The grid opens the stored level plus 1, cut at the mode's cap: in mode 1, 59 opens 60 and 60
// still opens 60. Modes without a grid open 0, and kMax must reach the cap without overflowing.
TEST_F(LevelProgressTest, LevelGridOpensOneBeyondProgressUpToTheModesCap) {
    struct Case {
        int mode;
        int stored;
        int open;
    };
    const Case cases[] = {{1, 59, 60}, {1, 60, 60}, {3, 49, 50},       {3, 55, 50},  {4, 29, 30},
                          {5, 34, 35}, {5, 35, 35}, {6, 12, 13},       {6, 30, 30},  {2, 10, 0},
                          {7, 3, 0},   {0, 3, 0},   {1, kMax - 1, 60}, {1, kMax, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " stored " << c.stored);
        engine::PlayerPrefs::DeleteAll();
        // The key comes from the mode table, so the test follows a renamed key. Mode 0 has no
        // entry, and nothing is stored for it.
        if (const GameMode* mode = GameModes::Find(c.mode)) IntPref{mode->progressKey, 0}.Set(c.stored);
        EXPECT_EQ(LevelProgress::GridLevelsOpen(c.mode), c.open);
    }
}

TEST_F(LevelProgressTest, EachModeNamesAGameplaySceneOfTheSceneTable) {
    for (const GameMode& mode : GameModes::All()) {
        SCOPED_TRACE(mode.name);
        // Compares addresses, not contents: Find must return the table's own entry, and two
        // entries sharing a mode number would fail here.
        EXPECT_EQ(GameModes::Find(mode.mode), &mode);
        EXPECT_GE(mode.scene, scene::Campaign);
        EXPECT_FALSE(mode.sceneName().empty());
        EXPECT_LE(mode.firstLevel, mode.lastLevel);
        // A cap of 0 marks a mode without a level grid, so there is nothing to compare with its
        // last level.
        if (mode.levelGridCap != 0) {
            EXPECT_GE(mode.levelGridCap, mode.lastLevel);
        }
    }
    // Modes 5 and 7 share one scene, so a scene number alone does not tell which mode is being
    // played.
    EXPECT_EQ(GameModes::Find(5)->scene, GameModes::Find(7)->scene);
    EXPECT_EQ(GameModes::Find(0), nullptr);
    EXPECT_EQ(GameModes::SceneName(scene::MissileAttackAndMultiplayer), "MissileAttackAndMultiplayer");
    EXPECT_TRUE(GameModes::SceneName(9).empty());
}

}  // namespace
