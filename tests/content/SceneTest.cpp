// The scene builders: a gameplay scene's user interface (the child indices the race code relies
// on, both control layouts within the screen's safe area), the start-up path through the splash to
// the main menu, and leaving a race for the home scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/Animation.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "home/SceneLoader.h"
#include "race/GameplayManager.h"
#include "scenes/HudTemplate.h"
#include "scenes/Scenes.h"
#include "services/Device.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"
#include "support/game/ScreenLayout.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

namespace {

// Starts each test with an engine whose scenes are registered, so the tests can load them by index
// and inspect the objects that were built.
class SceneTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterScenes(runtime());
    }
    // Looks a child up by position, as the race code does, so that a reordered hierarchy shows up
    // as a wrong name.
    static std::string ChildName(const engine::Ref<engine::GameObject>& parent, int child) {
        return parent->transform().GetChild(child).gameObject().name;
    }
};

// The order of children is a contract between the scene builder and the race code. Inserting or
// moving a child shifts the indices after it, so a layout change that fails here needs the
// matching change in the code that uses the index.
TEST_F(SceneTest, GameplayHudHasThePartsTheRaceCodeAddressesByIndex) {
    PrefKeys::Mode.Set(1);
    runtime().LoadSceneImmediately(SceneLoader::Campaign);
    // Taken after the load, since loading the scene is what creates these objects.
    const GamePlay& hud = *GamePlay::ins.ptr();
    const LevelManager& board = *engine::Runtime::Current().FindObjectOfType<LevelManager>();

    // Compares addresses, not names: the child at this index must be the very object the field
    // refers to.
    EXPECT_EQ(&hud.HudCanvas->transform().GetChild(0).gameObject(), hud.hUD.get());
    EXPECT_EQ(&hud.HudCanvas->transform().GetChild(1).gameObject(), hud.hUD2.get());
    EXPECT_EQ(&hud.hUD2->transform().GetChild(0).gameObject(), hud.ControlRight.get());
    EXPECT_EQ(&hud.hUD2->transform().GetChild(1).gameObject(), hud.ControlLeft.get());
    EXPECT_EQ(ChildName(hud.hUD2, 2), "TiltControls");
    EXPECT_EQ(ChildName(hud.hUD2, 3), "ButtonControls");

    for (const auto& missile : {hud.MissileBtn, hud.MissileBtn2}) {
        EXPECT_EQ(ChildName(missile, 0), "Lit");
        EXPECT_EQ(ChildName(missile, 1), "Ready");
    }
    EXPECT_EQ(ChildName(board.BoostButton, 0), "Lit");
    // The two boost buttons differ: Ready is child 4 on this one but child 1 on BoostButton2, so
    // an index cannot be shared between them.
    EXPECT_EQ(ChildName(board.BoostButton, 4), "Ready");
    EXPECT_EQ(ChildName(board.BoostButton2, 0), "Lit");
    EXPECT_EQ(ChildName(board.BoostButton2, 1), "Ready");
    EXPECT_EQ(ChildName(hud.CrushingHUD, 1), "Counter");

    ASSERT_TRUE(hud.hudAnimation[0]);
    EXPECT_EQ(hud.hudAnimation[0]->gameObject().name, "Accelerate");
    EXPECT_TRUE(hud.hudAnimation[0]->gameObject().transform().IsChildOf(hud.ControlRight->transform()));
    EXPECT_EQ(&hud.hudAnimation[1]->gameObject(), hud.MissileBtn.get());
    EXPECT_EQ(&hud.hudAnimation[2]->gameObject(), board.BoostButton.get());
    // Entries 1 and 2 are the missile and boost buttons, which must have a clip of this name;
    // entry 0, the accelerator, is not required to.
    for (int i : {1, 2})
        EXPECT_NE((*hud.hudAnimation[static_cast<size_t>(i)].get())["PulseAnimation"], nullptr);
}

TEST_F(SceneTest, EveryButtonIsLargeEnoughAndClearOfTheScreenEdges) {
    PrefKeys::Mode.Set(1);
    runtime().LoadSceneImmediately(SceneLoader::Campaign);
    std::vector<const engine::Button*> buttons;
    // Passing true includes inactive objects, so the hidden control layout, the pause menu and the
    // panels are checked without opening them.
    for (const auto& root : runtime().roots())
        for (const engine::Button* button : root->GetComponentsInChildren<engine::Button>(true))
            buttons.push_back(button);
    // Guards the loop below, which would pass without checking anything if the search found no
    // buttons.
    ASSERT_GE(buttons.size(), 20u) << "both layouts, pause menu, confirmation and panels";
    for (const engine::Button* button : buttons)
        EXPECT_TRUE(testing_support::LargeAndClearOfTheEdges(*button));
}

