#pragma once
// A local stand-in for the primary ad network SDK, real enough to play and to test against.
//
// Loads settle after a drawn latency with a drawn outcome (fill, no fill, request error), all from
// the simulation's own seeded source. A shown full-screen ad stays on screen until the close control
// is pressed (PressClose, after closeDelaySeconds) or, when completeSeconds >= 0, until it ends by
// itself; a rewarded ad reports the reward earned after rewardSeconds of watching. Every result is
// queued and delivered from the frame loop, never inside the call that caused it.
//
// Tests script any order of events: `holdLoads` keeps loads waiting for ResolveLoad, negative
// rewardSeconds / completeSeconds stop the automatic events, and Push raises an event of the last
// shown ad whatever state it is in (earned twice, closed before earned, ...).
// Create it with Create(); it must be owned by a shared_ptr. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/AdNetworkScreen.h"
#include "sdk/PrimaryAdNetwork.h"
#include "sdk/SimulatedAdConfig.h"
#include "sdk/SimulatedAdQueue.h"
#include "services/Random.h"

namespace engine {

/// Events a test can push onto a full-screen ad.
enum class PrimaryAdEvent { Opened, Earned, Closed, FailedToShow };

class PrimaryAdNetworkSimulation final : public PrimaryAdNetwork,
                                         public std::enable_shared_from_this<PrimaryAdNetworkSimulation> {
public:
    /// One load the game asked for (banners included), for tests that check units and keywords.
    struct LoadRecord {
        AdFormat format;
        std::string unitId;
        AdRequest request;
        ScreenOrientation orientation;
    };

    static std::shared_ptr<PrimaryAdNetworkSimulation> Create(SimulatedAdConfig config, std::uint64_t seed);
    ~PrimaryAdNetworkSimulation() override;

    // --- PrimaryAdNetwork ---
    void Initialize(std::function<void()> onComplete) override;
    void SetRaiseAdEventsOnMainThread(bool value) override;
    std::shared_ptr<PrimaryAdNetworkBanner> CreateBanner(const std::string& unitId, AdSize size,
                                                         AdPosition position) override;
    void LoadInterstitial(const std::string& unitId, const AdRequest& request, LoadCallback done) override;
    void LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback done) override;
    void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback done) override;
    void UpdateConsentInfo(const ConsentRequestParameters& parameters, ErrorCallback done) override;
    bool IsConsentFormAvailable() const override;
    ConsentStatus consentStatus() const override { return consentStatus_; }
    void LoadConsentForm(FormCallback done) override;

    // --- Simulation ---
    /// Behaviour from now on (loads already in flight keep their drawn outcome).
    SimulatedAdConfig& config() { return config_; }
    /// Advances `realSeconds`, settles due loads, moves the shown ad on and delivers queued events.
    /// The current Runtime calls it every frame; tests without a Runtime call it themselves.
    void Pump(double realSeconds);

    /// Loads of `format` waiting for ResolveLoad (only with config().holdLoads).
    int PendingLoads(AdFormat format) const;
    /// Settles the oldest waiting load of `format`; false when none waits.
    bool ResolveLoad(AdFormat format, LoadOutcome outcome);
    /// Queues `event` on the last shown ad of `format` (else the newest loaded one). Closed and
    /// FailedToShow also take it off the screen. No-op when there is no such ad.
    void Push(AdFormat format, PrimaryAdEvent event);

    /// The full-screen ad or consent form on screen, if any.
    std::optional<AdNetworkScreen::FullScreenAd> FullScreen() const;
    /// Banner views that are shown and loaded.
    std::vector<AdNetworkScreen::Banner> Banners() const;
    /// The close control: ends the full-screen ad once its close is enabled. True when it closed one.
    bool PressClose();

    bool initialized() const { return initialized_; }
    bool raisesEventsOnMainThread() const { return raiseOnMainThread_; }
    const std::vector<LoadRecord>& loads() const { return loads_; }
    /// Parameters of the last consent update, for tests.
    const std::optional<ConsentRequestParameters>& lastConsentRequest() const { return lastConsentRequest_; }

private:
    class Ad;
    class Banner;
    class Form;
    struct PendingLoad {
        AdFormat format;
        double due;  // queue time at which it settles; ignored while held
        LoadOutcome outcome;
        std::function<void(LoadOutcome)> settle;
    };
    struct Showing {
        AdFormat format;
        double startedAt;
        bool earned = false;
        std::weak_ptr<Ad> ad;           // empty for the consent form
        std::function<void()> onClose;  // posts the close event
    };

    PrimaryAdNetworkSimulation(SimulatedAdConfig config, std::uint64_t seed);
    void KeepPumped();
    void StartLoad(LoadRecord record, std::function<void(LoadOutcome)> settle);
    void LoadFullScreen(LoadRecord record, LoadCallback done);
    void ShowAd(const std::shared_ptr<Ad>& ad);
    void ShowForm(std::function<void(std::optional<AdError>)> onDismissed);
    void Earn(Ad& ad);
    void CloseShowing();
    /// Queues `deliver` on `ad` unless the game has destroyed it by then.
    void PostToAd(const std::weak_ptr<Ad>& ad, std::function<void(Ad&)> deliver);

    SimulatedAdConfig config_;
    Random random_;
    SimulatedAdQueue queue_;
    std::vector<PendingLoad> pending_;
    std::vector<LoadRecord> loads_;
    std::vector<std::weak_ptr<Banner>> banners_;
    std::map<AdFormat, std::weak_ptr<Ad>> lastShown_;
    std::map<AdFormat, std::weak_ptr<Ad>> lastLoaded_;
    std::optional<Showing> showing_;
    std::optional<ConsentRequestParameters> lastConsentRequest_;
    ConsentStatus consentStatus_ = ConsentStatus::Unknown;
    bool initialized_ = false;
    bool raiseOnMainThread_ = false;
};

}  // namespace engine
