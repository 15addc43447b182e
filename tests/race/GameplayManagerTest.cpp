// The race controller's loading side: what each mode builds and shows, the start routines, the race
// clock in both directions, and a level template that cannot be loaded.
#include "race/GameplayManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bike/Bike_Controller.h"
#include "bike/CameraFollow2D.h"
#include "bike/LevelManager.h"
#include "content/LevelCatalogue.h"
#include "core/Services.h"
#include "core/Time.h"
#include "home/MainManager.h"
#include "opponents/Bike_Controller_enemy.h"
#include "race/Checkpoint.h"
#include "race/CountDownDisplay.h"
#include "scenes/Scenes.h"
#include "services/Log.h"
#include "state/PrefKeys.h"
#include "support/CasePrinter.h"
#include "support/EngineFixture.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace {

using testing_support::PrintTo;  // table cases print as their names

class GameplayManagerTest : public testing_support::EngineFixture {
protected:
    // The base class sets up the runtime first, because the scenes are registered with it.
    // Registration in turn has to come before Build can load a scene by number.
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterScenes(runtime());
    }

    /// Builds gameplay scene `scene` as a launcher leaves things for `mode` and `level`; the level
    /// loads in the first frame (the rig's Start).
    GameplayManager& Build(int mode, int scene, int level, int eventChanger = 3) {
        // Mode, level and event are global state that the scene reads while loading, so they have
        // to be in place before LoadSceneImmediately. The level itself is not built when Build
        // returns, which lets a test change the manager before its first frame.
        PrefKeys::Mode.Set(mode);
        MainManager::CurrentLevel = level;
        MainManager::EventChanger = eventChanger;
        // A PvP launcher has always numbered the PvP level by now.
        if (!PrefKeys::CurrentMultiplayer.Exists()) PrefKeys::CurrentMultiplayer.Set(level);
        runtime().LoadSceneImmediately(scene);
        return *GameplayManager::Instance.ptr();
    }

    /// Runs frames until `seconds` of scaled time have passed since `from`.
    void RunUntil(double from, double seconds) {
        while (runtime().clock().time < from + seconds) Frames(1);
    }

    // Slot 0 is the running race clock, and the slots from 1 up hold each level's time limit. The
    // reference lets a test set the clock as well as read it.
    static float& Clock() { return CameraFollow2D::instance->timeRemaining[0]; }
    static std::string TimerText(const GameplayManager& race) { return race.timerText->text; }
};

// --- What each mode builds ---

struct ModeCase {
    // One mode's launch and what the first frame must make of it. `level` is the number the
    // launcher hands over, while `playedLevel` is the one that counts after loading; the two
    // differ only for PvP.
    const char* name;
    int mode;
    int scene;
    int level;
    int eventChanger;
    const char* levelLabel;
    const char* positionLabel;  // nullptr: left as it was
    bool loadsOpponent;
    bool raceStart;
    int playedLevel;  // template played is this − 1
    CameraMode camera;
};

class LoadLevelByMode : public GameplayManagerTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(LoadLevelByMode, LabelsOpponentAndTemplate) {
    const ModeCase& c = GetParam();
    // Differs from the 7 that the PvP case launches with, so that case can show which number wins.
    // Build leaves it alone because the key already exists.
    PrefKeys::CurrentMultiplayer.Set(5);
    // A known starting number for the opponent. SkyHigh draws its own over it, which is why the
    // name check further down reads the key again instead of expecting 3.
    PrefKeys::OpponentNumber.Set(3);
    GameplayManager& race = Build(c.mode, c.scene, c.level, c.eventChanger);
    // Must happen between Build and the first frame, since that frame picks the opponent. The 19
    // entries cover the numbers 0 to 18 that a draw can give, and each name carries its index so
    // the pick can be recognised.
    race.enemyForRace.enemyBikes.clear();
    for (int i = 0; i < 19; ++i)
        race.enemyForRace.enemyBikes.push_back({"Opponent " + std::to_string(i), nullptr});
    // A marker text: the line-up race must leave this label alone, and finding "before" afterwards
    // proves it.
    race.playerPositionText->text = "before";
    // A value that loading an opponent replaces with 2. In modes without one it has to stay 0, so
    // the reset can be tied to the opponent.
    Bike_Controller_enemy::RaceResult = 0;

    Frames(1);

