#pragma once
// The garage's bike picture: the shown bike and its rider as 17 part images (BikeSelection's slots)
// laid out in a side view, with the clips it rolls or hops in and out of the garage with.

#include "core/GameObject.h"
#include "scenes/UiKit.h"

class BikeSelection;

namespace content {

/// Length of the entry and leaving clips (s); the leaving one is over before the bike change swaps
/// in the next bike.
inline constexpr float kGarageBikeClipSeconds = 1.0f;

/// The picture as a child of `parent` at `place`: a BikeSelection over the part images, its animation
/// player holding every garage clip (played only when asked, on unscaled time).
BikeSelection& BuildGarageBike(engine::GameObject& parent, const ui::Place& place);

}  // namespace content
