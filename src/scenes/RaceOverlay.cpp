/*
 * Puts the count-down box on a canvas of its own under the given root and hands the box to the
 * caller through GameplayUi.
 */
#include "scenes/RaceOverlay.h"

#include "core/GameObject.h"
#include "race/CountDownDisplay.h"
#include "scenes/HudTemplate.h"
#include "scenes/UiKit.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace content {

using namespace ui;
using engine::GameObject;

void BuildRaceOverlay(GameObject& root, GameplayUi& ui) {
    GameObject& overlay = MakeCanvas("RaceOverlay", root, CanvasOrder::RaceOverlay).gameObject();
    GameObject& countDown = Panel("CountDown", overlay, Centre({0.0f, 80.0f}, {260.0f, 160.0f}));
    countDown.AddComponent<CountDownDisplay>().caption =
        &Label(countDown, "Caption", Centre({}, {240.0f, 140.0f}), "3", 110, kAccent);
    // Only the box is switched off, so activating this one object is enough to show it.
    countDown.SetActive(false);
    ui.countDown = &countDown;
}

}  // namespace content
