#pragma once
// A banner view of the primary ad network: created once with a unit, a size and a screen anchor,
// then loaded, shown, hidden and moved. Its events are raised on the main thread once the network
// has been asked to (PrimaryAdNetwork::SetRaiseAdEventsOnMainThread).

#include <functional>

#include "sdk/AdNetworkTypes.h"

namespace engine {

class PrimaryAdNetworkBanner {
public:
    virtual ~PrimaryAdNetworkBanner() = default;

    /// Fetches the banner's creative; OnBannerAdLoaded or OnBannerAdLoadFailed follows.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Makes the view visible (it draws once loaded).
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetPosition(AdPosition position) = 0;
    /// Removes the view for good; no event follows.
    virtual void Destroy() = 0;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
};

}  // namespace engine
