#include "scenes/LineUpResultsScreen.h"

#include <string>

#include "animation/SkeletonAnimation.h"
#include "core/GameObject.h"
#include "race/LeaderBoardComplete.h"
#include "scenes/CupDisplay.h"
#include "scenes/ScorePanel.h"
#include "scenes/UiKit.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusScope.h"

namespace content {

using namespace ui;
using engine::GameObject;

engine::Canvas& BuildLineUpResultsScreen(GameObject& root) {
    engine::Canvas& canvas = ScreenCanvas("MultiplayerRaceComplete", root, CanvasOrder::Results);
    GameObject& layer = canvas.gameObject();
    auto& screen = layer.AddComponent<LeaderBoardComplete>();
    const engine::Ref<LeaderBoardComplete> ref(&screen);

    const ScoreParts parts = ScorePanel(layer, "RACE RESULTS", kCupChestTop, [ref] {
        if (ref) ref->ClaimVictoryChest();
    });
    GameObject& panel = *parts.panel;
    engine::SkeletonAnimation& cup = FinishingCup(panel, CupPlace());
    Label(cup.gameObject(), "Caption", CupCaption(), "YOUR FINISH", kCaptionSize, kGold);
    cup.gameObject().SetActive(false);  // shown with its position's skin

    engine::Button& levels = MenuButton(
        panel, "LevelSelection", ButtonSlot(0, 3), "LEVELS",
        [ref] {
            if (ref) ref->LevelSelectionClick();
        },
        kMenuButton);
    screen.doubleCoins.button = &MenuButton(
        panel, "DoubleCoins", ButtonSlot(1, 3), "2X COINS  ▶",
        [ref] {
            if (ref) ref->DoubleCoinRewarded();
        },
        kAccent);
    engine::Button& next = MenuButton(
        panel, "Next", ButtonSlot(2, 3), "NEXT RACE  ►",
        [ref] {
            if (ref) ref->NextButtonClick();
        },
        kGo);
    engine::MakeMenu(layer, &levels, &next);

    WireScore(screen, parts);
    screen.cup = &cup.gameObject();
    screen.corvelCup = &cup;
    screen.cupAnimation = std::string(kCupClip);
    screen.canvasReference = &canvas;
    return canvas;
}

}  // namespace content
