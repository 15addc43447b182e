#pragma once
// A loose object that throws itself when level data calls AddOn: an impulse (VecX, VecY) and an
// impulse torque. It gives its object the rigid body it throws when created.

#include "core/Component.h"
#include "core/Object.h"
#include "core/Statics.h"

namespace engine {
class Rigidbody2D;
}

class AddForce final : public engine::Behaviour {
public:
    /// Impulse (VecX, VecY) and impulse torque Torquethrust on its body.
    void AddOn();

    /// Registers itself and adds its body (or takes the one there).
    void Awake() override;

    /// The last one created.
    static inline engine::Static<engine::Ref<AddForce>> Instance;
    engine::Ref<engine::Rigidbody2D> rb2D;
    /// Impulse torque (N·m·s) and impulse (N·s).
    float Torquethrust = -1000.0f;
    float VecX = 0.0f;
    float VecY = 0.0f;
    // Declared, with no behaviour.
    float thrust = 1000.0f;
};
