/*
 * Throws its own body once, in Start: hard when the bike's accelration is above 150, gently at
 * exactly 150, below it or with no bike.
 */
#include "level_objects/adforce.h"

#include "bike/Bike_Controller.h"
#include "physics/Rigidbody2D.h"

void adforce::Start() {
    objects = GetComponent<engine::Rigidbody2D>();
    engine::Rigidbody2D* body = objects.get();
    if (!body) return;
    const Bike_Controller* bike = Bike_Controller::instance.ptr();
    const bool fast = bike && bike->accelration > kFastAcceleration;
    body->AddForce(fast ? kFastImpulse : kSlowImpulse, engine::ForceMode2D::Impulse);
    body->AddTorque(fast ? kFastTorque : kSlowTorque, engine::ForceMode2D::Impulse);
}
