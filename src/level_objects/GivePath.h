#pragma once
// Opens a path: the player's bike entering plays the animator state "openPath" on `anim` (a hidden
// path terrain that appears and is built as ground when the state ends).

#include <string_view>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class Animator;
class Collider2D;
class Rigidbody2D;
}  // namespace engine

class GivePath final : public engine::Behaviour {
public:
    static constexpr std::string_view kOpenPathState = "openPath";

    void OnTriggerEnter2D(engine::Collider2D& other) override;

    engine::Ref<engine::Animator> anim;
    // Declared, with no behaviour.
    engine::Ref<engine::Rigidbody2D> rb;
};
