/*
 * Awake finds or creates the rigid body that AddOn later throws; if that body is gone by then,
 * AddOn does nothing.
 */
#include "level_objects/AddForce.h"

#include "core/GameObject.h"
#include "physics/Rigidbody2D.h"

void AddForce::Awake() {
    Instance = this;
    auto* body = GetComponent<engine::Rigidbody2D>();
    rb2D = body ? body : &gameObject().AddComponent<engine::Rigidbody2D>();
}

void AddForce::AddOn() {
    engine::Rigidbody2D* body = rb2D.get();
    if (!body) return;
    body->AddForce({VecX, VecY}, engine::ForceMode2D::Impulse);
    body->AddTorque(Torquethrust, engine::ForceMode2D::Impulse);
}
