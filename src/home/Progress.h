#pragma once
// The race progress bar: the camera rig's slider shows how far the player bike is from the start,
// measured in a straight line, out of the start-to-finish distance. One per gameplay scene,
// registered in `Instance` when created.

#include <string_view>

#include "core/Component.h"
#include "core/Routine.h"
#include "core/Statics.h"

class Progress final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kProgressControl = "ProgressControl";

    /// Seconds (scaled) between two updates of the bar.
    static constexpr float kUpdateSeconds = 0.1f;

    /// Sets the slider's range to 0 … start-to-finish distance and starts ProgressControl. Called
    /// when a race or level starts and after a revive. Without a `FinishPoint` the point the level's
    /// "Finish" trigger stands on (its parent) is used.
    void StartProgress();
    /// Every kUpdateSeconds while the race has started: the slider follows the bike.
    engine::Routine ProgressControl();

    void Awake() override;

    static inline engine::Static<engine::Ref<Progress>> Instance;

    /// The level's finish object.
    engine::Ref<engine::GameObject> FinishPoint;
    /// Straight-line distance of the bike from the start point (units).
    float current = 0.0f;
    float tempDistance = 0.0f;
    /// Indices into the tilting scenery's left and right angle tables (`LerpMe`); scene values.
    int i = 0;
    int n = 0;
};
