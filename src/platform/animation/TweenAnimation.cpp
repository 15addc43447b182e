/*
 * Builds one eased, looping local move from the authored settings; the handle is kept after the
 * end, so it also marks the animation as played.
 */
#include "animation/TweenAnimation.h"

#include "core/GameObject.h"

namespace engine {

void TweenAnimation::Play() {
    if (tween_) return;
    Transform& moved = transform();
    tween_ = Tween::LocalMove(moved, moved.localPosition() + by, duration)
                 ->SetLoops(loops, yoyo ? LoopType::Yoyo : LoopType::Restart)
                 ->SetEase(ease);
}

bool TweenAnimation::IsPlaying() const {
    return tween_ && tween_->IsPlaying();
}

void TweenAnimation::OnDestroy() {
    if (tween_) tween_->Kill();
}

}  // namespace engine
