#pragma once
// The player's homing rocket. Activating a pooled copy launches it: for 0.13 s it flies straight at
// 50 units/s while turning gently (gain 180), then it homes on the camera rig's `closest` opponent,
// easing to 105 units/s and turning hard (gain 720). It is steered once per frame by setting its
// body's angular velocity and velocity. It stops at the first opponent body it touches (the damage is
// the opponent's business) or after 3.5 s; either way the shared target is cleared, so the next
// rocket picks the nearest opponent afresh. With no opponent to chase it keeps the last direction it
// computed (a fresh launch flies straight ahead).
//
// Delayed calls by name (scaled time): "ChangeBool", "Disable"; routine "MissileFollow". Deactivating
// the rocket cancels them.

#include <string_view>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
struct Collision2D;
}  // namespace engine

class HomingRocket final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kMissileFollow = "MissileFollow";
    static constexpr std::string_view kChangeBool = "ChangeBool";
    static constexpr std::string_view kDisable = "Disable";

    /// Scaled seconds from launch: end of the launch phase, end of the flight; the steering's first
    /// tick comes kSteerDelay after launch.
    static constexpr float kLaunchSeconds = 0.13f;
    static constexpr float kLifetimeSeconds = 3.5f;
    static constexpr float kSteerDelay = 0.05f;
    /// Speeds (units/s) of the launch phase and of the homing, and how fast the homing eases to its
    /// speed (share of the gap closed per second, capped at all of it in one frame).
    static constexpr float kLaunchSpeed = 50.0f;
    static constexpr float kHomingSpeed = 105.0f;
    static constexpr float kSpeedEaseRate = 40.0f;
    /// Turn gains (degrees/s per unit of sine of the angle to the target): launch and homing.
    static constexpr float kLaunchTurnGain = 180.0f;
    static constexpr float kHomingTurnGain = 720.0f;

    /// End of the launch phase: `_finalMotion` off, homing turn gain.
    void ChangeBool();
    /// End of the flight: steering stopped, the shared target cleared, the rocket back in the pool.
    void Disable();

    void Awake() override;
    /// Takes the rigid body.
    void Start() override;
    /// Launch: flags set, MissileFollow started, ChangeBool and Disable scheduled.
    void OnEnable() override;
    /// Cancels the pending ChangeBool and Disable.
    void OnDisable() override;
    /// An opponent body ("TrafficOppoBody"), solid or sensor, ends the flight.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    /// Its own body.
    engine::Ref<engine::Rigidbody2D> rb;
    /// Unit direction to the target, as last computed.
    engine::Vector2 _direction;
    /// Turn gain in force (kLaunchTurnGain, then kHomingTurnGain).
    float rotateSpeed = kLaunchTurnGain;
    /// The first steering tick is still to come; the launch phase is on; the steering runs.
    bool _initialMotion = true;
    bool _finalMotion = true;
    bool _findingPlayer = false;
    // Declared, with no behaviour.
    float speed = 0.0f;

private:
    engine::Routine MissileFollow();
    /// One frame of steering.
    void Steer();
};