    EXPECT_EQ(race.levelNumberText->text, c.levelLabel);
    EXPECT_EQ(race.playerPositionText->text, c.positionLabel ? c.positionLabel : "before");
    EXPECT_EQ(race._loadEnemy, c.loadsOpponent);
    EXPECT_EQ(race._isRace, c.raceStart);
    EXPECT_EQ(CameraFollow2D::CamType.get(), c.camera);
    EXPECT_EQ(MainManager::CurrentLevel.get(), c.playedLevel);
    // "LevelChk" is the number the launcher handed over (PvP moves CurrentLevel only afterwards).
    EXPECT_EQ(PrefKeys::LevelChk.Get(), c.level);

    // Levels count from 1 and templates from 0, so PvP level 5 is compared with template 4. The
    // manager holds an instance of its own, so the names are compared and not the objects.
    const content::LevelResult expected =
        engine::Services::Get<content::LevelCatalogue>().Load(race.ModeNmae, c.playedLevel - 1);
    ASSERT_TRUE(expected) << expected.ErrorText();
    ASSERT_TRUE(race.currentLevel);
    EXPECT_EQ(race.currentLevel->name, expected.level->name);
    EXPECT_TRUE(race.playerObject);

    if (c.loadsOpponent) {
        ASSERT_EQ(race.enemyBike.size(), 1u);
        EXPECT_EQ(race.enemyBike[0]->name, "Opponent " + std::to_string(PrefKeys::OpponentNumber.Get()));
        EXPECT_EQ(Bike_Controller_enemy::RaceResult.get(), 2);
    } else {
        EXPECT_TRUE(race.enemyBike.empty());
        EXPECT_EQ(Bike_Controller_enemy::RaceResult.get(), 0);
    }
}

// The featured row launches level 26, shows it as "Level 1" and still plays template 25. The
// line-up race uses the race start but loads no opponent this way, so the two flags are listed
// separately.
INSTANTIATE_TEST_SUITE_P(
    Modes, LoadLevelByMode,
    testing::Values(
        ModeCase{"Campaign", 1, 3, 1, 3, "Level 1", "Level 1", false, false, 1, CameraMode::RacePressed},
        ModeCase{"PvpPlaysCurrentMultiplayer", 2, 4, 7, 3, "PVP", "PVP", true, true, 5,
                 CameraMode::RacePressed},
        ModeCase{"Fun", 3, 5, 4, 3, "Level 4", "Level 4", false, false, 4, CameraMode::RacePressed},
        ModeCase{"SkyHigh", 4, 6, 2, 3, "Level 2", "Level 2", true, true, 2, CameraMode::RacePressed},
        ModeCase{"MissileAttack", 5, 7, 3, 3, "Level 3", "Level 3", false, false, 3, CameraMode::RacePressed},
        ModeCase{"Challenge", 6, 8, 3, 3, "Level 3", "CHALLENGE", false, false, 3, CameraMode::RacePressed},
        ModeCase{"FeaturedChallenge", 6, 8, 26, 0, "Level 1", "FEATURED", false, false, 26,
                 CameraMode::RacePressed},
        ModeCase{"LineUpRace", 7, 7, 36, 5, "MULTIPLAYER", nullptr, false, true, 36, CameraMode::RaceStart}),
    [](const testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.name); });

// Loads the same level twelve times and checks each drawn number, and that each load leaves
// exactly one opponent behind.
TEST_F(GameplayManagerTest, SkyHighDrawsANewOpponentOnEveryLoad) {
    GameplayManager& race = Build(4, 6, 1);
    race.enemyForRace.enemyBikes.clear();
    for (int i = 0; i < 19; ++i) race.enemyForRace.enemyBikes.push_back({"Opponent", nullptr});
    std::vector<int> drawn;
    for (int load = 0; load < 12; ++load) {
        // Lies outside the range 0 to 18, so a load that forgets to draw leaves 99 behind and
        // fails the upper bound.
        PrefKeys::OpponentNumber.Set(99);
        if (load == 0) {
            Frames(1);
        } else {
            // The restart path: release everything, then build again.
            race.ReleaseAllDataForLevel();
            // The opponent has a release of its own, apart from the level's. If it were left
            // standing, the next load would bring the count to two.
            race.ReleaseAllEnemyFromMemory();
            race.LoadNextLevel();
            Frames(1);
        }
        const int number = PrefKeys::OpponentNumber.Get();
        EXPECT_GE(number, 0);
        EXPECT_LE(number, 18);
        drawn.push_back(number);
        EXPECT_EQ(race.enemyBike.size(), 1u);
    }
    // Fails only if all twelve numbers equal the first. With an even draw from 19 that chance is 1
    // in 19 to the 11th power, so a failure points to a draw that does not vary.
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn[0]), static_cast<long>(drawn.size()))
        << "twelve loads drew the same opponent every time";
}

