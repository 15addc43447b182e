// The race's menus without a mouse, through the real headless race and the front end's input: Esc
// pauses and the keys alone resume (a full-screen ad over the menu keeps Esc for its close), Enter
// presses Next on the level-complete screen, and the pad's B gives up on the revive offer. And
// every menu of every gameplay scene opens with focus on its default and its back button in reach.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdmobController.h"
#include "ads/AdsController.h"
#include "app/Input.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "devlib/Journey.h"
#include "home/MainManager.h"
#include "home/SceneLoader.h"
#include "race/GameplayManager.h"
#include "scenes/Scenes.h"
#include "sdk/AdNetworks.h"
#include "services/Log.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "storage/DataFolder.h"
#include "support/EngineFixture.h"
#include "support/SdlEvents.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusNavigator.h"
#include "ui/FocusScope.h"

namespace {

using app::Journey;
using testing_support::Key;
using testing_support::PadButton;

// Longest waits (game seconds) before a step counts as not happening.
constexpr double kKeysStartSeconds = 3.0;
constexpr double kKeysVerdictSeconds = GameplayManager::kCrashVerdictSeconds + 0.5;
constexpr double kKeysAdSeconds = 15.0;  // load, the 4 s count-down, the ad itself
constexpr double kKeysToFinishSeconds = 300.0;
constexpr double kKeysScreenSeconds = 5.0;

class MenuKeysTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleLevel("off");
        journey = std::make_unique<Journey>(data.Root());
        ASSERT_TRUE(journey->RunUntil(Journey::Racing, kKeysStartSeconds)) << "the race was not released";
        race = Journey::Race();
    }

    /// A key goes down and comes up again between two frames.
    void Tap(SDL_Keycode key) {
        input.Handle(Key(SDL_KEYDOWN, key));
        input.Handle(Key(SDL_KEYUP, key));
        journey->Frame();
    }
    void TapPad(SDL_GameControllerButton button) {
        input.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, button));
        input.Handle(PadButton(SDL_CONTROLLERBUTTONUP, button));
        journey->Frame();
    }

    /// The name of the focused button; "<none>" without one.
    static std::string Focused() {
        const engine::Button* button = engine::Services::Get<engine::FocusNavigator>().Focused();
        return button ? button->gameObject().name : "<none>";
    }
    static bool FullScreenAdUp() {
        return engine::Services::Get<engine::AdNetworks>().Screen().fullScreen.has_value();
    }

    engine::DataFolder data;  // outlives the game that saves into it
    std::unique_ptr<Journey> journey;
    app::Input input{nullptr};
    GameplayManager* race = nullptr;
};

TEST_F(MenuKeysTest, EscPausesAndTheKeysAloneResume) {
    // Riding on until the pause's interstitial has loaded, so that it comes over the menu.
    ASSERT_TRUE(journey->RunUntil(
        [] {
            const AdsController* ads = AdsController::instance.ptr();
            return ads && ads->admobController && ads->admobController->IsInterstitialAdLoaded();
        },
        kKeysAdSeconds));
    Tap(SDLK_ESCAPE);
    ASSERT_TRUE(Journey::Showing(race->pausePanel));
    EXPECT_EQ(Focused(), "Resume");
    for (SDL_Keycode key : {SDLK_DOWN, SDLK_DOWN, SDLK_TAB}) Tap(key);
    EXPECT_EQ(Focused(), "Home");
    EXPECT_FALSE(input.Held(app::HudOp::Brake)) << "the arrows went to the menu";

    // The first pause asks for an interstitial: while it is up it has the screen and the keys,
    // and Esc is its close control.
    ASSERT_TRUE(journey->RunUntil(FullScreenAdUp, kKeysAdSeconds)) << "no interstitial over the pause menu";
    Tap(SDLK_UP);
    Tap(SDLK_RETURN);
    EXPECT_EQ(Focused(), "Home") << "keys under the ad do not reach the menu";
    ASSERT_TRUE(journey->RunUntil(
        [] { return engine::Services::Get<engine::AdNetworks>().Screen().fullScreen->closeEnabled; },
        kKeysAdSeconds));
    Tap(SDLK_ESCAPE);
    EXPECT_FALSE(FullScreenAdUp()) << "Esc closed the ad";
    ASSERT_TRUE(Journey::Showing(race->pausePanel)) << "and only the ad";

    for (SDL_Keycode key : {SDLK_UP, SDLK_UP, SDLK_UP}) Tap(key);
    EXPECT_EQ(Focused(), "Resume");
    Tap(SDLK_RETURN);
    EXPECT_FALSE(Journey::Showing(race->pausePanel));
    journey->Run(0.5);
    EXPECT_TRUE(Journey::Racing()) << "the race goes on";

    // Paused again after the cool-down: Esc is the menu's back, resume.
    journey->Run(2.0);
    Tap(SDLK_ESCAPE);
    ASSERT_TRUE(Journey::Showing(race->pausePanel));
    EXPECT_EQ(Focused(), "Resume") << "a menu opened again starts on its default";
    Tap(SDLK_ESCAPE);
    EXPECT_FALSE(Journey::Showing(race->pausePanel));
    journey->Run(0.5);
    EXPECT_TRUE(Journey::Racing());
}

