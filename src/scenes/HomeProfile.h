#pragma once
// The profile panel: the player's name, with a field to change it and a button that stores it, and
// the ten faces to choose from.

class MainManager;

namespace engine {
class GameObject;
}

namespace content {

/// Builds the profile panel under `root` (hidden) and fills `manager`'s references to it,
/// `faceSprites` included.
void BuildProfilePanel(engine::GameObject& root, MainManager& manager);

}  // namespace content
