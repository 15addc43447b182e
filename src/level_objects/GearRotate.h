#pragma once
// A turning gear: its body turns at a steady rate each physics step, while its animator (if it has
// one) is enabled, so a zone that starts the animator starts the gear.

#include "core/Component.h"

class GearRotate final : public engine::Behaviour {
public:
    /// Degrees per second, clockwise as a wheel rolling forwards.
    static constexpr float kDegreesPerSecond = -90.0f;

    void FixedUpdate() override;
    /// Whether the gear turns now.
    bool Turning() const;
};
