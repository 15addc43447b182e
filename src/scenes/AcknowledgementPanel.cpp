/*
 * Builds the message pop-up on its own canvas and hands its text and canvas to `ui`, through which
 * other code fills in the message and shows it. OK goes to GameplayManager, looked up at press
 * time, and does nothing while no instance exists.
 */
#include "scenes/AcknowledgementPanel.h"

#include "core/GameObject.h"
#include "race/GameplayManager.h"
#include "scenes/HudTemplate.h"
#include "scenes/UiKit.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusScope.h"
#include "ui/Text.h"

namespace content {

using namespace ui;
using engine::GameObject;

void BuildAcknowledgementPanel(GameObject& root, GameplayUi& ui) {
    engine::Canvas& canvas = MakeCanvas("AcknowledgementPanel", root, CanvasOrder::Acknowledgement);
    GameObject& box = Panel("Box", OverlayLayer(canvas), Centre({kClearOfBanner, 0.0f}, {640.0f, 300.0f}));
    ui.acknowledgementText =
        &Label(box, "Message", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {600.0f, 140.0f}}, "", 28);
    // The race controller is built after the UI: it is looked up when the button is pressed.
    engine::Button& close = MenuButton(
        box, "Close", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 32.0f}, {240.0f, kMenuButtonHeight}}, "OK", [] {
            if (GameplayManager::Instance) GameplayManager::Instance->AcknowledgementPanelClose();
        });
    engine::MakeMenu(canvas.gameObject(), &close);
    // Hidden by disabling the canvas, not by deactivating objects, so `ui` keeps the canvas
    // itself.
    canvas.SetEnabled(false);
    ui.acknowledgementPanel = &canvas;
}

}  // namespace content