// An unknown mode is passed over quietly: nothing is built, the cover stays up and the load
// failure flag stays false, unlike a template that cannot be read.
TEST_F(GameplayManagerTest, ModeOutsideOneToSevenBuildsNothing) {
    GameplayManager& race = Build(0, 3, 1);
    Frames(2);
    EXPECT_FALSE(race.currentLevel);
    EXPECT_FALSE(race.playerObject);
    EXPECT_TRUE(race.loadingPanel->enabled()) << "the loading cover stays as it was";
    EXPECT_FALSE(GameplayManager::levelLoadFailed.get());
}

TEST_F(GameplayManagerTest, ReleaseRemovesLevelPlayerAndBackgrounds) {
    GameplayManager& race = Build(1, 3, 1);
    Frames(1);
    ASSERT_TRUE(race.currentLevel);
    // Checks that a texture was there to begin with; without this the empty textures after the
    // release would prove nothing.
    EXPECT_FALSE(race.bgMaterial[0]->mainTexture.empty());
    race.ReleaseAllDataForLevel();
    Frames(1);
    EXPECT_FALSE(race.currentLevel);
    EXPECT_FALSE(race.playerObject);
    EXPECT_TRUE(race.bgMaterial[0]->mainTexture.empty());
    EXPECT_TRUE(race.bgMaterial[1]->mainTexture.empty());
}

// --- Start routines ---

TEST_F(GameplayManagerTest, RaceCountDownCountsThreeTwoOneAndReleasesTheBrakeAfterTwoPointFourSeconds) {
    GameplayManager::LivesLeft = 2;  // a fresh race: the bike waits braked
    GameplayManager& race = Build(2, 4, 1);
    Frames(1);
    // All later waits are measured from this one moment, so rounding each wait up to a whole frame
    // does not add up over the sequence.
    const double start = runtime().clock().time;  // "StartCountDown" played in this frame
    ASSERT_TRUE(Bike_Controller::instance);
    ASSERT_TRUE(race.countDown->activeSelf());
    const auto* display = race.countDown->GetComponent<CountDownDisplay>();
    ASSERT_TRUE(display && display->caption);
    // The sample times lie inside each caption's stretch and not at its edges, so a frame more or
    // less does not change what is read.
    for (const auto& [at, caption] : {std::pair{0.3, "3"}, std::pair{1.0, "2"}, std::pair{1.8, "1"}}) {
        RunUntil(start, at);
        EXPECT_EQ(display->caption->text, caption) << at << " s in";
        EXPECT_FALSE(race.raceHasStarted);
    }

    RunUntil(start, 2.35);
    EXPECT_EQ(display->caption->text, "GO!");
    EXPECT_TRUE(race.raceHasStarted) << "released after 2.2 s";
    EXPECT_TRUE(race.hudCanvas->activeSelf());
    // The race and its clock start at about 2.2 s, but the bike is held until 2.4 s. This check
    // falls in between, where the HUD is up and the brake still on.
    EXPECT_TRUE(Bike_Controller::instance->isforcefullyBrake);

    RunUntil(start, 2.45);
    EXPECT_FALSE(Bike_Controller::instance->isforcefullyBrake);
    EXPECT_TRUE(race.countDown->activeSelf());

    // The caption outlasts the brake by about a tenth of a second, so it is sampled on both sides
    // of 2.5 s.
    RunUntil(start, 2.55);
    EXPECT_FALSE(race.countDown->activeSelf());
}

// The short start has no count-down: the HUD is up and the cover gone in the first frame, and the
// race is released 0.1 s later. The two samples at 0.05 s and 0.15 s enclose that moment.
TEST_F(GameplayManagerTest, ShortLevelStartReleasesAfterATenthOfASecond) {
    GameplayManager& race = Build(1, 3, 1);
    Frames(1);
    const double start = runtime().clock().time;
    EXPECT_FALSE(race.raceHasStarted);
    EXPECT_TRUE(race.hudCanvas->activeSelf());
    EXPECT_FALSE(race.loadingPanel->enabled());
    RunUntil(start, 0.05);
    EXPECT_FALSE(race.raceHasStarted);
    RunUntil(start, 0.15);
    EXPECT_TRUE(race.raceHasStarted);
}

