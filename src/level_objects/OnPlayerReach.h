#pragma once
// The level data's binding of a prop's one-shot operation to the player: the first time the player's
// bike enters the object's trigger, `action` runs.

#include <functional>

#include "core/Component.h"

namespace engine {
class Collider2D;
}

class OnPlayerReach final : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    std::function<void()> action;
    /// The action has run.
    bool fired = false;
};
