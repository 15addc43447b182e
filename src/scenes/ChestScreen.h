#pragma once
// The chest screen (ChestRewards): the chest rises, opens, and hands out its cards one tap at a
// time over a dimmed scene. The home scene and every gameplay scene build one, over their panels.

namespace engine {
class GameObject;
}
class ChestRewards;

namespace content {

/// Builds the chest screen (hidden) as a root canvas under `root`, drawn at `order`.
ChestRewards& BuildChestScreen(engine::GameObject& root, int order);

}  // namespace content
