#pragma once
// Shows the race banner once any interstitial that is up has finished, and blocks pausing until the
// banner is in place (a pause during the hand-over would stack the pause panel on the ad).

#include <string_view>

#include "core/Component.h"

class EnableBanner final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kShowWhenFree = "ShowWhenFree";

    void Start() override;

    /// true: banner at index 0 (bottom); false: index 1 (top).
    bool isDown = false;
    /// Seconds (game time) waited after the interstitial, and again before pausing is allowed.
    float delay = 0.5f;

private:
    engine::Routine ShowWhenFree();
};
