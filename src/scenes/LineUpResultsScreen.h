#pragma once
// The line-up race's results (LeaderBoardComplete): its count-up, its finishing cup, the chest
// bar, Levels / 2x coins / Next.

#include "scenes/ResultScreens.h"

namespace content {

/// Builds the results screen under `root`, switched off until the race controller shows it.
engine::Canvas& BuildLineUpResultsScreen(engine::GameObject& root);

}  // namespace content
