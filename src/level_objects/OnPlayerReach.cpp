/*
 * Runs a callback at the first player entry only; the flag is set before the call, so re-entry
 * can't repeat it.
 */
#include "level_objects/OnPlayerReach.h"

#include "physics/Collider2D.h"
#include "state/Tags.h"

void OnPlayerReach::OnTriggerEnter2D(engine::Collider2D& other) {
    if (fired || !other.CompareTag(Tags::Player)) return;
    fired = true;
    if (action) action();
}
