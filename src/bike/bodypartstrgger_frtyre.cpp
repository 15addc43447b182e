/*
 * Turns the front tyre's collisions into a grounded flag on the bike controller and, for
 * obstacles, into a rider crash. A new contact is tested for an obstacle first and for the ground
 * tags after that. A missing rider or controller skips only its own step.
 */
#include "bike/bodypartstrgger_frtyre.h"

#include "bike/Bike_Body_script.h"
#include "bike/Bike_Controller.h"
#include "bike/Rider.h"
#include "core/GameObject.h"
#include "physics/Collider2D.h"
#include "state/Tags.h"

namespace {
bool TyreTouches(const engine::Collision2D& collision, std::string_view tag) {
    // A contact that carries no game object matches no tag.
    return collision.gameObject && collision.gameObject->CompareTag(tag);
}

/// An obstacle touching a part of the bike crashes the rider (unless the template's isHeadFail).
void TyreCrashOnObstacle(const engine::Collision2D& collision) {
    if (TyreTouches(collision, Tags::playerCollide) && Rider::instance && !Rider::instance->isHeadFail)
        Rider::instance->failOnCollision();
}
}  // namespace

void bodypartstrgger_frtyre::Awake() {
    instance = engine::Ref<bodypartstrgger_frtyre>(this);
}

void bodypartstrgger_frtyre::OnCollisionEnter2D(const engine::Collision2D& collision) {
    TyreCrashOnObstacle(collision);
    if (!TyreTouches(collision, Tags::Ground) && !TyreTouches(collision, Tags::GroundProp)) return;
    // The flag is static, so it is cleared even when no controller is registered.
    Bike_Body_script::isBoost = false;
    if (Bike_Controller::instance) Bike_Controller::instance->isgrounded_fr = true;
}

void bodypartstrgger_frtyre::OnCollisionExit2D(const engine::Collision2D& collision) {
    if (TyreTouches(collision, Tags::Ground) && Bike_Controller::instance)
        Bike_Controller::instance->isgrounded_fr = false;
}
