#pragma once
// The level-failed screen (LevelFailScript): Restart / Skip level (rewarded video) / Levels / Home.

#include "scenes/ResultScreens.h"

namespace content {

/// Builds the screen under `root`, switched off until the race controller shows it.
engine::Canvas& BuildFailScreen(engine::GameObject& root);

}  // namespace content
