#pragma once
// The rider on the player bike, and the crash: a contact of the rider's head or body with the ground,
// water or an obstacle (or an opponent's attack) turns the live bike into a wreck — the wheels fly
// off, a ragdoll of the rider is thrown, the bike goes — and asks the race manager for the verdict
// 4 s later. In the line-up race a crash only hides the bike for 1 s and puts it back upright, 3 units
// higher. Registered in `instance` before its first frame.
//
// A crash is decided by contact and tags alone. The blast effect comes from the blast pool; with no
// blast free the crash goes on without one and still reaches the verdict (or the respawn).

#include <string_view>

#include "core/Component.h"
#include "core/Runtime.h"
#include "core/Statics.h"

namespace engine {
class Rigidbody2D;
}  // namespace engine

class Rider final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kDoRespawnPlayer = "DoRespawnPlayer";

    /// Scaled seconds the wreck (wheels and ragdoll) stays in the level.
    static constexpr float kWreckSeconds = 4.0f;
    /// Line-up race: scaled seconds hidden, and how far up the bike comes back (units).
    static constexpr float kRespawnDelay = 1.0f;
    static constexpr float kRespawnLift = 3.0f;
    /// Wreck wheels: mass (kg) and linear drag (contact crash; attack crash drag 5).
    static constexpr float kWreckWheelMass = 5.0f;
    static constexpr float kWreckWheelDrag = 1.0f;
    static constexpr float kAttackWheelDrag = 5.0f;
    /// Ragdoll throw: impulse = this × RiderPoint's velocity (N·s per unit/s).
    static constexpr float kThrowFactor = 5.0f;
    /// The ragdoll template's child with the chest rigid body.
    static constexpr int kRagdollChestChild = 4;

    /// Crash by contact (ground, water, obstacle): only while the race runs, once per player object.
    void failOnCollision();
    /// Crash by an opponent's attack: only while the race runs; the verdict treats it as the last
    /// crash (LivesLeft := 1).
    void FailFromAttack();
    /// Common end of both crashes: the wreck removed later, the verdict asked for, the bike gone.
    void Failed();
    /// Destroys both wheels and the ragdoll kWreckSeconds later.
    void RemoveDeadBody();
    /// Line-up race: the hidden bike comes back upright, kRespawnLift higher, driving again.
    void DoRespawnPlayer();

    void Awake() override;
    void Start() override;
    /// The rider's trigger touching "Ground", "playerCollide" or "Water".
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// The live rider.
    static inline engine::Static<engine::Ref<Rider>> instance;
    /// Set by a crash; cleared when the player bike is loaded again.
    static inline engine::Static<bool> isPlayerDead{false};

    /// The rider's ragdoll; child kRagdollChestChild carries the chest rigid body.
    engine::Template ragdoll;
    /// Where the ragdoll is spawned; the velocity of its rigid body (or the body it is part of) is the
    /// throw velocity.
    engine::Ref<engine::GameObject> RiderPoint;
    /// The bike's wheels, detached on a crash, and their bodies (looked up before the first frame).
    engine::Ref<engine::GameObject> fr_Wheel;
    engine::Ref<engine::GameObject> rr_Wheel;
    engine::Ref<engine::Rigidbody2D> fr_WheelRB2D;
    engine::Ref<engine::Rigidbody2D> rr_WheelRB2D;
    /// Chest of the spawned ragdoll, and the ragdoll itself.
    engine::Ref<engine::Rigidbody2D> _ragdollChest;
    engine::Ref<engine::GameObject> deadBody;
    /// The blast effect taken from the pool.
    engine::Ref<engine::GameObject> obj;
    /// Template value: while true, obstacles touching the bike's parts do not crash the rider, and the
    /// missile hint stays off.
    bool isHeadFail = false;
    /// The contact crash has run (once per player object).
    bool OneTimeFail = false;

private:
    /// Wreck shared by both crashes: the wheels off with `wheelDrag`, a blast, the ragdoll thrown,
    /// the sounds. `followChest` turns the camera to the ragdoll's chest.
    void Wreck(float wheelDrag, bool followChest);
    /// A blast from the pool at the rider, kept in `obj`.
    void ShowBlast();
    void DetachWheel(engine::GameObject* wheel, engine::Rigidbody2D* body, float drag);
};
