#pragma once
// The revive offer after a crash: ride on from the last checkpoint for a video, or give up.

#include "scenes/HudTemplate.h"

namespace content {

/// Builds the offer under `root` with its RevivePanel: the canvas object stays active with its
/// canvas off, so the panel's give-up routine runs while it is hidden.
void BuildReviveScreen(engine::GameObject& root, GameplayUi& ui);

}  // namespace content
