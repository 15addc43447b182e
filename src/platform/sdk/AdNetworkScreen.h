#pragma once
// What the ad networks put on the screen right now, for the front end to draw: at most one
// full-screen ad (with its close control and, for rewarded ads, the seconds left before the reward
// is earned) and the visible banners. Read-only snapshot; the front end's close input goes to
// AdNetworks::PressClose.

#include <optional>
#include <string>
#include <vector>

#include "sdk/AdNetworkTypes.h"

namespace engine {

struct AdNetworkScreen {
    struct FullScreenAd {
        std::string network;  // the network's display name
        AdFormat kind = AdFormat::Interstitial;
        /// Rewarded ads: real seconds still to watch before the reward is earned (0 once earned).
        std::optional<double> secondsUntilReward;
        bool closeEnabled = false;
    };
    struct Banner {
        std::string network;
        AdPosition position = AdPosition::Bottom;  // its index in the network's anchor list
        AdSize size;
    };

    std::optional<FullScreenAd> fullScreen;
    std::vector<Banner> banners;
};

}  // namespace engine
