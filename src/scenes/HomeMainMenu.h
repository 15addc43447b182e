#pragma once
// The main menu panel pair: the player's face and name, the balances, PLAY, the Sky High quick
// start, the events, the card game, the settings, a feature still to come, the victory chest, the
// first-run pointer, the player's bike and the quit button.

class MainManager;

namespace engine {
class GameObject;
}

namespace content {

/// Builds the main menu under `root` and fills `manager`'s references to it.
void BuildMainMenu(engine::GameObject& root, MainManager& manager);

}  // namespace content
