#pragma once
// The home scene's pop-ups over a dimmed backdrop: the acknowledgement (the game's message box),
// quit, more games and the card-game invitation, clear of the medium rectangle that shows with quit.

class MainManager;

namespace engine {
class GameObject;
}

namespace content {

/// Builds the pop-ups under `root` (hidden) and the PopUpHandler that opens them.
void BuildPopUps(engine::GameObject& root, MainManager& manager);

}  // namespace content
