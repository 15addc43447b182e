#pragma once
// The loading cover: a spinner and a "LOADING ..." caption over everything while a scene loads.

#include "scenes/HudTemplate.h"

namespace content {

/// Builds the cover under `root`; it starts up.
void BuildLoadingPanel(engine::GameObject& root, GameplayUi& ui);

}  // namespace content
