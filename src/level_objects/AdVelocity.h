#pragma once
// A prop moved by the flags the player's bike body sets in its push zones ("addforce", "addforcearrow",
// "movetrans", "moveup"), checked every physics step: flung off, slid along its own x, raised. Each
// step that sees a flag schedules that flag's clear again; the first scheduled ends it, so a push lasts
// its time from the step that first saw it. A prop with `AfterEffect` rises by itself and is gone
// 3 s later. A "freezeRigid" object entering its trigger stops the slides.
//
// Delayed calls by name (scaled time): "undoBool" (clears `adforcebool`), "undoBool2" (destroys the
// object), "undoBool3" (clears `moveup`). They end with the component.

#include <string_view>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

class AdVelocity final : public engine::Behaviour {
public:
    static constexpr std::string_view kUndoBool = "undoBool";
    static constexpr std::string_view kUndoBool2 = "undoBool2";
    static constexpr std::string_view kUndoBool3 = "undoBool3";

    /// What each flag does (units/s) and how long until its delayed call (scaled seconds).
    static constexpr engine::Vector2 kFlingVelocity{50.0f, -50.0f};
    static constexpr float kArrowSpeed = 120.0f;
    static constexpr float kSlideSpeed = 12.0f;
    static constexpr float kRiseSpeed = 30.0f;
    static constexpr float kUndoSeconds = 3.0f;
    static constexpr float kMoveUpSeconds = 0.63f;

    void FixedUpdate() override;
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnDestroy() override;

    /// Its own body, taken when it wakes.
    engine::Ref<engine::Rigidbody2D> rb;
    /// It rises by itself and is destroyed 3 s later; with `downObj` it also sinks as fast (stays put).
    bool AfterEffect = false;
    bool downObj = false;
};
