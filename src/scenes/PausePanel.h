#pragma once
// The pause menu over the race (resume, restart, levels, home, the coins offer), with the
// confirmation it asks before leaving for home.

#include "scenes/HudTemplate.h"

class GamePlay;
class LevelManager;

namespace content {

/// Builds the pause menu under `root`, switched off until the HUD's pause button shows it, and points
/// the pause fields of `ui` at it.
void BuildPausePanel(engine::GameObject& root, GameplayUi& ui, const engine::Ref<GamePlay>& hud,
                     const engine::Ref<LevelManager>& board);

}  // namespace content
