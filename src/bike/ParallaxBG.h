#pragma once
// Scrolls the two background layers (far and near) at rates tied to the player bike's speed, so the
// scenery drifts slower than the track. One per gameplay scene, registered in `Instance`.
//
// Rates: the bike writes `L1Velocity` (speed ÷ 500) and `L2Velocity` (speed ÷ 250) every 0.2 s.
// Each frame, with v the bike's x velocity (units/s) and t the frame time (s):
//   v > 5          layers move forward by rate × t × 0.25
//   2 ≤ v ≤ 5      forward by rate × t ÷ 20
//   v < −2         backward by rate × t ÷ 10
//   −2 ≤ v < 2     the layers stand still at their last horizontal offsets (vertical offset `y`)

#include <array>
#include <string_view>

#include "core/Component.h"
#include "core/Material.h"
#include "core/Math.h"
#include "core/Routine.h"
#include "core/Statics.h"

class ParallaxBG final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kMoveParallax = "MoveParallax";

    /// Starts the scroll routine `MoveParallax`; the race start calls it.
    void StartBackgroundMotion();
    /// One step per frame until the first frame in which the race has not started.
    engine::Routine MoveParallax();

    void Awake() override;

    static inline engine::Static<engine::Ref<ParallaxBG>> Instance;

    /// Element 0 the far layer, element 1 the near layer (shared with the level loader and renderer).
    std::array<engine::MaterialRef, 2> material;
    /// Far and near scroll rates (texture widths per second before the band factor).
    float L1Velocity = 0.0f;
    float L2Velocity = 0.0f;
    /// Vertical scroll rate while moving, and the vertical offset at rest.
    float y = 0.0f;
    /// The rates last applied to the far and near layers.
    engine::Vector2 offset;
    engine::Vector2 offset1;
    /// The far and near layers' last horizontal texture offsets.
    float A1Velocity = 0.0f;
    float A2Velocity = 0.0f;

private:
    /// One frame of scrolling for bike speed `v` (units/s) over `t` seconds.
    void Scroll(float v, float t);
};
