/*
 * Makes its body kinematic on waking, then compares the bike's x with releaseX each physics step;
 * without a bike it keeps waiting, and after the release it disables itself.
 */
#include "level_objects/ReleaseWhenPassed.h"

#include "bike/Bike_Body_script.h"
#include "core/GameObject.h"
#include "physics/Rigidbody2D.h"

void ReleaseWhenPassed::Awake() {
    if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetIsKinematic(true);
}

void ReleaseWhenPassed::FixedUpdate() {
    const Bike_Body_script* bike = Bike_Body_script::instance.ptr();
    if (!bike || !bike->bikeTransform || bike->bikeTransform->transform().position().x < releaseX) return;
    if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetIsKinematic(false);
    SetEnabled(false);
}
