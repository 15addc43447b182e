/*
 * Awake publishes the pool and Start fills it, after which ShowBlast reaches it through the static
 * instance and launches the first inactive copy. Being inactive is what marks a copy as free, so
 * callers have nothing to hand back.
 */
#include "level_objects/BombEffectPooler.h"

#include "animation/SkeletonAnimation.h"
#include "level_objects/PooledCopies.h"

void BombEffectPooler::Awake() {
    instance = this;
}

void BombEffectPooler::Start() {
    CurrentState = kEnemyBlast;
    currentAnimation = kEnemyBlast;
    SetBlastState(kEnemyBlast);
    pooled_copies::Fill(gameObject(), BombEffect, TotalBombs, ListBombs);
}

void BombEffectPooler::OnDestroy() {
    // A copy may already be gone by now, so each reference is tested before it is destroyed.
    for (const auto& bomb : ListBombs) {
        if (bomb) engine::Destroy(*bomb);
    }
}

engine::GameObject* BombEffectPooler::GetBombs() {
    return pooled_copies::FirstFree(ListBombs);
}

void BombEffectPooler::SetBlastState(std::string_view state) {
    if (state == kEnemyBlast) SetAnimForBlast(Blast, true, kBlastTimeScale);
}

void BombEffectPooler::SetAnimForBlast(std::string_view animation, bool loop, float timeScale) {
    if (animation == currentAnimation) return;
    if (engine::SkeletonAnimation* skeleton = skeletonAnimation.get()) {
        if (auto entry = skeleton->state().SetAnimation(0, animation, loop)) entry->timeScale = timeScale;
    }
    // Recorded even when there is no skeleton, so a repeated request for this clip returns early
    // either way.
    currentAnimation = animation;
}

engine::GameObject* BombEffectPooler::ShowBlast(const engine::Transform& at) {
    BombEffectPooler* pool = instance.ptr();
    engine::GameObject* blast = pool ? pool->GetBombs() : nullptr;
    if (blast) pooled_copies::Launch(*blast, at);
    return blast;
}
