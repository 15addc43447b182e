#pragma once
// The settings panel: the music, sound and control switches, the free-coins video and the links,
// all left of the medium rectangle that shows with it.

class MainManager;

namespace engine {
class GameObject;
}

namespace content {

/// Builds the settings panel under `root` (hidden) and fills `manager`'s references to it.
void BuildSettingsPanel(engine::GameObject& root, MainManager& manager);

}  // namespace content
