#pragma once
// A checkpoint gate of a level, and the race-wide spawn points the gates move on.
//
// When the player bike passes a gate (a collider tagged `tagToCheck` enters the gate's trigger box),
// the gate switches its trigger off (it counts once per level instance), plays "Checkpoint", shows
// the HUD's checkpoint banner and moves the player's respawn point to its child 2; in PvP the
// opponent's respawn point moves to child 3, in Sky High to child 2 as well. The level loader builds
// the gates with four children: 0 Flag, 1 Pole, 2 PlayerRespawn, 3 OpponentRespawn.

#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Statics.h"
#include "state/Tags.h"

namespace engine {
class Collider2D;
}  // namespace engine

class Checkpoint final : public engine::Behaviour {
public:
    /// Where the player bike is created before any gate is passed (world units).
    static constexpr engine::Vector3 kPlayerStart{-16.3f, 33.0f, 0.0f};
    /// Where the race opponent is created on load, and re-created after a reset (world units).
    static constexpr engine::Vector3 kEnemyStart{0.45f, 25.0f, 0.0f};
    /// The gate's children that mark the player's and the PvP opponent's respawn points.
    static constexpr int kPlayerRespawnChild = 2;
    static constexpr int kOpponentRespawnChild = 3;

    /// Puts both spawn points back at the level start: lastPoint := kPlayerStart,
    /// lastPointForEnemy := kEnemyStart. Called by every path that ends or restarts a level.
    static void ResetLastPoint();

    /// Registers this gate in `ins`.
    void Start() override;
    /// Passing the gate (see above); only a collider tagged `tagToCheck`, and only the first one.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// The tag of the collider that passes the gate.
    std::string tagToCheck{Tags::Player};
    /// The level's last gate (from the level file).
    bool LastCP = false;

    /// Gates passed in this level; the camera rig sets it to 0 when a level starts.
    static inline engine::Static<int> num_of_checkPoints{0};
    /// Where the player bike is created on load and respawn (world units).
    static inline engine::Static<engine::Vector3> lastPoint{kPlayerStart};
    /// Where a race opponent is re-created on respawn (world units). Starts at kEnemyStart, the
    /// point it is first created at: a respawn before any reset must put it on the course.
    static inline engine::Static<engine::Vector3> lastPointForEnemy{kEnemyStart};
    /// The most recent gate that ran its first frame; empty when the level has none.
    static inline engine::Static<engine::Ref<Checkpoint>> ins;
    /// Set when a gate is passed; cleared on completion, restart and leaving.
    static inline engine::Static<bool> IsCheckpointReached{false};
};