// --- Race clock ---

struct ClockCase {
    const char* name;
    int mode;
    int scene;
    int level;
    bool countsUp;
};

class ClockByMode : public GameplayManagerTest, public testing::WithParamInterface<ClockCase> {};

// Checks where the clock begins and then its speed. Counting down starts at the level's limit,
// counting up at zero, and both must move by exactly 3 in three seconds.
TEST_P(ClockByMode, StartsAtItsOriginAndMovesOneSecondPerSecond) {
    const ClockCase& c = GetParam();
    Build(c.mode, c.scene, c.level, c.mode == 7 ? 5 : 3);
    Frames(1);
    const float limit = CameraFollow2D::instance->timeRemaining[static_cast<size_t>(c.level)];
    Seconds(3.0);  // every start routine has started the clock by now
    const float first = Clock();
    if (c.countsUp) {
        // The start routine uses up part of the three seconds, and its length depends on the mode,
        // so the first reading is held to a range and not to one value.
        EXPECT_GT(first, 0.0f);
        EXPECT_LE(first, 3.0f);
    } else {
        // With a limit of 3 s or less the clock could already have run out, and the checks below
        // would then say nothing about its speed.
        ASSERT_GT(limit, 3.0f);
        EXPECT_LT(first, limit);
        EXPECT_GE(first, limit - 3.0f);
    }
    Seconds(3.0);
    EXPECT_FLOAT_EQ(Clock() - first, c.countsUp ? 3.0f : -3.0f);
}

// Campaign, Fun and the line-up race count down; the other four modes count up. The line-up race
// reads its limit from slot 36, its level number.
INSTANTIATE_TEST_SUITE_P(
    Modes, ClockByMode,
    testing::Values(ClockCase{"Campaign", 1, 3, 1, false}, ClockCase{"Pvp", 2, 4, 1, true},
                    ClockCase{"Fun", 3, 5, 1, false}, ClockCase{"SkyHigh", 4, 6, 1, true},
                    ClockCase{"MissileAttack", 5, 7, 1, true}, ClockCase{"Challenge", 6, 8, 1, true},
                    ClockCase{"LineUpRace", 7, 7, 36, false}),
    [](const testing::TestParamInfo<ClockCase>& param) { return std::string(param.param.name); });

TEST_F(GameplayManagerTest, ClockReadsMinutesAndSecondsWithAnApostrophe) {
    struct Case {
        float before;
        const char* shown;
    };
    // PvP counts up, so each case shows its starting value plus one: 64 becomes 65 and reads
    // 01'05. Minutes do not roll over into hours, so 3660 reads 61'00.
    GameplayManager& race = Build(2, 4, 1);
    Frames(1);
    // Waits out the race count-down, because the clock does not tick before the race is released.
    Seconds(3.0);
    for (const Case& c :
         {Case{64.0f, "01'05"}, Case{0.0f, "00'01"}, Case{599.0f, "10'00"}, Case{3659.0f, "61'00"}}) {
        Clock() = c.before;
        Seconds(1.0);  // one tick
        EXPECT_EQ(TimerText(race), c.shown) << "after " << c.before;
    }
}

TEST_F(GameplayManagerTest, CountDownFailsTheRaceAtZero) {
    GameplayManager::LivesLeft = 2;
    GameplayManager& race = Build(1, 3, 1);
    Frames(1);
    Seconds(1.0);
    // Two ticks bring this to zero, and the 2.5 s that follow leave half a second for the loss to
    // show without a third tick being due.
    Clock() = 2.0f;
    Seconds(2.5);
    EXPECT_FLOAT_EQ(Clock(), 0.0f);
    EXPECT_EQ(TimerText(race), "00'00");
    EXPECT_FALSE(race.raceHasStarted);
    // A crash with 2 lives would give a free respawn. Running out of time uses that life up and
    // goes on to the revive offer at once.
    EXPECT_EQ(GameplayManager::LivesLeft.get(), 1) << "out of time: no free respawn";
    EXPECT_TRUE(race.revivePanel->enabled()) << "the race is lost at once: the revive offer is up";
    Seconds(2.0);
    EXPECT_FLOAT_EQ(Clock(), 0.0f) << "the clock stopped";
}

