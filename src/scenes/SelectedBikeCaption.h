#pragma once
// Keeps a caption on the name of the player's bike (MainManager::BikeSelect, from the bike
// catalogue) and, where there is one, another on the player's name, following a change on the next
// frame. The bike's picture is SelectedBikeImage's.

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class Text;
}

class SelectedBikeCaption final : public engine::Behaviour {
public:
    void Update() override;

    engine::Ref<engine::Text> bikeName;
    /// Empty: no player name shown.
    engine::Ref<engine::Text> playerName;
};
