#include "ui/Selectable.h"

#include "animation/Tween.h"
#include "core/GameObject.h"

namespace engine {

namespace {
// Swings of the press punch and how far it overshoots back (0–1): a short, soft bounce.
constexpr int kPunchVibrato = 6;
constexpr float kPunchElasticity = 0.5f;
}  // namespace

void Selectable::PlayPressFeedback() {
    if (punch_) punch_->Kill(true);
    punch_ = Tween::PunchScale(transform(), pressPunch, pressPunchSeconds, kPunchVibrato, kPunchElasticity)
                 ->SetUpdate(true);
}

}  // namespace engine
