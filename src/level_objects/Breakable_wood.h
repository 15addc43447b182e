#pragma once
// A plank bridge or fence that falls apart when the bike runs into it. Its children are the pieces,
// each with a rigid body (kinematic until broken) and a box collider; its own box collider is the
// trigger that reacts to the first thing that enters, and only the bike ("Player") breaks it.

#include <string_view>

#include "core/Component.h"

namespace engine {
class Collider2D;
}  // namespace engine

class Breakable_wood final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kCollider_off = "collider_off";

    /// Scaled seconds after the break before the last piece stops colliding with the bike.
    static constexpr float kColliderOffDelay = 1.9f;

    /// Delayed call: disables the box collider of child `noofChild`.
    void collider_off();

    /// Registers collider_off.
    void Awake() override;
    /// Disables the trigger; for "Player" plays "Wood1" and drops every piece (a piece without a
    /// rigid body is logged and stays).
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// The child last worked on: after a break, the last piece.
    int noofChild = 0;
};
