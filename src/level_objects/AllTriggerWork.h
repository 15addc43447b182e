#pragma once
// The multi-purpose trigger zone. What the player's bike entering it does is level data (flags, run
// in this order): ride on a platform while inside (once), point the camera at the zone's target or
// back at the bike, start a vehicle's wheel motors, play a platform's tween, push the zone's own
// body, carry a platform out and back three times, hide the target, blow it up. Whatever the flags,
// objects with certain tags entering it stop the push, reverse the target's hinge or stop the
// vehicle. The bike enters with its first part and leaves with its last (PlayerPresence).
//
// Delayed calls by name (scaled time): "PushForce" (repeating). Routines: "PlatformMotion"; each
// entry starts another, and all move the same platform. Both end with the component.

#include <string_view>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "level_objects/PlayerPresence.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class Transform;
}  // namespace engine

class AllTriggerWork final : public engine::Behaviour {
public:
    static constexpr std::string_view kPushForce = "PushForce";
    static constexpr std::string_view kPlatformMotion = "PlatformMotion";

    /// PushForce's first call and rate (scaled seconds).
    static constexpr float kPushDelay = 0.01f;
    static constexpr float kPushRate = 0.05f;
    /// PlatformMotion: trips out and back, speed (units/s), how near an end counts as there
    /// (units, along x), and the pause at each end (scaled seconds).
    static constexpr int kPlatformTrips = 3;
    static constexpr float kPlatformSpeed = 4.0f;
    static constexpr float kPlatformArrival = 0.2f;
    static constexpr float kPlatformPause = 0.05f;
    /// AddOn's impulse torque (N·m·s).
    static constexpr float kAddOnTorque = -1000.0f;
    /// The hinge motor's torque once reversed (N·m).
    static constexpr float kRevertTorque = 10000.0f;

    /// A blast at `objectToDisable`, with its sound; none free in the pool: nothing.
    void Explode();
    /// While `blastHappenes`: throws its own body (impulse `forceAmount`, torque kAddOnTorque), hides
    /// `bomb` and shows a blast at itself, once. An empty pool still throws it.
    void AddOn();
    /// One push of `forceAmount` in the body's own axes while `addForce`.
    void PushForce();
    /// Carries `animationHolder` to `EndPosition` and back to `startPosition`, kPlatformTrips times.
    engine::Routine PlatformMotion();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    /// The platform that carries the player while `setParent`.
    engine::Ref<engine::GameObject> newParent;
    /// What `playAnimation` tweens and `doPlatformMotion` moves.
    engine::Ref<engine::GameObject> animationHolder;
    /// The zone's target: hidden, exploded, followed by the camera, or the vehicle / hinge driven.
    engine::Ref<engine::GameObject> objectToDisable;
    /// The mine sprite AddOn hides.
    engine::Ref<engine::GameObject> bomb;
    /// AddOn's impulse (N·s); PushForce's force in the body's axes (N).
    engine::Vector2 forceAmount;
    /// The two ends of PlatformMotion.
    engine::Ref<engine::GameObject> startPosition;
    engine::Ref<engine::GameObject> EndPosition;

    bool setParent = false;
    bool blastHappenes = false;
    bool doChangeCamera = false;
    bool doRevertCamera = false;
    bool doPlatformMotion = false;
    bool addForce = false;
    bool startVehical = false;
    bool playAnimation = false;
    bool disableObject = false;
    /// PlatformMotion is on its way back.
    bool reachedEndPoint = false;
    /// The zone's own body, taken before its first frame.
    engine::Ref<engine::Rigidbody2D> Object;
    /// The last blast shown.
    engine::Ref<engine::GameObject> obj;

private:
    void OnPlayerEnter();
    /// Switches the motors of the wheel joints on children 1 and 0 of `objectToDisable`.
    void SetVehicleMotors(bool on);
    void ReverseHinge();
    /// A blast placed at `at`; false when the pool has none.
    bool Blast(const engine::Transform& at);

    PlayerPresence player_;
};
