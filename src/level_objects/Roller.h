#pragma once
// A heavy roller: its first landing on the ground booms and shakes the camera, and planks ("woods")
// it rolls into are knocked away.

#include "core/Component.h"
#include "core/Math.h"

namespace engine {
class Collider2D;
struct Collision2D;
}  // namespace engine

class Roller final : public engine::Behaviour {
public:
    /// Impulse (N·s, world axes) that knocks a plank away.
    static constexpr engine::Vector2 kPlankImpulse{5.0f, 0.0f};

    /// Disables the main camera's shake (bound by level data).
    void ShakeScript_off();

    /// Arms the first-landing shake.
    void Start() override;
    /// "Ground" (first time only): "ExplosionSoundGround" and a camera shake. "woods": that plank's box
    /// collider off, its animator on, its body dynamic and pushed by kPlankImpulse.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    /// "woodbreaker": "Wood1".
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// The next ground contact is the first landing.
    bool once = false;
};
