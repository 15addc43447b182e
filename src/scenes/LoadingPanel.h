#pragma once
// The loading cover: a spinner and a "LOADING ..." caption over everything while a scene loads.

#include "scenes/HudTemplate.h"

namespace engine {
class Animation;
class Canvas;
}  // namespace engine

namespace content {

struct LoadingCover {
    engine::Canvas& canvas;
    engine::Animation& spinner;
};

/// Builds the cover under `root`, shown; the race and the home scene both use it.
LoadingCover MakeLoadingCover(engine::GameObject& root);

/// Builds the race's cover under `root`; it starts up.
void BuildLoadingPanel(engine::GameObject& root, GameplayUi& ui);

}  // namespace content
