/*
 * Dresses a figure by writing sprite names onto its part renderers; UpdateSkin passes the
 * component's own skin through Apply to WearSkin.
 */
#include "bike/BikeCharChanger.h"

void Wear(const SkinRenderer& renderer, const std::string& sprite) {
    if (renderer) renderer->sprite.name = sprite;
}

// The eight renderers share one type, so a swapped pair still compiles and puts sprites on the
// wrong parts.
void WearSkin(const BikeCharSO& skin, const SkinRenderer& chest, const SkinRenderer& head,
              const SkinRenderer& shoulder, const SkinRenderer& arm, const SkinRenderer& hand,
              const SkinRenderer& thigh, const SkinRenderer& leg, const SkinRenderer& foot) {
    Wear(chest, skin.chest);
    Wear(head, skin.head);
    Wear(shoulder, skin.shoulder);
    Wear(arm, skin.arm);
    Wear(hand, skin.hand);
    Wear(thigh, skin.thigh);
    Wear(leg, skin.leg);
    Wear(foot, skin.foot);
}

void BikeCharChanger::UpdateSkin() {
    Apply(bikerSkin);
}

void BikeCharChanger::Apply(const BikeCharSO& skin) {
    WearSkin(skin, chest, head, shoulder, arm, hand, thigh, leg, foot);
}
