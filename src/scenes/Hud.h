#pragma once
// The HUD canvas: the HUD group (pause button, clock, rank, level, progress, task panels, banners,
// read-outs) and both control layouts; the child indices the race code relies on are listed in
// HudTemplate.h.

#include "scenes/HudTemplate.h"

class GamePlay;
class LevelManager;

namespace content {

/// Builds the HUD canvas under `root`, hidden until the start routine shows it, and wires the HUD
/// controller `hud` and the notice board `board` to its parts.
void BuildHud(engine::GameObject& root, GamePlay& hud, LevelManager& board, GameplayUi& ui);

}  // namespace content
