#pragma once
// Starts an animation: the player's bike entering enables the animator on `AnimObj`.

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class Collider2D;
}

class AnimStart final : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    engine::Ref<engine::GameObject> AnimObj;
};
