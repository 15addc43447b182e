#pragma once
// The shop panel. Its contents come with the shop; until then it says so plainly and leads back
// where the player came from.

class MainManager;

namespace engine {
class GameObject;
}

namespace content {

/// Builds the shop panel (hidden) and fills `manager.shopPanel`.
void BuildShopPanel(engine::GameObject& root, MainManager& manager);

}  // namespace content
