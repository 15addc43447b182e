#pragma once
// The shop panel and the card-game screen. Their contents come with the shop and the card game;
// until then each says so plainly and leads back where the player came from.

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
