#pragma once
// The shop panel (Shop: coin offers, gem offers, chests, more games under their tabs) and the
// card-game screen.

class MainManager;

namespace engine {
class GameObject;
}

namespace content {

/// Builds the shop panel (hidden) and fills `manager.shopPanel`.
void BuildShopPanel(engine::GameObject& root, MainManager& manager);
/// Builds the card-game screen (inactive) and fills `manager.rushToFortune`.
void BuildCardGameScreen(engine::GameObject& root, MainManager& manager);

}  // namespace content
