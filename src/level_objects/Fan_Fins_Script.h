#pragma once
// A scrolling texture, such as fan blades or a water surface: its material's offset moves by
// (xVelocity, yVelocity) × 0.25 each second.

#include "core/Component.h"
#include "core/Material.h"
#include "core/Math.h"

class Fan_Fins_Script final : public engine::Behaviour {
public:
    /// Share of the velocity the texture moves per second.
    static constexpr float kScrollShare = 0.25f;

    void Update() override;

    engine::MaterialRef material;
    /// The velocity last applied.
    engine::Vector2 offset;
    float xVelocity = 0.0f;
    float yVelocity = 0.0f;
};
