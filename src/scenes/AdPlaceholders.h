#pragma once
// The banners' backdrops: where the ad network draws the small banner and the medium rectangle.

#include "scenes/HudTemplate.h"

namespace content {

/// Builds both backdrops under `root`, hidden until a banner shows.
void BuildAdPlaceholders(engine::GameObject& root, GameplayUi& ui);

}  // namespace content
