#include "level_objects/GearRotate.h"

#include "animation/Animator.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "physics/Rigidbody2D.h"

bool GearRotate::Turning() const {
    const auto* animator = GetComponent<engine::Animator>();
    return !animator || animator->enabled();
}

void GearRotate::FixedUpdate() {
    if (!Turning()) return;
    const float turn = kDegreesPerSecond * engine::Time::fixedDeltaTime();
    // A kinematic body turned through the physics carries what rests on it; a bare object just turns.
    if (auto* body = GetComponent<engine::Rigidbody2D>()) {
        body->MoveRotation(body->rotation() + turn);
    } else {
        transform().SetEulerZ(transform().eulerZ() + turn);
    }
}
