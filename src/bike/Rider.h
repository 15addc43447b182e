#pragma once
// The rider on the player bike. Registered in `instance` before its first frame.
//
// Only the state other components read is here so far; the crash (contacts with the ground, water
// and obstacles, the wreck, the ragdoll and the failure check) is completed by the race-rules work.

#include "platform/Component.h"
#include "platform/Statics.h"

class Rider final : public engine::Behaviour {
public:
    void Start() override;

    /// The live rider.
    static inline engine::Static<engine::Ref<Rider>> instance;
    /// Set by a crash; cleared when the player bike is loaded again.
    static inline engine::Static<bool> isPlayerDead{false};

    /// Template value: while true, obstacles touching the bike's parts do not crash the rider, and the
    /// missile hint stays off.
    bool isHeadFail = false;
};
