/*
 * Plays a second ad network that addresses ads by placement identifier and reports through
 * listeners. Load draws an outcome and parks it, Settle turns a fill into an entry in loaded_,
 * Show spends that entry and fills showing_, and Finish empties the slot with a completion result.
 * listeners_ remembers the listener last passed for a placement, so later results reach whoever
 * asked last. Placement state changes at once, while listener calls go through the queue that Pump
 * delivers after its own work.
 */
#include "sdk/SecondAdNetworkSimulation.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {

std::shared_ptr<SecondAdNetworkSimulation> SecondAdNetworkSimulation::Create(SimulatedAdConfig config,
                                                                             std::uint64_t seed) {
    return std::shared_ptr<SecondAdNetworkSimulation>(new SecondAdNetworkSimulation(std::move(config), seed));
}

SecondAdNetworkSimulation::SecondAdNetworkSimulation(SimulatedAdConfig config, std::uint64_t seed)
    : config_(std::move(config)), random_(seed) {}

SecondAdNetworkSimulation::~SecondAdNetworkSimulation() = default;

void SecondAdNetworkSimulation::KeepPumped() {
    queue_.KeepPumpedBy(weak_from_this());
}

void SecondAdNetworkSimulation::PostTo(const Listener& listener,
                                       std::function<void(SecondAdNetworkListener&)> deliver) {
    // The listener is locked at delivery, so one that has gone by then is skipped, and waiting in
    // the queue does not keep it alive.
    queue_.Post([listener, deliver = std::move(deliver)] {
        if (auto target = listener.lock()) deliver(*target);
    });
}

SecondAdNetworkSimulation::Listener SecondAdNetworkSimulation::ListenerOf(
    const std::string& placementId) const {
    // The start-up listener serves only placements that were never loaded or shown; a stored
    // listener is returned even if it has expired.
    if (auto it = listeners_.find(placementId); it != listeners_.end()) return it->second;
    return initListener_;
}

void SecondAdNetworkSimulation::Initialize(const std::string& gameId, bool testMode, Listener listener) {
    // Thrown before anything is stored or queued, so a failed start leaves the object as it was.
    if (config_.throwOnInitialize) throw std::runtime_error("simulated SDK start-up failure");
    KeepPumped();
    gameId_ = gameId;
    testMode_ = testMode;
    initListener_ = listener;
    std::weak_ptr<SecondAdNetworkSimulation> self = weak_from_this();
    queue_.Post([self, listener] {
        auto network = self.lock();
        auto target = listener.lock();
        if (!network) return;
        // Start-up takes effect at delivery, so a Load made before that is still refused as not
        // initialised. The result is recorded even if the listener has gone.
        network->initialized_ = !network->config_.initializationFails;
        if (!target) return;
        if (network->initialized_) {
            target->OnInitializationComplete();
        } else {
            target->OnInitializationFailed(SecondAdInitError::InternalError,
                                           "Simulated initialisation failure.");
        }
    });
}

void SecondAdNetworkSimulation::Load(const std::string& placementId, Listener listener) {
    KeepPumped();
    listeners_[placementId] = listener;
    // Counted before the checks, so refused requests show up in LoadCount too.
    ++loadCounts_[placementId];
    if (!initialized_) {
        PostTo(listener, [placementId](SecondAdNetworkListener& l) {
            l.OnFailedToLoad(placementId, SecondAdLoadError::InitializeFailed, "Not initialised.");
        });
        return;
    }
    LoadOutcome outcome = LoadOutcome::Filled;
    if (random_.Unit() < config_.loadErrorRate) {
        outcome = LoadOutcome::Error;
    } else if (random_.Unit() >= config_.fillRate) {
        outcome = LoadOutcome::NoFill;
    }
    const double latency =
        config_.minLoadSeconds + random_.Unit() * (config_.maxLoadSeconds - config_.minLoadSeconds);
    pending_.push_back({placementId, queue_.now() + latency, outcome});
}

