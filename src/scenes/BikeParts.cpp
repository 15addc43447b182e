/*
 * Adds the colliders and bodies that bikes are assembled from. Each function attaches its
 * components to the object it is given, or to a new child for a wheel, and returns them for
 * further set-up.
 */
#include "scenes/BikeParts.h"

#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/PolygonCollider2D.h"
#include "physics/Rigidbody2D.h"

namespace content {

namespace {
constexpr float kChassisFriction = 0.4f;
}

engine::PolygonCollider2D& AddChassis(engine::GameObject& body) {
    auto& chassis = body.AddComponent<engine::PolygonCollider2D>();
    // A convex outline, listed counter-clockwise. Its underside at -0.25 lies 0.3 above the shared
    // axle height of -0.55.
    chassis.SetPoints({{-1.25f, -0.25f}, {1.0f, -0.25f}, {1.3f, 0.3f}, {0.35f, 0.55f}, {-1.05f, 0.45f}});
    chassis.SetSharedMaterial({kChassisFriction, 0.0f});
    return chassis;
}

engine::BoxCollider2D& AddSensor(engine::GameObject& object, engine::Vector2 centre, engine::Vector2 size) {
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetDensity(0.0f);
    box.SetOffset(centre);
    box.SetSize(size);
    return box;
}

Wheel AddWheel(engine::GameObject& body, const char* name, engine::Vector2 axle, float mass, float radius,
               float friction) {
    engine::GameObject& wheel = Child(body, name, axle);
    auto& rb = wheel.AddComponent<engine::Rigidbody2D>();
    rb.SetMass(mass);
    auto& tyre = wheel.AddComponent<engine::CircleCollider2D>();
    tyre.SetRadius(radius);
    tyre.SetSharedMaterial({friction, 0.0f});
    // Plain pointers to the new child and its body, valid only while the wheel exists.
    return {&wheel, &rb};
}

}  // namespace content