TEST_F(MenuKeysTest, EnterPressesNextOnTheLevelCompleteScreen) {
    ASSERT_TRUE(
        journey->RunUntil([this] { return Journey::Showing(race->levelComplete); }, kKeysToFinishSeconds))
        << "the bot did not finish";
    engine::Button* next = Journey::FindButton(race->levelComplete, "Panel/Next");
    ASSERT_TRUE(next);
    ASSERT_TRUE(journey->RunUntil(
        [next] { return next->gameObject().activeInHierarchy() && !Journey::AdShowing(); }, kKeysAdSeconds));
    EXPECT_EQ(Focused(), "Next") << "focus goes to Next once the entry shows it";
    Tap(SDLK_LEFT);
    EXPECT_EQ(Focused(), "DoubleCoins");
    Tap(SDLK_RIGHT);
    Tap(SDLK_RETURN);
    ASSERT_TRUE(journey->RunUntilNewBike(kKeysStartSeconds)) << "Enter on Next built no bike";
    ASSERT_TRUE(journey->RunUntil(Journey::Racing, kKeysStartSeconds)) << "level 2 did not start";
    EXPECT_EQ(MainManager::CurrentLevel.get(), 2);
}

TEST_F(MenuKeysTest, ThePadsBGivesUpOnTheReviveOffer) {
    // The first crash is on the free respawn, the second loses the race.
    ASSERT_TRUE(Journey::Crash());
    ASSERT_TRUE(journey->RunUntilNewBike(kKeysVerdictSeconds)) << "no respawn after the first crash";
    journey->Run(1.5);
    ASSERT_TRUE(Journey::Crash());
    ASSERT_TRUE(
        journey->RunUntil([this] { return Journey::Showing(race->revivePanel); }, kKeysVerdictSeconds))
        << "no revive panel after the second crash";
    EXPECT_EQ(Focused(), "Revive");
    TapPad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), "GiveUp");
    TapPad(SDL_CONTROLLER_BUTTON_DPAD_UP);

    TapPad(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(journey->RunUntil([this] { return Journey::Showing(race->failPanel); }, kKeysScreenSeconds))
        << "B did not give up";
    EXPECT_EQ(MainManager::RewardNo.get(), 0) << "no revive video was asked for";
    EXPECT_FALSE(Journey::Showing(race->revivePanel));
    EXPECT_EQ(Focused(), "Restart");
}

/// A gameplay scene as the mode launcher leaves it, its race under way.
class RaceScreensTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterScenes(runtime());
        engine::GameObject::Create("DataManager").AddComponent<DataManager>();
    }
};

TEST_F(RaceScreensTest, EveryMenuOpensOnItsDefaultWithItsBackInReach) {
    using Screen = engine::Ref<engine::Canvas> GameplayManager::*;
    const struct Case {
        int mode;
        int scene;
        int level;
        Screen screen;
        const char* what;
        const char* first;  // the focused button when the screen opens
        const char* back;   // what Esc and B press
    } cases[] = {
        {1, SceneLoader::Campaign, 1, &GameplayManager::pausePanel, "pause", "Resume", "Resume"},
        {1, SceneLoader::Campaign, 1, &GameplayManager::acknowledgementPanel, "pop-up", "Close", "Close"},
        {1, SceneLoader::Campaign, 1, &GameplayManager::revivePanel, "revive", "Revive", "GiveUp"},
        {1, SceneLoader::Campaign, 1, &GameplayManager::failPanel, "level failed", "Restart",
         "LevelSelection"},
        {2, SceneLoader::Pvp, 1, &GameplayManager::levelRaceComplete, "PvP result", "Next", "LevelSelection"},
        {7, SceneLoader::MissileAttackAndMultiplayer, 36, &GameplayManager::multiplayerRaceComplete,
         "line-up result", "Next", "LevelSelection"},
    };
    auto& focus = engine::Services::Get<engine::FocusNavigator>();
    int loaded = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.scene != loaded) {
            PrefKeys::Mode.Set(c.mode);
            PrefKeys::CurrentMultiplayer.Set(1);
            PrefKeys::OpponentNumber.Set(0);
            MainManager::CurrentLevel = c.level;
            MainManager::EventChanger = c.mode == 7 ? 5 : 3;
            runtime().LoadSceneImmediately(c.scene);
            Seconds(3.0);  // loaded, the cover gone
            loaded = c.scene;
        }
        engine::Canvas& canvas = *(GameplayManager::Instance.ptr()->*c.screen);
        EXPECT_EQ(engine::FocusNavigator::TopMenu(), nullptr) << "no menu before it opens";
        canvas.SetEnabled(true);
        const engine::Button* first = focus.Focused();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->gameObject().name, c.first);
        const engine::FocusScope* menu = engine::FocusNavigator::TopMenu();
        ASSERT_TRUE(menu && menu->backButton);
        EXPECT_EQ(menu->backButton->gameObject().name, c.back);
        const std::vector<engine::Button*> reachable = engine::FocusNavigator::Reachable(*menu);
        EXPECT_NE(std::ranges::find(reachable, menu->backButton.get()), reachable.end())
            << "back is out of reach";
        canvas.SetEnabled(false);
    }
}

}  // namespace
