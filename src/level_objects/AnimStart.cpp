/*
 * A trigger zone that reacts to the player alone and only switches the animator on, so entering
 * again changes nothing.
 */
#include "level_objects/AnimStart.h"

#include "animation/Animator.h"
#include "core/GameObject.h"
#include "physics/Collider2D.h"
#include "state/Tags.h"

void AnimStart::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(Tags::Player) || !AnimObj) return;
    if (auto* animator = AnimObj->GetComponent<engine::Animator>()) animator->SetEnabled(true);
}
