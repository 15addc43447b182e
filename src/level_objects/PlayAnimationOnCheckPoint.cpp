/*
 * Turns on the parent object's animator when a collider with the chosen tag enters; without a
 * parent or animator it does nothing.
 */
#include "level_objects/PlayAnimationOnCheckPoint.h"

#include "animation/Animator.h"
#include "core/GameObject.h"
#include "physics/Collider2D.h"

void PlayAnimationOnCheckPoint::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(tagToCheck)) return;
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    if (auto* animator = parent->gameObject().GetComponent<engine::Animator>()) animator->SetEnabled(true);
}
