// The home scene's versus screen: the launchers of PvP and the line-up race show it while its draw
// runs and the race scene waits to be let in.

#include "home/MainManager.h"
#include "scenes/HomeKit.h"
#include "scenes/LineUpScreen.h"
#include "scenes/ModePanels.h"

namespace content::modes {

void BuildLineUpPanel(engine::GameObject& root, MainManager& manager) {
    // A menu without a back: the draw cannot be left half way, the race scene is already on its way.
    // Over the panel the launcher was pressed on, under the banner frames and the pop-ups.
    engine::Canvas& canvas = home::MenuCanvas("LineUp", root, home::HomeOrder::Shop);
    BuildLineUpScreen(canvas.gameObject(), RivalLooks());
    canvas.SetEnabled(false);
    manager.multiplayerPanel = &canvas;
}

}  // namespace content::modes
