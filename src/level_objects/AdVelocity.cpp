/*
 * Moves the prop by polling flags on the one shared bike body rather than by events of its own.
 * Because the flags are shared, every active prop of this type reacts to them together, and a
 * clear made by one prop ends the push for the others too.
 */
#include "level_objects/AdVelocity.h"

#include "bike/Bike_Body_script.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Time.h"
#include "physics/Collider2D.h"
#include "physics/Rigidbody2D.h"
#include "state/Tags.h"

void AdVelocity::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
    // The delayed calls are looked up by name, so they are registered here before the first
    // physics step can schedule them.
    RegisterInvokable(kUndoBool, [] {
        if (Bike_Body_script* body = Bike_Body_script::instance.ptr()) body->adforcebool = false;
    });
    RegisterInvokable(kUndoBool2, [this] { engine::Destroy(gameObject()); });
    RegisterInvokable(kUndoBool3, [] {
        if (Bike_Body_script* body = Bike_Body_script::instance.ptr()) body->moveup = false;
    });
}

void AdVelocity::FixedUpdate() {
    Bike_Body_script* body = Bike_Body_script::instance.ptr();
    // Without a bike body nothing moves, not even a prop with AfterEffect.
    if (!body) return;
    const float step = engine::Time::fixedDeltaTime();
    engine::Transform& moved = transform();
    const engine::Vector3 right = moved.right();
    const engine::Vector3 up{0.0f, 1.0f, 0.0f};
    if (body->adforcebool) {
        // The velocity is replaced, not added to, on each step while the flag is set, so gravity
        // and contacts cannot build up against it.
        if (engine::Rigidbody2D* own = rb.get()) own->SetVelocity(kFlingVelocity);
        Invoke(kUndoBool, kUndoSeconds);
    }
    if (body->adforceArrowBool) {
        moved.Translate(right * (kArrowSpeed * step));
        // Its delayed call clears only `adforcebool`: an arrow slide runs until a "freezeRigid" stop.
        Invoke(kUndoBool, kUndoSeconds);
    }
    // Not exclusive with the arrow slide: with both flags set the speeds add to 120 + 12 = 132
    // units/s.
    if (body->movetransform) moved.Translate(right * (kSlideSpeed * step));
    if (AfterEffect) {
        moved.Translate(up * (kRiseSpeed * step));
        Invoke(kUndoBool2, kUndoSeconds);
        if (downObj) {
            moved.Translate(up * (-kRiseSpeed * step));
            Invoke(kUndoBool2, kUndoSeconds);
        }
    }
    if (body->moveup) {
        moved.Translate(up * (kRiseSpeed * step));
        // One lift covers about 30 * 0.63 = 18.9 units before the flag is cleared.
        Invoke(kUndoBool3, kMoveUpSeconds);
    }
}

void AdVelocity::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(Tags::freezeRigid)) return;
    if (Bike_Body_script* body = Bike_Body_script::instance.ptr()) {
        body->adforceArrowBool = false;
        body->movetransform = false;
    }
}

void AdVelocity::OnDestroy() {
    CancelInvoke(kUndoBool);
    CancelInvoke(kUndoBool2);
}
