#pragma once
// The opponents' rockets: the same kind of pool as the player's, with its own template and size.

#include <vector>

#include "core/Component.h"
#include "core/Runtime.h"
#include "core/Statics.h"

class MissilePoolerEnemy final : public engine::Behaviour {
public:
    /// The first copy not active in the scene, or nullptr when all are in flight.
    engine::GameObject* GetPooledObject();

    /// Registers `instance`.
    void Awake() override;
    /// Makes the copies.
    void Start() override;

    /// The pool of the gameplay scene, set when it is created.
    static inline engine::Static<engine::Ref<MissilePoolerEnemy>> instance;

    /// The rocket to copy.
    engine::Template Missile;
    /// Pool size; the pool never grows.
    int TotalMissiles = 0;
    /// The copies, in creation order.
    std::vector<engine::Ref<engine::GameObject>> ListMissiles;
};
