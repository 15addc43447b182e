#pragma once
// Shows the player's bike (MainManager::BikeSelect) in an image, following the choice as the
// garage changes it.

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class Image;
}

class SelectedBikeImage final : public engine::Behaviour {
public:
    void OnEnable() override;
    void Update() override;

    engine::Ref<engine::Image> image;

private:
    void Show();
};
