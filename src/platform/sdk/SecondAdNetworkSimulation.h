#pragma once
// A local stand-in for the second ad network SDK (placements by identifier, listener callbacks).
//
// Loads settle after a drawn latency with a drawn outcome, from the simulation's own seeded source.
// A shown placement stays on screen until the close control (PressClose, after closeDelaySeconds) or,
// with completeSeconds >= 0, until it ends by itself. A placement named a rewarded one counts as
// watched once rewardSeconds have passed; closing it earlier completes it as Skipped. Results reach
// the listener from the frame loop, never inside the call that caused them.
//
// Tests script any order: `holdLoads` with ResolveLoad, and Push to raise any listener callback.
// Create it with Create(); it must be owned by a shared_ptr. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sdk/AdNetworkScreen.h"
#include "sdk/SecondAdNetwork.h"
#include "sdk/SimulatedAdConfig.h"
#include "sdk/SimulatedAdQueue.h"
#include "services/Random.h"

namespace engine {

/// Listener callbacks a test can raise for a placement.
enum class SecondAdEvent {
    Loaded,
    FailedToLoad,
    ShowStart,
    ShowClick,
    ShowFailure,
    ShowCompleted,
    ShowSkipped
};

class SecondAdNetworkSimulation final : public SecondAdNetwork,
                                        public std::enable_shared_from_this<SecondAdNetworkSimulation> {
public:
    static std::shared_ptr<SecondAdNetworkSimulation> Create(SimulatedAdConfig config, std::uint64_t seed);
    ~SecondAdNetworkSimulation() override;

    // --- SecondAdNetwork ---
    void Initialize(const std::string& gameId, bool testMode,
                    std::weak_ptr<SecondAdNetworkListener> listener) override;
    bool isInitialized() const override { return initialized_; }
    void Load(const std::string& placementId, std::weak_ptr<SecondAdNetworkListener> listener) override;
    void Show(const std::string& placementId, std::weak_ptr<SecondAdNetworkListener> listener) override;

    // --- Simulation ---
    SimulatedAdConfig& config() { return config_; }
    /// Shows of this placement are rewarded videos (the rest are interstitials).
    void AddRewardedPlacement(const std::string& placementId) { rewarded_.insert(placementId); }
    /// Advances `realSeconds`, settles due loads, moves the shown placement on, delivers events.
    void Pump(double realSeconds);

    /// Loads of `placementId` waiting for ResolveLoad (only with config().holdLoads).
    int PendingLoads(const std::string& placementId) const;
    /// Settles the oldest waiting load of the placement; false when none waits.
    bool ResolveLoad(const std::string& placementId, LoadOutcome outcome);
    /// Queues the listener callback `event` for the placement (to the listener of its last load or
    /// show). Loaded / FailedToLoad change whether it is loaded; show events take it off the screen.
    void Push(const std::string& placementId, SecondAdEvent event);

    bool IsLoaded(const std::string& placementId) const { return loaded_.contains(placementId); }
    /// Load requests made for the placement so far.
    int LoadCount(const std::string& placementId) const;
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    std::optional<AdNetworkScreen::FullScreenAd> FullScreen() const;
    /// The close control: ends the shown placement once its close is enabled. True when it closed one.
    bool PressClose();

private:
    using Listener = std::weak_ptr<SecondAdNetworkListener>;
    struct PendingLoad {
        std::string placementId;
        double due;
        LoadOutcome outcome;
    };
    struct Showing {
        std::string placementId;
        double startedAt;
        bool watched = false;
    };

    SecondAdNetworkSimulation(SimulatedAdConfig config, std::uint64_t seed);
    void KeepPumped();
    bool IsRewarded(const std::string& placementId) const { return rewarded_.contains(placementId); }
    void Settle(const std::string& placementId, LoadOutcome outcome);
    void Finish();
    /// Queues `deliver` for the placement's listener, skipped if the listener is gone by then.
    void PostTo(const Listener& listener, std::function<void(SecondAdNetworkListener&)> deliver);
    Listener ListenerOf(const std::string& placementId) const;

    SimulatedAdConfig config_;
    Random random_;
    SimulatedAdQueue queue_;
    std::string gameId_;
    bool testMode_ = false;
    bool initialized_ = false;
    Listener initListener_;
    std::map<std::string, Listener> listeners_;
    std::map<std::string, int> loadCounts_;
    std::set<std::string> rewarded_;
    std::set<std::string> loaded_;
    std::vector<PendingLoad> pending_;
    std::optional<Showing> showing_;
};

}  // namespace engine
