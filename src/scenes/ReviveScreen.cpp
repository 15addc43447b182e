/*
 * Lays out the crash offer as a titled box with two buttons and puts the RevivePanel on the canvas
 * object itself. Taps go from the buttons to the panel, which in turn holds both buttons.
 * GameplayUi receives the canvas and the button's beat, so whoever holds it can show the offer and
 * start the animation.
 */
#include "scenes/ReviveScreen.h"

#include "animation/Animation.h"
#include "core/GameObject.h"
#include "race/RevivePanel.h"
#include "scenes/HudTemplate.h"
#include "scenes/UiKit.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusScope.h"

namespace content {

using namespace ui;
using engine::GameObject;

void BuildReviveScreen(GameObject& root, GameplayUi& ui) {
    engine::Canvas& canvas = MakeCanvas("RevivePanel", root, CanvasOrder::Revive);
    GameObject& layer = canvas.gameObject();
    auto& panel = layer.AddComponent<RevivePanel>();
    // The tap handlers capture this Ref and test it on each tap, so a tap that comes after the
    // panel has gone does nothing.
    const engine::Ref<RevivePanel> panelRef(&panel);
    GameObject& box = Panel("Box", OverlayLayer(canvas), Centre({kClearOfBanner, 0.0f}, {640.0f, 420.0f}));
    Label(box, "Title", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -28.0f}, {600.0f, 52.0f}}, "CRASHED!", kTitleSize,
          kBrakeControl);
    Label(box, "Detail", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -92.0f}, {600.0f, 64.0f}},
          "Watch a video to ride on from your last checkpoint.", kBodySize, kSoftText);
    engine::Button& revive = MenuButton(
        box, "Revive", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 128.0f}, {kMenuButtonWidth, kMenuButtonHeight}},
        "REVIVE  ▶ AD",
        [panelRef] {
            if (panelRef) panelRef->GiveReviveFromRewarded();
        },
        kGasControl);
    engine::Button& giveUp = MenuButton(
        box, "GiveUp", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 36.0f}, {kMenuButtonWidth, kMenuButtonHeight}},
        "GIVE UP",
        [panelRef] {
            if (panelRef) panelRef->GiveUpButtonClicked();
        },
        kBrakeControl);
    panel.reviveButton = &revive;
    panel.giveUpButton = &giveUp;
    // The video button beats while the offer stands.
    auto& pulse = revive.gameObject().AddComponent<engine::Animation>();
    // The beat waits to be started, and unscaled time keeps it going even when game time is slowed
    // or stopped.
    pulse.playAutomatically = false;
    pulse.useUnscaledTime = true;
    // The first and last keys are both 1.0, so the 0.8 s loop repeats without a jump.
    pulse.AddClip(
        ScaleClip("RevivePulse", engine::WrapMode::Loop, {{0.0f, 1.0f}, {0.4f, 1.08f}, {0.8f, 1.0f}}));
    engine::MakeMenu(layer, &giveUp);
    canvas.SetEnabled(false);
    ui.revivePanel = &canvas;
    ui.reviveAnimation = &pulse;
}

}  // namespace content
