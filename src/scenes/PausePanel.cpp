/*
 * Builds a pause canvas with two sibling layers of content: the menu and, added after it, a
 * leave-the-race question. Four menu buttons and both answers end in calls on the HUD or the level
 * manager, while HOME only opens the question, so leaving takes a second click on YES. The click
 * handlers outlive the build, so they hold copies of the refs and test them on each click. The
 * finished canvas is handed over through the UI struct, switched off.
 */
#include "scenes/PausePanel.h"

#include <functional>
#include <utility>

#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/GameObject.h"
#include "race/CoinBalance.h"
#include "scenes/HudTemplate.h"
#include "scenes/UiKit.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusScope.h"
#include "ui/Text.h"

namespace content {

using namespace ui;
using engine::Color;
using engine::GameObject;

// The board must refer to a live object here, because its button field is written during the
// build; the HUD ref is only followed when a button is clicked.
void BuildPausePanel(GameObject& root, GameplayUi& ui, const engine::Ref<GamePlay>& hud,
                     const engine::Ref<LevelManager>& board) {
    engine::Canvas& canvas = MakeCanvas("PausePanel", root, CanvasOrder::Pause);
    GameObject& layer = OverlayLayer(canvas);
    GameObject& menu = Panel("PauseMenu", layer, Centre({kClearOfBanner, 0.0f}, {520.0f, 664.0f}));
    Label(menu, "Title", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {480.0f, 52.0f}}, "PAUSED", kTitleSize);
    ui.playerPositionText =
        &Label(menu, "LevelTitle", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -80.0f}, {480.0f, 36.0f}}, "Level 1",
               28, kAccent);
    // The balance, for the coins offer below.
    GameObject& balance = Panel("Balance", menu, Top(0.0f, -122.0f, {280.0f, 44.0f}), kPanelEdge);
    Label(balance, "Caption", {{0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {100.0f, 40.0f}}, "COINS",
          kBodySize, kSoftText, engine::TextAnchor::MiddleLeft);
    balance.AddComponent<CoinBalance>().label =
        &Label(balance, "Coins", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-14.0f, 0.0f}, {150.0f, 40.0f}}, "0",
               kCaptionSize, kAccent, engine::TextAnchor::MiddleRight);

    GameObject& confirm = Fill("HomeConfirm", layer);
    confirm.AddComponent<Overlay>();
    // The HOME and NO handlers copy this ref, which stays usable after the local reference has
    // gone out of scope.
    const engine::Ref<GameObject> confirmRef(&confirm);

    // Capturing by reference is fine for this helper, which runs only during the build; the
    // handlers passed to it are kept, so they capture by value. Rows step down 88 units from -180:
    // row 0 sits at -180 and row 4 at -180 - 352 = -532, within the 664-high panel.
    const auto menuButton = [&](int row, const char* name, const char* caption, std::function<void()> onClick,
                                Color colour = kMenuButton) -> engine::Button& {
        return MenuButton(menu, name,
                          {{0.5f, 1.0f},
                           {0.5f, 1.0f},
                           {0.0f, -180.0f - 88.0f * static_cast<float>(row)},
                           {kMenuButtonWidth, kMenuButtonHeight}},
                          caption, std::move(onClick), colour);
    };
    engine::Button& resume = menuButton(
        0, "Resume", "RESUME",
        [hud] {
            if (hud) hud->buttonsArgs("Resume");
        },
        kGasControl);
    menuButton(1, "Restart", "RESTART", [hud] {
        if (hud) hud->buttonsArgs("Restart");
    });
    menuButton(2, "LevelSelection", "LEVELS", [hud] {
        if (hud) hud->buttonsArgs("levelselection");
    });
    menuButton(3, "Home", "HOME", [confirmRef] {
        if (confirmRef) confirmRef->SetActive(true);
    });
    board->freeCoinsButton = &menuButton(
        4, "FreeCoins", "+2500 COINS  ▶ AD",
        [board] {
            if (board) board->RewardedVideoForPause();
        },
        kAccent);

    // Leaving asks first: the race in progress is lost.
    Paint(Fill("Dim", confirm), kDim);
    GameObject& box = Panel("Box", confirm, Centre({kClearOfBanner, 0.0f}, {600.0f, 300.0f}));
    Label(box, "Question", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {560.0f, 52.0f}}, "LEAVE THE RACE?",
          kTitleSize);
    Label(box, "Detail", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -92.0f}, {560.0f, 32.0f}},
          "Your progress in this race will be lost.", kBodySize, kSoftText);
    MenuButton(
        box, "YesHome", {{0.5f, 0.0f}, {0.5f, 0.0f}, {-130.0f, 32.0f}, {220.0f, kMenuButtonHeight}}, "YES",
        [hud] {
            if (hud) hud->YesHome();
        },
        kBrakeControl);
    engine::Button& no =
        MenuButton(box, "NoHome", {{0.5f, 0.0f}, {0.5f, 0.0f}, {130.0f, 32.0f}, {220.0f, kMenuButtonHeight}},
                   "NO", [hud, confirmRef] {
                       // The question closes before the HUD is told, and closes even if the HUD is
                       // gone.
                       if (confirmRef) confirmRef->SetActive(false);
                       if (hud) hud->NoHome();
                   });
    engine::MakeMenu(confirm, &no, &no);  // staying is the safe answer
    // Hidden through its object, which HOME activates again; the canvas below is switched off as a
    // component instead, so showing it leaves the question closed.
    confirm.SetActive(false);

    engine::MakeMenu(layer, &resume);
    canvas.SetEnabled(false);
    ui.pausePanel = &canvas;
}

}  // namespace content
