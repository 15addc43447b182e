#pragma once
// An opponent bike's driver. Only what the race controller and the camera rig read or write so far
// is here; the driving, the speed schedule, the rubber band and the difficulty are completed by the
// opponents work.

#include "core/Component.h"
#include "core/Statics.h"

class Bike_Controller_enemy final : public engine::Behaviour {
public:
    /// The last opponent that started.
    static inline engine::Static<engine::Ref<Bike_Controller_enemy>> instance;
    /// kPlayerWon or less: the player beat the registered opponent; kOpponentWon: an opponent finished
    /// first (also written when a race opponent is created: the race is not decided yet).
    static inline engine::Static<int> RaceResult{0};
    static constexpr int kPlayerWon = 1;
    static constexpr int kOpponentWon = 2;

    /// Line-up race streaks, updated when the player finishes: races won and lost in a row.
    static inline engine::Static<int> constantWins{0};
    static inline engine::Static<int> constantLosses{0};

    /// Straight-line distance from the player to this opponent (units).
    float PlayerDistance = 0.0f;
    /// This opponent crossed the finish line.
    bool RaceEnd = false;
    /// The player passed the level's last gate: no more chasing, the run-in speed.
    bool LastStop = false;
};
