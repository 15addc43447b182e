/*
 * Passes the player's entry on to the referenced tween; an empty reference makes it do nothing.
 */
#include "level_objects/TweenAnimations.h"

#include "animation/TweenAnimation.h"
#include "physics/Collider2D.h"
#include "state/Tags.h"

void TweenAnimations::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(Tags::Player)) return;
    if (engine::TweenAnimation* tween = tweenRefrences.get()) tween->Play();
}
