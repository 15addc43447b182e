#pragma once
// The cup display panel of the line-up race: the finishing-position cup shown right after the finish,
// before the results (the race controller sets its skin and plays it). Sits on the panel's canvas
// object; outside the line-up race (Mode 7) it removes itself.
//
// Our canvases are drawn over the screen without a camera, so the panel needs no rendering camera.

#include "core/Component.h"

namespace engine {
class SkeletonAnimation;
}  // namespace engine

class LeaderBoardFinishCup final : public engine::Behaviour {
public:
    /// Removes its own object outside Mode 7.
    void Awake() override;

    /// The cup's skeleton on the panel.
    engine::Ref<engine::SkeletonAnimation> cupCorvelObject;
};
