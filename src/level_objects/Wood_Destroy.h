#pragma once
// A trigger along a plank bridge: every plank ("wood_dim") that enters it starts its breaking
// animation.

#include "core/Component.h"

namespace engine {
class Collider2D;
}  // namespace engine

class Wood_Destroy final : public engine::Behaviour {
public:
    /// A "wood_dim" collider: the animator on its object is switched on.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
