#pragma once
// The second ad network as the game sees it: initialise once with a game identifier, then load and
// show placements by identifier (one interstitial and one rewarded placement). Results arrive
// through a SecondAdNetworkListener on the main thread, never inside the call that asked.
// SimulatedSecondAdNetwork stands behind this interface on this machine (AdNetworks.h).

#include <memory>
#include <string>

#include "sdk/SecondAdNetworkListener.h"

namespace engine {

class SecondAdNetwork {
public:
    virtual ~SecondAdNetwork() = default;

    /// Starts the SDK. May throw (a broken SDK installation); `listener` hears the outcome.
    virtual void Initialize(const std::string& gameId, bool testMode,
                            std::weak_ptr<SecondAdNetworkListener> listener) = 0;
    virtual bool isInitialized() const = 0;
    /// Fetches the placement; OnAdLoaded or OnFailedToLoad follows.
    virtual void Load(const std::string& placementId, std::weak_ptr<SecondAdNetworkListener> listener) = 0;
    /// Shows a loaded placement (a placement is shown once per load). May throw.
    virtual void Show(const std::string& placementId, std::weak_ptr<SecondAdNetworkListener> listener) = 0;
};

}  // namespace engine