void SecondAdNetworkSimulation::Settle(const std::string& placementId, LoadOutcome outcome) {
    // Looked up now, not at the Load: if another listener has since loaded or shown this
    // placement, that one gets the result.
    const Listener listener = ListenerOf(placementId);
    if (outcome == LoadOutcome::Filled) {
        // From here Show can succeed, even before OnAdLoaded is delivered. Two fills of one
        // placement still allow a single show, since Show erases the entry.
        loaded_.insert(placementId);
        PostTo(listener, [placementId](SecondAdNetworkListener& l) { l.OnAdLoaded(placementId); });
        return;
    }
    // A failed reload also withdraws an earlier fill that was not yet shown.
    loaded_.erase(placementId);
    const SecondAdLoadError error =
        outcome == LoadOutcome::NoFill ? SecondAdLoadError::NoFill : SecondAdLoadError::InternalError;
    PostTo(listener, [placementId, error](SecondAdNetworkListener& l) {
        l.OnFailedToLoad(placementId, error,
                         error == SecondAdLoadError::NoFill ? "No fill." : "Request failed.");
    });
}

void SecondAdNetworkSimulation::Show(const std::string& placementId, Listener listener) {
    if (config_.throwOnShow) throw std::runtime_error("simulated show crash");
    KeepPumped();
    listeners_[placementId] = listener;
    std::optional<std::pair<SecondAdShowError, const char*>> failure;
    if (!initialized_) {
        failure = {SecondAdShowError::NotInitialized, "Not initialised."};
    } else if (!loaded_.contains(placementId)) {
        failure = {SecondAdShowError::NotReady, "Placement not loaded."};
    } else if (showing_) {
        failure = {SecondAdShowError::AlreadyShowing, "Another placement is being shown."};
    } else if (random_.Unit() < config_.showFailureRate) {
        failure = {SecondAdShowError::VideoPlayerError, "Simulated video player failure."};
    }
    // A started show or a player failure uses up the fill; the other refusals keep it. If B is
    // loaded while A is on screen, showing B fails with AlreadyShowing, and B can still be shown
    // after A closes.
    if (!failure || failure->first == SecondAdShowError::VideoPlayerError) loaded_.erase(placementId);
    if (failure) {
        // failure carries a pointer to a string literal, which stays valid until the queued call
        // runs.
        PostTo(listener, [placementId, failure](SecondAdNetworkListener& l) {
            l.OnShowFailure(placementId, failure->first, failure->second);
        });
        return;
    }
    showing_ = Showing{placementId, queue_.now()};
    PostTo(listener, [placementId](SecondAdNetworkListener& l) { l.OnShowStart(placementId); });
}

void SecondAdNetworkSimulation::Finish() {
    if (!showing_) return;
    // Copied, and the result worked out, before reset destroys the Showing that holds both.
    const std::string placementId = showing_->placementId;
    // A placement without a reward counts as completed however early it closes. A rewarded one
    // with rewardSeconds 5 is Skipped if closed at 3, and Completed once Pump has marked it
    // watched.
    const auto state = !IsRewarded(placementId) || showing_->watched ? SecondAdShowCompletion::Completed
                                                                     : SecondAdShowCompletion::Skipped;
    showing_.reset();
    PostTo(ListenerOf(placementId),
           [placementId, state](SecondAdNetworkListener& l) { l.OnShowComplete(placementId, state); });
}

void SecondAdNetworkSimulation::Pump(double realSeconds) {
    queue_.Advance(realSeconds);
    if (!config_.holdLoads) {
        std::vector<PendingLoad> due;
        auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                           [&](const PendingLoad& p) { return p.due > queue_.now(); });
        std::move(split, pending_.end(), std::back_inserter(due));
        pending_.erase(split, pending_.end());
        // Settle only updates state and queues events, so no listener runs inside this loop.
        for (const auto& load : due) Settle(load.placementId, load.outcome);
    }
    if (showing_) {
        const double watched = queue_.now() - showing_->startedAt;
        // Marked before the completion test, so with both limits at 5 and one step reaching 6 the
        // show ends as Completed. A negative rewardSeconds leaves it unmarked.
        if (config_.rewardSeconds >= 0.0 && watched >= config_.rewardSeconds) showing_->watched = true;
        if (config_.completeSeconds >= 0.0 && watched >= config_.completeSeconds) Finish();
    }
    queue_.Deliver();
}

