#pragma once
// Starts its parent's animation: a collider tagged `tagToCheck` entering enables the animator of the
// object this one hangs under.

#include <string>

#include "core/Component.h"
#include "state/Tags.h"

namespace engine {
class Collider2D;
}

class PlayAnimationOnCheckPoint final : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    std::string tagToCheck{Tags::Player};
};
