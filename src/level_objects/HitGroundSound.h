#pragma once
// A falling object that booms ("ExplosionSoundGround") the first time it touches the ground.

#include "core/Component.h"

namespace engine {
struct Collision2D;
}

class HitGroundSound final : public engine::Behaviour {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    /// It has boomed.
    bool OnceSound = false;
};
