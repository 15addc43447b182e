#pragma once
// Plays a tween: the player's bike entering plays the tween-animation component `tweenRefrences`.

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class Collider2D;
class TweenAnimation;
}  // namespace engine

class TweenAnimations final : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    engine::Ref<engine::TweenAnimation> tweenRefrences;
};
