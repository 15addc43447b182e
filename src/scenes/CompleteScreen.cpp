/*
 * Builds the results panel shown after a race, in two forms that share one LevelCompleteScript and
 * one ScorePanel. The level form adds three stars and a pop-in clip whose last event reveals Next;
 * the PvP form adds a winner's and a loser's cup and has Next visible from the start. The buttons
 * call back into the script, which in turn is given pointers to the built parts it works on.
 */
#include "scenes/CompleteScreen.h"

#include <vector>

#include "animation/Animation.h"
#include "core/GameObject.h"
#include "race/LevelCompleteScript.h"
#include "scenes/PromoSlots.h"
#include "scenes/ScorePanel.h"
#include "scenes/UiKit.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusScope.h"

namespace content {

using namespace ui;
using engine::GameObject;

namespace {

/// The entry of the level-complete panel: it pops in, then Next appears.
engine::Animation& EntryAnimation(GameObject& panel, const engine::Ref<LevelCompleteScript>& screen) {
    // Nothing plays on its own: the clip has to be started through startOnComplete. Unscaled time
    // lets it run even when game time is slowed or stopped, which matters because Next waits for
    // its event.
    auto& animation = panel.AddComponent<engine::Animation>();
    animation.playAutomatically = false;
    animation.useUnscaledTime = true;
    // The scale overshoots from 0.7 to 1.04 at 0.28 s and settles at 1.0 at 0.4 s; the event
    // shares that last key's time, so Next comes once the panel is still.
    animation.AddClip(ScaleClip("LevelCompleteIn", engine::WrapMode::Once,
                                {{0.0f, 0.7f}, {0.28f, 1.04f}, {0.4f, 1.0f}},
                                {{0.4f, "ActivateNextButton"}}));
    animation.AddEventListener("ActivateNextButton", [screen] {
        if (screen) screen->ActivateNextButton();
    });
    return animation;
}

}  // namespace

engine::Canvas& BuildCompleteScreen(GameObject& root, bool pvp) {
    engine::Canvas& canvas =
        ScreenCanvas(pvp ? "LevelRaceComplete" : "LevelComplete", root, CanvasOrder::Results);
    GameObject& layer = canvas.gameObject();
    auto& screen = layer.AddComponent<LevelCompleteScript>();
    const engine::Ref<LevelCompleteScript> ref(&screen);

    const float chestTop = pvp ? kCupChestTop : kFirstRowTop;
    const ScoreParts parts = ScorePanel(layer, pvp ? "RACE OVER" : "LEVEL COMPLETE!", chestTop, [ref] {
        if (ref) ref->ClaimVictoryChest();
    });
    GameObject& panel = *parts.panel;

    if (pvp) {
        const Place cupPlace = CupPlace();
        // A star burst behind the winner's cup, a little larger than it.
        GameObject& shine =
            Icon(panel, "Shine",
                 TopRight(kScoreInset + (kScoreSideWidth - 200.0f) * 0.5f, -40.0f, {200.0f, 200.0f}),
                 "icon_star", kGlow);
        // Both cups share one place, so only one should be active at a time; the loser's starts
        // switched off. In raceResultCup, index 0 is the winner's and index 1 the loser's.
        GameObject& winner = Icon(panel, "WinnerCup", cupPlace, "icon_trophy", kGold);
        Label(winner, "Caption", CupCaption(), "YOU WON!", kCaptionSize, kGold);
        GameObject& loser = Icon(panel, "LoserCup", cupPlace, "icon_trophy", kSilver);
        Label(loser, "Caption", CupCaption(), "YOU LOST", kCaptionSize, kStop);
        loser.SetActive(false);
        screen.shine = &shine;
        screen.raceResultCup = {&winner, &loser};
    } else {
        // The offsets are -70, 0 and 70, which leaves 14 units between stars 56 wide; they are
        // stored from left to right.
        for (int i = 0; i < 3; ++i) {
            GameObject& star =
                Icon(panel, "Star", Top(-70.0f + 70.0f * static_cast<float>(i), -80.0f, {56.0f, 56.0f}),
                     "icon_star", kGold);
            screen.starsOnCompleteObject.emplace_back(&star);
        }
        screen.startOnComplete = &EntryAnimation(panel, ref);
    }

    engine::Button& levels = MenuButton(
        panel, "LevelSelection", ButtonSlot(0, 4), "LEVELS",
        [ref] {
            if (ref) ref->LevelSelectionClick();
        },
        kMenuButton);
    MenuButton(
        panel, "Restart", ButtonSlot(1, 4), "RESTART",
        [ref] {
            if (ref) ref->RestartButtonClick();
        },
        kMenuButton);
    screen.doubleCoins.button = &MenuButton(
        panel, "DoubleCoins", ButtonSlot(2, 4), "2X COINS  ▶",
        [ref] {
            if (ref) ref->RewardedVideo();
        },
        kAccent);
    GameObject& next = MenuButton(
                           panel, "Next", ButtonSlot(3, 4), "NEXT  ►",
                           [ref, pvp] {
                               if (!ref) return;
                               if (pvp)
                                   ref->NextPVP();
                               else
                                   ref->NextButtonClick();
                           },
                           kGo)
                           .gameObject();
    // The PvP form gets no entry clip, so no event would reveal Next later.
    next.SetActive(pvp);  // the level-complete entry animation shows it when it ends
    engine::MakeMenu(layer, &levels, next.GetComponent<engine::Button>());

    screen.NextBtn = &next;
    WireScore(screen, parts);
    screen.canvasReference = &canvas;
    ResultScreenPromotion(layer, UTM::Screen_Name::CompletePanel);
    return canvas;
}

}  // namespace content
