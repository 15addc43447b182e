#pragma once
// The home's mode screens: the garage, the mode list, the sub-mode list, the level grid, the events
// list and its levels, and the line-up panel, each a canvas pair (or a single canvas) hidden until
// MainManager opens it.

class MainManager;

namespace engine {
class GameObject;
}

namespace content {

/// Builds the mode screens under `root`, fills `manager`'s references to them and adds the
/// components that run them (level grid, mode and sub-mode lists, events).
void BuildModeScreens(engine::GameObject& root, MainManager& manager);

}  // namespace content
