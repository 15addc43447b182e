#pragma once
// The race overlay: the count-down, over the scene while the HUD is still hidden.

#include "scenes/HudTemplate.h"

namespace content {

/// Builds the overlay under `root`, its count-down inactive until the race starts counting.
void BuildRaceOverlay(engine::GameObject& root, GameplayUi& ui);

}  // namespace content
