/*
 * Puts the chosen skin on the first set of parts through Apply, then repeats the six paired parts
 * on the second limbs.
 */
#include "bike/BikeRagdollChanger.h"

#include "bike/BikePartChanger.h"

void BikeRagdollChanger::Start() {
    UpdateSkin();
}

void BikeRagdollChanger::UpdateSkin() {
    const BikeCharSO& skin = SelectedLook().bikerSkin;
    Apply(skin);
    Wear(shoulder2, skin.shoulder);
    Wear(arm2, skin.arm);
    Wear(hand2, skin.hand);
    Wear(thigh2, skin.thigh);
    Wear(leg2, skin.leg);
    Wear(foot2, skin.foot);
}
