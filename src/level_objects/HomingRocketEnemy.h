#pragma once
// An opponent's homing rocket. Activating a pooled copy launches it; every physics step it turns
// towards the camera rig's `ClosestPlayer` (or, with none, the rig's `MissilePoint`) and swings its
// velocity towards 90 units/s along its nose. It stops at the first player collider it touches,
// showing a blast there, or after 5 s, when it also clears `ClosestPlayer`.
//
// Delayed call by name (scaled time): "Disable", cancelled when the rocket is deactivated.
// "DisableBomb" is bound by scene data.

#include <string_view>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Statics.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
struct Collision2D;
}  // namespace engine

class HomingRocketEnemy final : public engine::Behaviour {
public:
    // Delayed calls by name.
    static constexpr std::string_view kDisable = "Disable";
    static constexpr std::string_view kDisableBomb = "DisableBomb";

    /// Scaled seconds of flight.
    static constexpr float kLifetimeSeconds = 5.0f;
    /// Cruise speed (units/s) and how fast the velocity swings to it (share per second of step).
    static constexpr float kSpeed = 90.0f;
    static constexpr float kSwingRate = 50.0f;

    /// End of the flight: `ClosestPlayer` cleared, the rocket back in the pool.
    void Disable();
    /// Hides the blast it showed last.
    void DisableBomb();

    /// Registers the delayed calls.
    void Awake() override;
    /// `instance` := this; takes the rigid body.
    void Start() override;
    /// Launch: Disable scheduled.
    void OnEnable() override;
    /// Cancels the pending Disable.
    void OnDisable() override;
    /// Steering.
    void FixedUpdate() override;
    /// A "Player" collider, solid or sensor: the rocket is freed and a blast shown where it was.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    /// The last rocket that started.
    static inline engine::Static<engine::Ref<HomingRocketEnemy>> instance;

    /// The blast it showed last.
    engine::Ref<engine::GameObject> obj;
    /// Its own body.
    engine::Ref<engine::Rigidbody2D> rb;
    /// Unit direction to the target, as last computed.
    engine::Vector2 direction;
    /// Turn gain (degrees/s per unit of sine of the angle to the target); scene data.
    float rotateSpeed = 0.0f;

private:
    /// Hit the player: freed, blast shown at the rocket.
    void Explode();
};
