/*
 * Asks the referenced animator for one fixed state at each player entry, keeping no memory of
 * earlier ones.
 */
#include "level_objects/GivePath.h"

#include "animation/Animator.h"
#include "physics/Collider2D.h"
#include "state/Tags.h"

void GivePath::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(Tags::Player)) return;
    if (engine::Animator* animator = anim.get()) animator->Play(kOpenPathState);
}
