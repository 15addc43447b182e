/*
 * Builds the level-failed canvas: a panel with a title, a hint and four stacked buttons, whose
 * clicks go to the LevelFailScript on the canvas object. The skip button also asks AdsController
 * for a rewarded video. Menu focus and promotion are attached last, and the canvas is returned to
 * the caller.
 */
#include "scenes/FailScreen.h"

#include <functional>
#include <utility>

#include "ads/AdsController.h"
#include "core/GameObject.h"
#include "race/LevelFailScript.h"
#include "scenes/PromoSlots.h"
#include "scenes/UiKit.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusScope.h"

namespace content {

using namespace ui;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

constexpr Vector2 kFailPanel{640.0f, 520.0f};
// A little further left than the panels over the race, clear of the banner.
constexpr float kFailPanelShift = kClearOfBanner - 10.0f;

}  // namespace

engine::Canvas& BuildFailScreen(GameObject& root) {
    engine::Canvas& canvas = ScreenCanvas("FailPanel", root, CanvasOrder::Results);
    GameObject& layer = canvas.gameObject();
    auto& screen = layer.AddComponent<LevelFailScript>();
    // The click handlers copy this Ref and test it on each press, so a press after the script is
    // gone does nothing.
    const engine::Ref<LevelFailScript> ref(&screen);

    GameObject& panel = Panel("Panel", layer, Centre({kFailPanelShift, 0.0f}, kFailPanel));
    Label(panel, "Title", Top(0.0f, -24.0f, {560.0f, 52.0f}), "LEVEL FAILED", kTitleSize, kStop);
    Label(panel, "Detail", Top(0.0f, -82.0f, {560.0f, 32.0f}), "Try again, or skip ahead with a video.",
          kBodySize, kSoftText);

    // Rows step down 88 units from -138, so index 2 sits at -138 - 176 = -314. The lambda holds
    // panel by reference and is only used during this build.
    const auto row = [&](int index, const char* name, const char* caption, Color colour,
                         std::function<void()> click) -> engine::Button& {
        return MenuButton(
            panel, name,
            Top(0.0f, -138.0f - 88.0f * static_cast<float>(index), {kMenuButtonWidth, kMenuButtonHeight}),
            caption, std::move(click), colour);
    };
    row(0, "Restart", "RESTART", kGo, [ref] {
        if (ref) ref->RestartButtonClick();
    });
    row(1, "SkipLevel", "SKIP LEVEL  ▶", kAccent, [ref] {
        // Returning here also keeps the video from being requested once the script is gone.
        if (!ref) return;
        ref->RewardedVideoSkipFail();
        // The skip is paid when the video has been watched (LevelCompleteScript::SkipLevelSuccessful).
        if (AdsController::instance) AdsController::instance->ShowRewarded();
    });
    // Kept in a variable because MakeMenu takes it below as the menu's back button.
    engine::Button& levels = row(2, "LevelSelection", "LEVELS", kMenuButton, [ref] {
        if (ref) ref->LevelSelectionClick();
    });
    row(3, "Home", "HOME", kMenuButton, [ref] {
        if (ref) ref->HomeButtonClick();
    });
    engine::MakeMenu(layer, &levels);
    ResultScreenPromotion(layer, UTM::Screen_Name::FailPanel);
    return canvas;
}

}  // namespace content
