/*
 * Chooses the result screens by scene index, builds them under one root and returns their
 * canvases; the chest screen is built as well but not returned.
 */
#include "scenes/ResultScreens.h"

#include "core/GameObject.h"
#include "home/SceneLoader.h"
#include "scenes/ChestScreen.h"
#include "scenes/CompleteScreen.h"
#include "scenes/CupDisplay.h"
#include "scenes/FailScreen.h"
#include "scenes/LineUpResultsScreen.h"

namespace content {

using engine::GameObject;

ResultScreensUi BuildResultScreens(GameObject& root, int sceneIndex) {
    ResultScreensUi ui;
    // One of the two fields is filled and the other stays empty, so test a field before using it.
    if (sceneIndex == SceneLoader::Pvp)
        ui.levelRaceComplete = &BuildCompleteScreen(root, true);
    else
        ui.levelComplete = &BuildCompleteScreen(root, false);
    ui.failPanel = &BuildFailScreen(root);
    if (sceneIndex == SceneLoader::MissileAttackAndMultiplayer) {
        ui.multiplayerRaceComplete = &BuildLineUpResultsScreen(root);
        ui.cupDisplayPanel = &BuildCupDisplay(root, ui);
    }
    BuildChestScreen(root, static_cast<int>(ui::CanvasOrder::Chest));
    return ui;
}

}  // namespace content
