#include "scenes/HudTemplate.h"

#include <string>

#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/GameObject.h"
#include "home/Progress.h"
#include "scenes/AcknowledgementPanel.h"
#include "scenes/AdPlaceholders.h"
#include "scenes/Hud.h"
#include "scenes/LoadingPanel.h"
#include "scenes/PausePanel.h"
#include "scenes/RaceOverlay.h"
#include "scenes/ReviveScreen.h"
#include "ui/Button.h"

namespace content {

using engine::GameObject;

GameplayUi BuildGameplayUi(GameObject& root) {
    GameplayUi ui;
    GamePlay& hud = root.AddComponent<GamePlay>();
    LevelManager& board = root.AddComponent<LevelManager>();
    root.AddComponent<Progress>();
    BuildHud(root, hud, board, ui);
    BuildRaceOverlay(root, ui);
    BuildPausePanel(root, ui, engine::Ref<GamePlay>(&hud), engine::Ref<LevelManager>(&board));
    BuildAcknowledgementPanel(root, ui);
    BuildReviveScreen(root, ui);
    BuildAdPlaceholders(root, ui);
    BuildLoadingPanel(root, ui);
    return ui;
}

std::optional<HudControl> HoldControlOf(const engine::Button& button) {
    const std::string& name = button.gameObject().name;
    if (name == "Accelerate") return HudControl::Accelerate;
    if (name == "Brake") return HudControl::Brake;
    if (name == "RotateBack") return HudControl::RotateBack;
    if (name == "RotateForward") return HudControl::RotateForward;
    return std::nullopt;
}

void PressHudControl(HudControl control, bool pressed) {
    GamePlay* hud = GamePlay::ins.ptr();
    if (!hud) return;
    switch (control) {
        case HudControl::Accelerate:
            hud->speedF(pressed);
            break;
        case HudControl::Brake:
            hud->speedR(pressed);
            break;
        case HudControl::RotateBack:
            hud->Left_bikebtn(pressed);
            break;
        case HudControl::RotateForward:
            hud->right_bikebtn(pressed);
            break;
    }
}

}  // namespace content
