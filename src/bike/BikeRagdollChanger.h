#pragma once
// Dresses the thrown rider in the look the player chose in the garage, both limbs of each pair.

#include "bike/BikeCharChanger.h"

class BikeRagdollChanger final : public BikeCharChanger {
public:
    /// Applies the skin before the first frame.
    void Start() override;
    /// The chosen look's rider skin (SelectedLook()), each paired part on both limbs.
    void UpdateSkin() override;

    engine::Ref<engine::SpriteRenderer> shoulder2, arm2, hand2, thigh2, leg2, foot2;
};
