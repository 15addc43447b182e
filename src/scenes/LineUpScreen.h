#pragma once
// The versus screen before a PvP race and a line-up race (MultiplayerSeletionScreen), laid out for
// 1280×720 canvas units: the player's panel on the left (face, name, bike, rider), "VS" between, and
// on the right either the PvP rival (face, name, flag and the shuffling rival bikes) or the five
// line-up slots. A bright band sweeps across the backdrop while a draw runs. The top and bottom
// centre stay clear for the small banner of either scene.

#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

class MultiplayerSeletionScreen;

namespace content {

/// Builds the screen on `layer` (a canvas object that stays active while its canvas is switched on
/// and off) with its component wired to every part. `rivalLooks` are the opponent looks of the PvP
/// opponents in "OpponentNumber" order (19).
MultiplayerSeletionScreen& BuildLineUpScreen(engine::GameObject& layer, const std::vector<int>& rivalLooks);

/// The looks of the race opponents of the opponent catalogue, in "OpponentNumber" order.
std::vector<int> RivalLooks();

}  // namespace content
