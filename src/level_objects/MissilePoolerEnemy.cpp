/*
 * Uses the same helpers as the player's pool but its own instance and list, so neither side uses
 * up the other's rockets.
 */
#include "level_objects/MissilePoolerEnemy.h"

#include "level_objects/PooledCopies.h"

void MissilePoolerEnemy::Awake() {
    instance = this;
}

void MissilePoolerEnemy::Start() {
    pooled_copies::Fill(gameObject(), Missile, TotalMissiles, ListMissiles);
}

engine::GameObject* MissilePoolerEnemy::GetPooledObject() {
    return pooled_copies::FirstFree(ListMissiles);
}
