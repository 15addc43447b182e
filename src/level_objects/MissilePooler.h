#pragma once
// The player's rockets: TotalMissiles copies of the rocket template made before the first frame and
// reused. A shot takes the first free copy; with every copy in flight there is nothing to fire.

#include <vector>

#include "core/Component.h"
#include "core/Runtime.h"
#include "core/Statics.h"

class MissilePooler final : public engine::Behaviour {
public:
    /// The first copy not active in the scene, or nullptr when all are in flight.
    engine::GameObject* GetPooledObject();

    /// Registers `instance`.
    void Awake() override;
    /// Makes the copies.
    void Start() override;

    /// The pool of the gameplay scene, set when it is created.
    static inline engine::Static<engine::Ref<MissilePooler>> instance;

    /// The rocket to copy.
    engine::Template Missile;
    /// Pool size; the pool never grows.
    int TotalMissiles = 0;
    /// The copies, in creation order.
    std::vector<engine::Ref<engine::GameObject>> ListMissiles;
};