TEST_F(GameplayManagerTest, ClockTicksInRealSecondsDuringSlowMotionAndHoldsWhilePaused) {
    GameplayManager& race = Build(2, 4, 1);
    Frames(1);
    Seconds(3.0);
    // At a tenth of normal speed, a clock tied to scaled time would gain only 0.3 in the next
    // three seconds instead of 3.
    engine::Time::SetTimeScale(0.1f);
    const float before = Clock();
    Seconds(3.0);
    EXPECT_FLOAT_EQ(Clock() - before, 3.0f);

    // The pause flag holds the clock without ending its routine or the race, so both the value and
    // the text on screen must stay as they are.
    race.timeIsPaused = true;
    const std::string shown = TimerText(race);
    const float held = Clock();
    Seconds(3.0);
    EXPECT_FLOAT_EQ(Clock(), held);
    EXPECT_EQ(TimerText(race), shown);
}

TEST_F(GameplayManagerTest, NextLevelResetsTheClockAndTheFinishFlag) {
    GameplayManager& race = Build(1, 3, 1);
    Frames(1);
    Seconds(3.0);
    ASSERT_TRUE(LevelManager::instance);
    // Stands for the finished level. LoadNextLevel has to clear it, or the new level would begin
    // already marked as completed.
    LevelManager::instance->Comp = true;
    race.ReleaseAllDataForLevel();
    // The last gate is static and is not tied to the level being released, so the move to the next
    // level resets it separately, before the load.
    Checkpoint::ResetLastPoint();
    MainManager::CurrentLevel = 2;
    race.LoadNextLevel();
    // No frame runs between the load and these checks, so LoadNextLevel itself must reset the flag
    // and the clock before it returns.
    EXPECT_FALSE(LevelManager::instance->Comp);
    EXPECT_FLOAT_EQ(Clock(), CameraFollow2D::instance->timeRemaining[2]);
    EXPECT_EQ(PrefKeys::LevelChk.Get(), 2);
}

// --- A level that cannot be loaded ---

class BrokenLevelTest : public GameplayManagerTest {
protected:
    void SetUp() override {
        GameplayManagerTest::SetUp();
        // The process id keeps test processes that run at the same time from sharing, and
        // deleting, each other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("rr_levels_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "Campaign");
        // The JSON breaks off inside an open array, so it can be read but not parsed. The stream
        // is a temporary and closes at the end of the statement, which puts the text on disk
        // before a level is loaded.
        std::ofstream(folder_ / "Campaign" / "0.json") << "{\"format\": 1, \"terrain\": [";
        // Takes the place of the usual catalogue, so it has to come after the base SetUp and
        // before a scene is built.
        engine::Services::Provide(std::make_unique<content::LevelCatalogue>(folder_));
    }
    // The engine goes down first, so the folder is removed only when no scene is left that could
    // still load from it.
    void TearDown() override {
        GameplayManagerTest::TearDown();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

TEST_F(BrokenLevelTest, IsReportedNamingTheFileAndBuildsNothing) {
    struct Case {
        int level;
        const char* file;
    };
    // Two ways to fail: level 1 finds the broken 0.json, and level 2 looks for 1.json, which was
    // never written. Both must be reported with the path of the file concerned.
    for (const Case& c : {Case{1, "Campaign/0.json"}, Case{2, "Campaign/1.json"}}) {
        // The flag is static and would still be true from the first pass, which would let the
        // second pass without any failure of its own.
        GameplayManager::levelLoadFailed = false;
        // Created before Build so that it is already listening when the first frame tries to load
        // the level, and anew in each pass so that one file's error cannot answer for the other.
        engine::LogCapture log;
        GameplayManager& race = Build(1, 3, c.level);
        Frames(2);
        EXPECT_TRUE(GameplayManager::levelLoadFailed.get()) << c.file;
        EXPECT_NE(GameplayManager::levelLoadError.get().find(c.file), std::string::npos)
            << GameplayManager::levelLoadError.get();
        EXPECT_TRUE(log.ContainsError(c.file));
        EXPECT_FALSE(race.currentLevel);
        EXPECT_FALSE(race.playerObject);
    }
}

}  // namespace