int SecondAdNetworkSimulation::PendingLoads(const std::string& placementId) const {
    return static_cast<int>(std::count_if(pending_.begin(), pending_.end(), [&](const PendingLoad& p) {
        return p.placementId == placementId;
    }));
}

bool SecondAdNetworkSimulation::ResolveLoad(const std::string& placementId, LoadOutcome outcome) {
    KeepPumped();
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const PendingLoad& p) { return p.placementId == placementId; });
    if (it == pending_.end()) return false;
    // The drawn outcome and due time go with the entry; the outcome passed in is used instead.
    pending_.erase(it);
    Settle(placementId, outcome);
    return true;
}

int SecondAdNetworkSimulation::LoadCount(const std::string& placementId) const {
    auto it = loadCounts_.find(placementId);
    return it == loadCounts_.end() ? 0 : it->second;
}

void SecondAdNetworkSimulation::Push(const std::string& placementId, SecondAdEvent event) {
    KeepPumped();
    const Listener listener = ListenerOf(placementId);
    const bool onScreen = showing_ && showing_->placementId == placementId;
    switch (event) {
        case SecondAdEvent::Loaded:
            // Goes through Settle so that loaded_ changes as it does for a requested load; a load
            // waiting in pending_ stays there.
            Settle(placementId, LoadOutcome::Filled);
            break;
        case SecondAdEvent::FailedToLoad:
            Settle(placementId, LoadOutcome::NoFill);
            break;
        case SecondAdEvent::ShowStart:
            PostTo(listener, [placementId](SecondAdNetworkListener& l) { l.OnShowStart(placementId); });
            break;
        case SecondAdEvent::ShowClick:
            PostTo(listener, [placementId](SecondAdNetworkListener& l) { l.OnShowClick(placementId); });
            break;
        case SecondAdEvent::ShowFailure:
            if (onScreen) showing_.reset();
            PostTo(listener, [placementId](SecondAdNetworkListener& l) {
                l.OnShowFailure(placementId, SecondAdShowError::VideoPlayerError, "Scripted failure.");
            });
            break;
        case SecondAdEvent::ShowCompleted:
        case SecondAdEvent::ShowSkipped: {
            // Clears the slot without Finish, which would queue a second completion. The result
            // follows the pushed event, not the watched flag.
            if (onScreen) showing_.reset();
            const auto state = event == SecondAdEvent::ShowCompleted ? SecondAdShowCompletion::Completed
                                                                     : SecondAdShowCompletion::Skipped;
            PostTo(listener, [placementId, state](SecondAdNetworkListener& l) {
                l.OnShowComplete(placementId, state);
            });
            break;
        }
    }
}

std::optional<AdNetworkScreen::FullScreenAd> SecondAdNetworkSimulation::FullScreen() const {
    if (!showing_) return std::nullopt;
    AdNetworkScreen::FullScreenAd out;
    out.network = config_.name;
    const double watched = queue_.now() - showing_->startedAt;
    if (IsRewarded(showing_->placementId)) {
        out.kind = AdFormat::Rewarded;
        if (showing_->watched) {
            out.secondsUntilReward = 0.0;
        } else if (config_.rewardSeconds >= 0.0) {
            out.secondsUntilReward = std::max(0.0, config_.rewardSeconds - watched);
        }
    } else {
        out.kind = AdFormat::Interstitial;
    }
    out.closeEnabled = watched >= config_.closeDelaySeconds;
    return out;
}

bool SecondAdNetworkSimulation::PressClose() {
    // The delay is measured in queue time, so a press between pumps sees the time of the last one.
    // Closing a rewarded placement before it is watched is allowed and yields Skipped.
    if (!showing_ || queue_.now() - showing_->startedAt < config_.closeDelaySeconds) return false;
    Finish();
    return true;
}

}  // namespace engine
