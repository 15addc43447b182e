#pragma once
// Whether the player's bike is inside a trigger zone. The bike is several colliders tagged "Player"
// (body, wheels, rider), each entering and leaving on its own; a zone that reacts to the bike
// entering or leaving counts them, so the bike arrives with its first part and leaves with its last.

#include <cstdint>
#include <set>

namespace engine {
class Collider2D;
}

class PlayerPresence final {
public:
    /// `other` entered: true when it is the player's first part in the zone.
    bool Enter(const engine::Collider2D& other);
    /// `other` left: true when it was the player's last part in the zone.
    bool Leave(const engine::Collider2D& other);
    bool Inside() const { return !inside_.empty(); }

private:
    // The parts inside, by their colliders' object ids.
    std::set<uint64_t> inside_;
};
