#pragma once
// A piece thrown off as it is created (debris): harder when the player's bike is going fast.

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"

namespace engine {
class Rigidbody2D;
}

class adforce final : public engine::Behaviour {
public:
    /// The bike's acceleration above which the piece is thrown hard.
    static constexpr float kFastAcceleration = 150.0f;
    /// Impulses (N·s) and impulse torques (N·m·s) of a hard and a gentle throw.
    static constexpr engine::Vector2 kFastImpulse{25.0f, 7.0f};
    static constexpr float kFastTorque = 12.0f;
    static constexpr engine::Vector2 kSlowImpulse{5.0f, 5.0f};
    static constexpr float kSlowTorque = 5.0f;

    /// Throws its body.
    void Start() override;

    /// Its own body.
    engine::Ref<engine::Rigidbody2D> objects;
};
