#pragma once
// The shop panel (Shop: coin offers, gem offers, chests, more games under their tabs).

class MainManager;

namespace engine {
class GameObject;
}

namespace content {

/// Builds the shop panel (hidden) and fills `manager.shopPanel`.
void BuildShopPanel(engine::GameObject& root, MainManager& manager);

}  // namespace content
