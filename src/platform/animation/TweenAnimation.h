#pragma once
// A tween authored on an object and played on request, as the tweening library's editor component
// is: a local move by `by` over `duration` seconds, `loops` times (−1: for ever), back and forth
// with `yoyo`. Play() starts it from where the object stands; a second Play while it runs, or
// after it ended, changes nothing. The tween ends with the object.

#include <memory>

#include "animation/Tween.h"
#include "core/Component.h"
#include "core/Math.h"

namespace engine {

class TweenAnimation final : public Behaviour {
public:
    void Play();
    /// Started and not yet at its end.
    bool IsPlaying() const;
    bool HasPlayed() const { return tween_ != nullptr; }

    void OnDestroy() override;

    Vector3 by;
    float duration = 1.0f;
    int loops = 1;
    bool yoyo = false;
    Ease ease = Ease::InOutSine;

private:
    Tween::Ptr tween_;
};

}  // namespace engine
