#pragma once
// Dresses a rider figure in a skin: each of its part renderers shows that part's sprite.

#include "core/Component.h"
#include "core/Object.h"
#include "core/SpriteRenderer.h"
#include "state/BikeCharSO.h"

/// A rider figure with its own fixed skin, applied when the scene asks for it.
class BikeCharChanger : public engine::Behaviour {
public:
    /// The eight parts from `bikerSkin`.
    virtual void UpdateSkin();

    BikeCharSO bikerSkin;
    engine::Ref<engine::SpriteRenderer> chest, head, shoulder, arm, hand, thigh, leg, foot;

protected:
    /// The eight parts from `skin`.
    void Apply(const BikeCharSO& skin);
};

using SkinRenderer = engine::Ref<engine::SpriteRenderer>;

/// Shows `sprite` on `renderer` when there is one.
void Wear(const SkinRenderer& renderer, const std::string& sprite);
/// Each of the eight parts of `skin` on its renderer; a renderer not set is skipped.
void WearSkin(const BikeCharSO& skin, const SkinRenderer& chest, const SkinRenderer& head,
              const SkinRenderer& shoulder, const SkinRenderer& arm, const SkinRenderer& hand,
              const SkinRenderer& thigh, const SkinRenderer& leg, const SkinRenderer& foot);
