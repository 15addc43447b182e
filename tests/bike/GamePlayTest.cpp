// The HUD controller: control layout, the pause menu's guard and interstitials, restart, missiles.
#include "bike/GamePlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "ads/AdmobController.h"
#include "ads/AdsController.h"
#include "core/Services.h"
#include "core/Time.h"
#include "home/MainManager.h"
#include "home/SceneLoader.h"
#include "race/GameplayManager.h"
#include "scenes/Scenes.h"
#include "sdk/AdNetworks.h"
#include "sdk/PrimaryAdNetworkSimulation.h"
#include "sdk/SecondAdNetworkSimulation.h"
#include "services/Device.h"
#include "services/Log.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace {

// Drives the HUD controller in real gameplay scenes by sending it button presses and letting game
// time pass. Race() stores mode and level, loads the scene and waits for the start; a test then
// presses through buttonsArgs(), YesHome() or MissileShoot() and reads the outcome from the race
// manager, the time scale and static counters. Most effects come in two parts, one at the press
// and one after a delay, so the tests look both before and after that delay. PauseAdsTest adds
// simulated ad networks to the same set-up.
class GamePlayTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterScenes(runtime());
    }

    /// Gameplay scene `scene` for `mode` and `level`, run until its level start has released the race.
    GamePlay& Race(int mode, int scene, int level) {
        // Mode and level are stored before the load, so the scene already finds them while it sets
        // itself up.
        PrefKeys::Mode.Set(mode);
        MainManager::CurrentLevel = level;
        runtime().LoadSceneImmediately(scene);
        Seconds(0.5);
        // The HUD belongs to the scene just loaded, so a test that calls Race() again must take
        // the new reference and drop the old one.
        return *GamePlay::ins.ptr();
    }

    static GameplayManager& Manager() { return *GameplayManager::Instance.ptr(); }
};

// One row of the layout table. `left` says which control set shows, and the right set is expected
// to be its opposite. The brakes are named by side: BreakBtn[0] is the right one and BreakBtn[1]
// the left one.
struct LayoutCase {
    int flip;
    int mode;
    int scene;
    bool left;
    bool rightBrake;
    bool leftBrake;
};

TEST_F(GamePlayTest, LayoutFollowsFlipControlsAndBrakesOnlyInChallenge) {
    for (const LayoutCase& c :
         {LayoutCase{0, 1, 3, false, false, false}, LayoutCase{1, 1, 3, true, false, false},
          LayoutCase{0, 6, 8, false, true, false}, LayoutCase{1, 6, 8, true, false, true}}) {
        PrefKeys::flipControls.Set(c.flip);
        PrefKeys::Mode.Set(c.mode);
        // No time passes after the load, so the layout has to be in place as soon as the scene is
        // up. Flip 1 in mode 6, for example, must show the left controls and only BreakBtn[1].
        runtime().LoadSceneImmediately(c.scene);
        const GamePlay& hud = *GamePlay::ins.ptr();
        SCOPED_TRACE("flip " + std::to_string(c.flip) + " mode " + std::to_string(c.mode));
        EXPECT_EQ(hud.ControlLeft->activeSelf(), c.left);
        EXPECT_EQ(hud.ControlRight->activeSelf(), !c.left);
        EXPECT_EQ(hud.BreakBtn[0]->activeSelf(), c.rightBrake);
        EXPECT_EQ(hud.BreakBtn[1]->activeSelf(), c.leftBrake);
    }
}

TEST_F(GamePlayTest, PauseStopsTimeAfterAQuarterSecondAndResumeRestartsIt) {
    GamePlay& hud = Race(1, 3, 1);
    hud.buttonsArgs("Pause");
    // The flag and the panel change with the press itself; only the clock waits. It still runs at
    // 0.1 s and stands at 0.35 s.
    EXPECT_TRUE(Manager().timeIsPaused);
    EXPECT_TRUE(Manager().pausePanel->enabled());
    Seconds(0.1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);

    hud.buttonsArgs("Resume");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Manager().timeIsPaused);
    EXPECT_FALSE(Manager().pausePanel->enabled());
}

