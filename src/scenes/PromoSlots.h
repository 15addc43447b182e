#pragma once
// The game's own promotions on its screens: the persistent object that fetches them (built once, with
// the first home scene) and the slots that show them, framed as the game's panels and kept clear of
// the banners.

#include "ads/UTM_Class.h"
#include "scenes/UiKit.h"

class MainManager;

namespace engine {
class GameObject;
}

namespace content {

/// The cross-promotion object (fetch, lists and the hidden full-screen promotion), a root that
/// survives scene loads, unless one lives already.
void BuildPromotions();

/// A framed slot at `place` under `parent` showing `type` promotions meant for `screen`; a tap
/// with nothing to show opens the maker's developer page. Returns the slot's frame.
engine::GameObject& PromotionSlot(engine::GameObject& parent, const ui::Place& place, UTM::UTM_Type type,
                                  UTM::Screen_Name screen);

/// The main menu's icon slot, in the left column under its buttons.
void MainMenuPromotion(engine::GameObject& parent, MainManager& manager);
/// A result screen's native slot, bottom right, under the medium rectangle's area.
void ResultScreenPromotion(engine::GameObject& layer, UTM::Screen_Name screen);

}  // namespace content
