#pragma once
// A flimsy box: the player's bike touching it makes its box collider stop being solid.

#include "core/Component.h"

namespace engine {
struct Collision2D;
}

class DisableCollider final : public engine::Behaviour {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
