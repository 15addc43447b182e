#pragma once
// The card game's screen over the home panels: the level track with the rider and the five level
// markers, the four cards, the tray of what is won so far, and the pop-up with the bomb / leave
// question and the collection panel. Played with a pointer or with keys: the cards and the leave
// button form the screen's menu (Esc leaves), each pop-up panel its own.

class MainManager;

namespace engine {
class GameObject;
}

namespace content {

/// Builds the card-game screen (inactive) with its `RTF`, and fills `manager.rushToFortune`.
void BuildCardGameScreen(engine::GameObject& root, MainManager& manager);

}  // namespace content
