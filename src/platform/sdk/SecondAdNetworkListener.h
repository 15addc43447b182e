#pragma once
// Callbacks of the second ad network: initialisation, placement loads and placement shows. They run
// on the main thread. The network holds listeners weakly, so a listener that is gone hears nothing.

#include <string>

#include "sdk/AdNetworkTypes.h"

namespace engine {

class SecondAdNetworkListener {
public:
    virtual ~SecondAdNetworkListener() = default;

    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(SecondAdInitError error, const std::string& message) = 0;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnFailedToLoad(const std::string& placementId, SecondAdLoadError error,
                                const std::string& message) = 0;
    virtual void OnShowFailure(const std::string& placementId, SecondAdShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    /// The placement closed: watched to the end (Completed) or closed early (Skipped).
    virtual void OnShowComplete(const std::string& placementId, SecondAdShowCompletion state) = 0;
};

}  // namespace engine
