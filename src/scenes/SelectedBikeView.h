#pragma once
// Keeps a picture and its captions on the selected bike (MainManager::BikeSelect, from the bike
// catalogue) and, where there is one, the player's name: the garage and the line-up panel show them
// before their own screens take over.

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class SelectedBikeView final : public engine::Behaviour {
public:
    /// Follows a change of bike or name on the next frame.
    void Update() override;

    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Text> bikeName;
    /// Empty: no name shown.
    engine::Ref<engine::Text> playerName;

private:
    int shownBike_ = -1;
};
