/*
 * Switches on the animator of each entering plank; other tags, and planks without an animator, are
 * ignored.
 */
#include "level_objects/Wood_Destroy.h"

#include "animation/Animator.h"
#include "physics/Collider2D.h"
#include "state/Tags.h"

void Wood_Destroy::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(Tags::wood_dim)) return;
    if (auto* animator = other.gameObject().GetComponent<engine::Animator>()) animator->SetEnabled(true);
}
