#pragma once
// The primary ad network as the game sees it: SDK start-up, main-thread event delivery, banner views,
// loads of interstitial, rewarded and app-open ads, and the consent information and form.
// The machine has no SDK; SimulatedPrimaryAdNetwork stands behind this interface (AdNetworks.h).
// Every callback runs on the main thread, from the frame loop, never inside the call that asked.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/AdNetworkTypes.h"
#include "sdk/PrimaryAdNetworkAd.h"
#include "sdk/PrimaryAdNetworkBanner.h"
#include "sdk/PrimaryAdNetworkConsentForm.h"

namespace engine {

/// Where the player is, as far as consent rules go.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
/// Debug override of the player's region, honoured for the listed test devices only.
enum class DebugGeography { Disabled, EEA, NotEEA };

/// What the game tells the consent service about this player.
struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

class PrimaryAdNetwork {
public:
    /// A load result: the ad, or the error (then the ad is null).
    using LoadCallback =
        std::function<void(std::shared_ptr<PrimaryAdNetworkAd> ad, std::optional<AdError> error)>;
    using ErrorCallback = std::function<void(std::optional<AdError> error)>;
    using FormCallback =
        std::function<void(std::shared_ptr<PrimaryAdNetworkConsentForm> form, std::optional<AdError> error)>;

    virtual ~PrimaryAdNetwork() = default;

    /// Starts the SDK; `onComplete` runs once it is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    /// Asks the SDK to raise ad events in the frame loop instead of on its own threads.
    virtual void SetRaiseAdEventsOnMainThread(bool value) = 0;

    /// A hidden, not yet loaded banner view.
    virtual std::shared_ptr<PrimaryAdNetworkBanner> CreateBanner(const std::string& unitId, AdSize size,
                                                                 AdPosition position) = 0;
    virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request, LoadCallback done) = 0;
    virtual void LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback done) = 0;
    virtual void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation,
                             const AdRequest& request, LoadCallback done) = 0;

    // --- Consent ---
    /// Refreshes the consent information; `done` gets nullopt on success.
    virtual void UpdateConsentInfo(const ConsentRequestParameters& parameters, ErrorCallback done) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual void LoadConsentForm(FormCallback done) = 0;
};

}  // namespace engine
