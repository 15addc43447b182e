#pragma once
// Scrolls one texture at a constant speed, for endless backgrounds: every frame the material's
// offset is (`_Speed` × seconds since start, 0).

#include "core/Component.h"
#include "core/Material.h"

class loopbg final : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

    /// Texture widths per second of scaled time.
    float _Speed = 0.0f;
    /// The material this object is drawn with. The scene gives it (the engine's renderers draw
    /// from shared materials, so there is no renderer component to take it from); Start keeps the
    /// one given.
    engine::MaterialRef _ScrollMaterial;
};
