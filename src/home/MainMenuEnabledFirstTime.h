#pragma once
// The first main-menu entry of a run: the large banner is asked for, and the ad canvas covers the
// menu (with the sound held) until its first ad is done. Later entries bring the sound and the small
// banner straight back.

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class GameObject;
}

class MainMenuEnabledFirstTime final : public engine::Behaviour {
public:
    void Awake() override;

    /// The ad overlay of the first home entry.
    engine::Ref<engine::GameObject> ADCanvas;
};
