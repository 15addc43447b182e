#pragma once
// The cup display: the finishing cup shown right after a line-up race, before its results.

#include "scenes/ResultScreens.h"
#include "scenes/UiKit.h"

namespace content {

/// A finishing cup: the trophy with its skeleton (its skin is the position).
engine::SkeletonAnimation& FinishingCup(engine::GameObject& parent, const ui::Place& place);

/// Builds the display under `root` with its LeaderBoardFinishCup, switched off, and points `ui` at
/// its cup.
engine::Canvas& BuildCupDisplay(engine::GameObject& root, ResultScreensUi& ui);

}  // namespace content
