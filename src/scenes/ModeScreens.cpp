/*
 * Hands the same root and manager to one builder per mode panel, in a fixed order, and keeps
 * nothing itself.
 */
#include "scenes/ModeScreens.h"

#include "home/MainManager.h"
#include "scenes/ModePanels.h"

namespace content {

void BuildModeScreens(engine::GameObject& root, MainManager& manager) {
    modes::BuildGaragePanel(root, manager);
    modes::BuildModeListPanel(root, manager);
    modes::BuildSubModeListPanel(root, manager);
    modes::BuildLevelGridPanel(root, manager);
    modes::BuildEventsPanel(root, manager);
    modes::BuildEventLevelsPanel(root, manager);
    modes::BuildLineUpPanel(root, manager);
}

}  // namespace content
