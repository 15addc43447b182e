#pragma once
// A zone of other gravity, perhaps in slow motion: the player's bike entering sets the world's gravity
// (and time scale); leaving restores the level's (0, −20) and normal time, whatever the zone set. The
// bike enters with its first part and leaves with its last (PlayerPresence).

#include "core/Component.h"
#include "core/Math.h"
#include "level_objects/PlayerPresence.h"

namespace engine {
class Collider2D;
}

class GravityChanger final : public engine::Behaviour {
public:
    /// Time scale := slowMoAmount, physics step := time scale × the normal step.
    void StartSlowMotion();
    /// Time scale 1, the normal physics step.
    void StopSlowMotion();

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    engine::Vector2 valueForGravity;
    bool slowMotion = false;
    float slowMoAmount = 0.5f;

private:
    PlayerPresence player_;
};
