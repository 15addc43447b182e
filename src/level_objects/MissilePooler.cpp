/*
 * Awake publishes the pool and Start fills it; a rocket becomes available again simply by being
 * deactivated.
 */
#include "level_objects/MissilePooler.h"

#include "level_objects/PooledCopies.h"

void MissilePooler::Awake() {
    instance = this;
}

void MissilePooler::Start() {
    pooled_copies::Fill(gameObject(), Missile, TotalMissiles, ListMissiles);
}

engine::GameObject* MissilePooler::GetPooledObject() {
    return pooled_copies::FirstFree(ListMissiles);
}