// Drives each control through the path from button to hold control to flag, and checks the release
// as well as the press, since a flag left set would keep the bike accelerating or turning.
TEST_F(SceneTest, HeldControlsReachTheHudFlagsOnPressAndRelease) {
    PrefKeys::Mode.Set(1);
    runtime().LoadSceneImmediately(SceneLoader::Campaign);
    const GamePlay& hud = *GamePlay::ins.ptr();
    struct Case {
        const char* button;
        // A pointer to member lets one loop read a different flag for each row.
        const bool GamePlay::*flag;
    };
    for (const Case& c : {Case{"Accelerate", &GamePlay::isForward}, Case{"Brake", &GamePlay::isBrake},
                          Case{"RotateBack", &GamePlay::isLeft}, Case{"RotateForward", &GamePlay::isRight}}) {
        SCOPED_TRACE(c.button);
        const engine::Transform* found = hud.ControlRight->transform().Find(c.button);
        ASSERT_NE(found, nullptr);
        // The result is optional because not every button is a held one; it is asserted before
        // being dereferenced.
        const auto control = content::HoldControlOf(*found->gameObject().GetComponent<engine::Button>());
        ASSERT_TRUE(control.has_value());
        content::PressHudControl(*control, true);
        EXPECT_TRUE(hud.*c.flag);
        content::PressHudControl(*control, false);
        EXPECT_FALSE(hud.*c.flag);
    }
    // The missile button is no held control, so the lookup must return nothing for it.
    EXPECT_FALSE(content::HoldControlOf(*hud.MissileBtn->GetComponent<engine::Button>()).has_value());
}

// The first session's app-open ad on the splash holds the game for its complete_seconds (settings).
constexpr double kAppOpenAdSeconds = 6.0;

// Follows the start-up chain by scene index, from Loading through Splash to Home, then checks that
// Home stays up and the main menu is showing.
TEST_F(SceneTest, StartupLeadsThroughTheSplashToTheMainMenu) {
    runtime().LoadSceneImmediately(SceneLoader::Loading);
    Frames(2);
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Splash);
    // The wait covers the splash and the ad that holds the game: 7.5 + 6 = 13.5 s.
    Seconds(7.5 + kAppOpenAdSeconds);
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Home);
    Seconds(3.0);  // the loader's own, later request for the home scene
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Home);
    ASSERT_TRUE(MainManager::instance);
    EXPECT_EQ(MainManager::CurrentSelect, MainManager::Selection::MainMenu);
    EXPECT_TRUE(MainManager::instance->mainMenuPanel->enabled());
    // Start-up must not end in a request to quit the app.
    EXPECT_FALSE(engine::Services::Get<engine::Device>().quitRequested);
}

// Goes through the real start-up first, so the race is left for a home scene that has already been
// shown once in this run.
TEST_F(SceneTest, LeavingARaceForHomeShowsTheMainMenu) {
    PrefKeys::Mode.Set(1);
    runtime().LoadSceneImmediately(SceneLoader::Loading);
    // Waits 8 + 6 = 14 s for splash and ad. The ASSERT stops the test if Home is not up by then,
    // since the steps after it would prove nothing.
    Seconds(8.0 + kAppOpenAdSeconds);
    ASSERT_EQ(runtime().activeSceneIndex(), SceneLoader::Home);
    runtime().LoadSceneImmediately(SceneLoader::Campaign);
    // Lets the race scene run for a while before it is left.
    Seconds(3.5);
    GamePlay::ins->YesHome();
    // The change of scene is not immediate, so time has to pass before the active scene is
    // checked.
    Seconds(3.5);
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Home);
    // Checked again after the return, before the pointer is used to reach the main menu panel.
    ASSERT_TRUE(MainManager::instance);
    EXPECT_TRUE(MainManager::instance->mainMenuPanel->enabled());
    EXPECT_FALSE(engine::Services::Get<engine::Device>().quitRequested);
}

}  // namespace
