#pragma once
// The level-complete screen (LevelCompleteScript: the coin count-up, stars, the victory-chest bar,
// Levels / Restart / 2x coins / Next), and in its PvP form the race-result screen with the
// winner's and the loser's cups.

#include "scenes/ResultScreens.h"

namespace content {

/// Builds the level-complete screen under `root`, or with `pvp` the PvP race-result screen; switched
/// off until the race controller shows it.
engine::Canvas& BuildCompleteScreen(engine::GameObject& root, bool pvp);

}  // namespace content
