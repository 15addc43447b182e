#pragma once
// A checkpoint gate of a level, and the race-wide spawn points the gates move on.
//
// Only what the level loader relies on is here: the spawn points the player bike and the race
// opponent are created at, the gate counter, the "a gate was passed" flag and the last gate that
// started (used to reset the spawn points). Passing a gate (the trigger, its sound, flag animation and
// respawn markers) is completed by the race-rules work.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Statics.h"

class Checkpoint final : public engine::Behaviour {
public:
    /// Where the player bike is created before any gate is passed (world units).
    static constexpr engine::Vector3 kPlayerStart{-16.3f, 33.0f, 0.0f};
    /// Where the race opponent is created on load, and re-created after a reset (world units).
    static constexpr engine::Vector3 kEnemyStart{0.45f, 25.0f, 0.0f};

    /// Puts both spawn points back at the level start: lastPoint := kPlayerStart,
    /// lastPointForEnemy := kEnemyStart. Called by every path that ends or restarts a level.
    static void ResetLastPoint();

    /// Registers this gate in `ins`.
    void Start() override;

    /// Gates passed in this level; the camera rig sets it to 0 when a level starts.
    static inline engine::Static<int> num_of_checkPoints{0};
    /// Where the player bike is created on load and respawn (world units).
    static inline engine::Static<engine::Vector3> lastPoint{kPlayerStart};
    /// Where a race opponent is re-created on respawn; (0, 0, 0) until the first reset.
    static inline engine::Static<engine::Vector3> lastPointForEnemy{engine::Vector3{}};
    /// The most recent gate that ran its first frame; empty when the level has none.
    static inline engine::Static<engine::Ref<Checkpoint>> ins;
    /// Set when a gate is passed; cleared on completion, restart and leaving.
    static inline engine::Static<bool> IsCheckpointReached{false};
};
