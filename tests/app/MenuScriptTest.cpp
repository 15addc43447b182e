// The scripted menu player finds only what a person could press: a button by its path or caption,
// and not while a pop-up covers it, or it is hidden or switched off.
#include <gtest/gtest.h>

#include "app/MenuScript.h"
#include "core/GameObject.h"
#include "scenes/UiKit.h"
#include "support/EngineFixture.h"
#include "ui/Button.h"
#include "ui/Canvas.h"

namespace {

using namespace content::ui;
using app::MenuScript;

// Builds a small scene of two overlapping canvases, a menu with Play and a pop-up with Ok, and
// asks MenuScript what can be found and tapped in it. The tests change one condition at a time,
// closing the pop-up, switching Play off or hiding it, and count the presses that reach Play's
// handler.
class MenuScriptTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::GameObject& root = engine::GameObject::Create("Home");
        engine::Canvas& menu = MakeCanvas("Menu", root, CanvasOrder::Hud);
        play = &MenuButton(menu.gameObject(), "Play", Centre({0.0f, 0.0f}, {240.0f, 80.0f}), "PLAY",
                           [this] { ++plays; });
        // The box spans 600 by 300 around the same centre as Play's 240 by 80, so it covers Play
        // whole. Ok sits 80 below the centre, clear of Play, which leaves the panel alone as the
        // cover.
        engine::Canvas& popUp = MakeCanvas("PopUp", root, CanvasOrder::Pause);
        Panel("Box", popUp.gameObject(), Centre({0.0f, 0.0f}, {600.0f, 300.0f}));
        ok = &MenuButton(popUp.transform().Find("Box")->gameObject(), "Ok",
                         Centre({0.0f, -80.0f}, {200.0f, 72.0f}), "OK", [] {});
        cover = &popUp;
    }

    engine::Button* play = nullptr;
    engine::Button* ok = nullptr;
    engine::Canvas* cover = nullptr;
    int plays = 0;
};

TEST_F(MenuScriptTest, AButtonUnderAPopUpCannotBePressedUntilThePopUpCloses) {
    EXPECT_EQ(MenuScript::ButtonAt("Home/Menu/Play"), play) << "found by its path, covered or not";
    EXPECT_EQ(MenuScript::ButtonAt("PopUp/Box/Ok"), ok) << "the first segment names any active object";
    EXPECT_EQ(MenuScript::ButtonCaptioned("OK"), ok);
    EXPECT_EQ(MenuScript::ButtonCaptioned("PLAY"), nullptr) << "the pop-up's panel is over it";
    // A refused tap returns false and must not run the handler, which the count confirms.
    EXPECT_FALSE(MenuScript::Tap(*play));
    EXPECT_EQ(plays, 0);

    cover->SetEnabled(false);
    EXPECT_EQ(MenuScript::ButtonCaptioned("OK"), nullptr) << "the pop-up is closed";
    ASSERT_EQ(MenuScript::ButtonCaptioned("PLAY"), play);
    EXPECT_TRUE(MenuScript::Tap(*play));
    EXPECT_EQ(plays, 1);
}

TEST_F(MenuScriptTest, AButtonTheMenuHasSwitchedOffOrHiddenIsNotFoundByItsCaption) {
    // With the pop-up closed first, a missing Play can only be due to its own state.
    cover->SetEnabled(false);
    play->interactable = false;
    EXPECT_EQ(MenuScript::ButtonCaptioned("PLAY"), nullptr);
    EXPECT_FALSE(MenuScript::Tap(*play));
    // Switched on again, so that the next miss comes from the inactive object alone.
    play->interactable = true;
    play->gameObject().SetActive(false);
    EXPECT_EQ(MenuScript::ButtonCaptioned("PLAY"), nullptr);
    EXPECT_EQ(MenuScript::ButtonCaptioned("NOTHING"), nullptr);
    EXPECT_EQ(plays, 0);
}

}  // namespace