TEST_F(GamePlayTest, ASecondPauseWithinOneAndAHalfSecondsOfResumingIsIgnored) {
    GamePlay& hud = Race(1, 3, 1);
    hud.buttonsArgs("Pause");
    Seconds(0.3);
    hud.buttonsArgs("Resume");
    Seconds(1.4);
    hud.buttonsArgs("Pause");
    // Waits past the quarter second, so a pause that was wrongly accepted would have stopped the
    // clock by the checks below.
    Seconds(0.3);
    EXPECT_EQ(hud.pauseCount, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Manager().pausePanel->enabled());

    // Now 1.4 + 0.3 + 0.2 = 1.9 s have passed since resuming, beyond the 1.5 s limit, and the
    // press counts.
    Seconds(0.2);
    hud.buttonsArgs("Pause");
    EXPECT_EQ(hud.pauseCount, 2);
    EXPECT_TRUE(Manager().pausePanel->enabled());
}

TEST_F(GamePlayTest, ResumeInsideTheQuarterSecondLeavesTimeRunning) {
    GamePlay& hud = Race(1, 3, 1);
    hud.buttonsArgs("Pause");
    Seconds(0.1);
    hud.buttonsArgs("Resume");
    // The stop was due 0.25 s after the pause. Running on to 0.6 s shows that resuming at 0.1 s
    // kept it from taking effect late.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// Adds the ad controllers to a race and counts interstitial requests through the log line each
// failed one leaves, so no ad ever has to be shown.
class PauseAdsTest : public GamePlayTest {
protected:
    void SetUp() override {
        GamePlayTest::SetUp();
        // Plenty of memory and held loads: every interstitial request finds no ad and says so.
        memInfo_ = std::filesystem::temp_directory_path() / ("rr_meminfo_" + std::to_string(::getpid()));
        // The process id in the file name keeps test processes running side by side from
        // overwriting each other's file.
        std::ofstream(memInfo_) << "MemTotal: 8000000 kB\nMemAvailable: 4000000 kB\n";
        engine::Services::Get<engine::Device>().memInfoPath = memInfo_;
        engine::SimulatedAdConfig held;
        held.holdLoads = true;
        // The held networks are provided before the two controllers are created, so these find
        // them from the start.
        engine::Services::Provide(
            std::make_unique<engine::AdNetworks>(engine::PrimaryAdNetworkSimulation::Create(held, 1),
                                                 engine::SecondAdNetworkSimulation::Create(held, 1)));
        runtime().Construct([] {
            auto& ads = engine::GameObject::Create("Ads");
            auto& admob = ads.AddComponent<AdmobController>();
            ads.AddComponent<AdsController>().admobController = &admob;
        });
    }
    void TearDown() override {
        // The base teardown goes first, so the memory file is still there while the scene is being
        // taken down.
        GamePlayTest::TearDown();
        std::filesystem::remove(memInfo_);
    }
    std::filesystem::path memInfo_;
};

TEST_F(PauseAdsTest, InterstitialsAtTheFirstThirdAndFifthPause) {
    GamePlay& hud = Race(1, 3, 1);
    ASSERT_TRUE(AdsController::instance);
    // Capturing begins once the race is up, so lines logged while loading stay out of the count.
    engine::LogCapture log;
    const auto requests = [&] {
        return std::count_if(log.Lines().begin(), log.Lines().end(),
                             [](const engine::LogCapture::Line& line) {
                                 return line.text.find("No interstitial ready") != std::string::npos;
                             });
    };
    // Running totals, not counts per pause: the total grows at pauses 1, 3 and 5 and stays put at
    // 2 and 4.
    const long expected[] = {1, 1, 2, 2, 3};
    for (int pause = 0; pause < 5; ++pause) {
        hud.buttonsArgs("Pause");
        Seconds(0.3);
        EXPECT_EQ(requests(), expected[pause]) << "after pause " << pause + 1;
        hud.buttonsArgs("Resume");
        // Longer than the 1.5 s during which a new pause is ignored; with a shorter wait the next
        // press would not count.
        Seconds(1.6);
    }
    EXPECT_EQ(hud.pauseCount, 5);
}

TEST_F(GamePlayTest, RestartRebuildsTheLevelWithAFreshRace) {
    GamePlay& hud = Race(1, 3, 1);
    // Kept only to compare addresses. The restart replaces the level, so this pointer must not be
    // followed afterwards.
    const engine::GameObject* oldLevel = Manager().currentLevel.get();
    GameplayManager::LivesLeft = 1;
    GamePlay::MissileCount = 3;
    hud.buttonsArgs("Pause");
    Seconds(0.3);
    hud.buttonsArgs("Restart");
    // The clock, the lives, the missiles and the race flag are reset within the press itself. The
    // new level and the race start follow within the next 0.3 s.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(GameplayManager::LivesLeft.get(), 2);
    EXPECT_EQ(GamePlay::MissileCount.get(), 0);
    EXPECT_FALSE(Manager().pausePanel->enabled());
    EXPECT_FALSE(Manager().raceHasStarted);
    Seconds(0.3);
    EXPECT_TRUE(Manager().currentLevel);
    EXPECT_NE(Manager().currentLevel.get(), oldLevel);
    EXPECT_TRUE(Manager().raceHasStarted);
    EXPECT_FALSE(Manager().loadingPanel->enabled());
}

TEST_F(GamePlayTest, HomeLeavesForTheHomeSceneThroughTheLoader) {
    runtime().Construct([] { engine::GameObject::Create("Loader").AddComponent<SceneLoader>(); });
    GamePlay& hud = Race(1, 3, 4);
    hud.YesHome();
    EXPECT_TRUE(Manager().loadingPanel->enabled());
    // The steps after YesHome(): at 0.9 s the level is still 4, at 1.1 s it is 0 and the home
    // scene has been requested, at 2.9 s the old scene is still active and at 3.2 s the home scene
    // has replaced it.
    Seconds(0.9);
    EXPECT_EQ(MainManager::CurrentLevel.get(), 4);
    Seconds(0.2);
    EXPECT_EQ(MainManager::CurrentLevel.get(), 0);
    EXPECT_EQ(SceneLoader::sceneToLoad.get(), SceneLoader::Home);
    Seconds(1.8);
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Campaign) << "the loader waits 2 s";
    Seconds(0.3);
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Home);
}

