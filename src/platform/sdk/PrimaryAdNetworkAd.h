#pragma once
// A loaded full-screen ad of the primary network (interstitial, rewarded or app-open). Shown at most
// once; after a show, or a failed show, CanShowAd is false and the game loads a fresh one.
// Events are raised on the main thread; set the handlers before calling Show.

#include <functional>

#include "sdk/AdNetworkTypes.h"

namespace engine {

class PrimaryAdNetworkAd {
public:
    using EarnedCallback = std::function<void(const AdReward&)>;

    virtual ~PrimaryAdNetworkAd() = default;

    virtual AdFormat format() const = 0;
    /// Loaded, not yet shown, not destroyed.
    virtual bool CanShowAd() const = 0;
    /// Shows the ad full screen. For a rewarded ad `onUserEarnedReward` runs when the network decides
    /// the player has earned the reward (not when the ad closes); other kinds ignore it.
    virtual void Show(EarnedCallback onUserEarnedReward = {}) = 0;
    /// Releases the ad; no event follows.
    virtual void Destroy() = 0;

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

}  // namespace engine
