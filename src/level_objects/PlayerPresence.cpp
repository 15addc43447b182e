/*
 * Turns the separate enter and leave events of the player's colliders into one arrival and one
 * departure, by keeping the set of collider keys now inside.
 */
#include "level_objects/PlayerPresence.h"

#include "physics/Collider2D.h"
#include "state/Tags.h"

namespace {

uint64_t Key(const engine::Collider2D& collider) {
    const engine::ObjectId id = collider.id();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

}  // namespace

bool PlayerPresence::Enter(const engine::Collider2D& other) {
    if (!other.CompareTag(Tags::Player)) return false;
    // Read before the insert, which would make the set non-empty.
    const bool first = inside_.empty();
    return inside_.insert(Key(other)).second && first;
}

bool PlayerPresence::Leave(const engine::Collider2D& other) {
    if (!other.CompareTag(Tags::Player)) return false;
    return inside_.erase(Key(other)) > 0 && inside_.empty();
}