// `second` tells whether a press at this level leaves a follow-up missile pending.
struct MissileCase {
    int level;
    bool second;
};

TEST_F(GamePlayTest, FromLevelTenOnePressFiresTwoMissilesForOneCount) {
    for (const MissileCase& c : {MissileCase{9, false}, MissileCase{10, true}, MissileCase{35, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The count is static and outlives a scene load, so each round clears it; otherwise the
        // check for one starting missile would see the last round's rest.
        GamePlay::MissileCount = 0;
        GamePlay& hud = Race(5, 7, c.level);  // Missile Attack hands out one missile at the start
        ASSERT_EQ(GamePlay::MissileCount.get(), 1);
        GamePlay::MissileCount = 3;
        hud.MissileShoot();
        EXPECT_EQ(GamePlay::MissileCount.get(), 2);
        EXPECT_EQ(hud.MissileText->text, "2");
        // The follow-up is a delayed call, seen here while it is pending and gone 0.3 s later.
        // Levels 9 and 10 sit on either side of the limit.
        EXPECT_EQ(hud.IsInvoking("SecondMissile"), c.second);
        Seconds(0.3);
        EXPECT_FALSE(hud.IsInvoking("SecondMissile"));
        EXPECT_EQ(GamePlay::MissileCount.get(), 2) << "the second missile is free";
    }
}

TEST_F(GamePlayTest, LastMissileGreysTheButtonOneSecondLater) {
    GamePlay::MissileCount = 0;
    GamePlay& hud = Race(5, 7, 1);
    hud.MissileShoot();
    ASSERT_EQ(GamePlay::MissileCount.get(), 0);
    const engine::Transform& button = hud.MissileBtn->transform();
    // Child 1 goes out with the shot, while child 0 stays lit for another second.
    EXPECT_FALSE(button.GetChild(1).gameObject().activeSelf());
    EXPECT_TRUE(button.GetChild(0).gameObject().activeSelf());
    Seconds(1.1);
    EXPECT_FALSE(button.GetChild(0).gameObject().activeSelf());
    // A press with none left must leave the count at 0 and not take it to −1.
    hud.MissileShoot();
    EXPECT_EQ(GamePlay::MissileCount.get(), 0) << "nothing to fire";
}

}  // namespace
