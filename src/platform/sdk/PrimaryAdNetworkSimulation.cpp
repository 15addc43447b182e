/*
 * Plays the primary ad network inside the process: seeded draws decide how loads and shows turn
 * out, and a queue clock, advanced only in Pump, decides when. Loads wait in pending_ until Pump
 * finds them due or ResolveLoad picks them; settling one hands the game an Ad or marks a Banner
 * loaded. Full-screen ads and the consent form compete for the single showing_ slot, which Pump,
 * PressClose or Push empties. Ads, banners and forms belong to the game and point back to the
 * network weakly, so either side can go first.
 */
#include "sdk/PrimaryAdNetworkSimulation.h"

#include <algorithm>
#include <utility>

namespace engine {

// Error codes as the real SDK numbers them, so log lines read the same.
namespace {
constexpr int kCodeNetworkError = 2;
constexpr int kCodeNoFill = 3;
constexpr int kCodeAlreadyUsed = 1;
constexpr int kCodeInternal = 0;

// Every outcome but NoFill reads as a network error, including a load refused for its empty unit
// id.
AdError LoadError(LoadOutcome outcome) {
    if (outcome == LoadOutcome::NoFill) return {kCodeNoFill, "No fill."};
    return {kCodeNetworkError, "Network error."};
}
}  // namespace

// --- Full-screen ad ---
class PrimaryAdNetworkSimulation::Ad final : public PrimaryAdNetworkAd,
                                             public std::enable_shared_from_this<Ad> {
public:
    Ad(std::weak_ptr<PrimaryAdNetworkSimulation> network, AdFormat format)
        : network_(std::move(network)), format_(format) {}

    AdFormat format() const override { return format_; }
    bool CanShowAd() const override { return !destroyed_ && !used_; }
    void Show(EarnedCallback onUserEarnedReward) override {
        // Stored before ShowAd because the reward comes later: Earn reads earned_ from the ad when
        // the queued event is delivered.
        earned_ = std::move(onUserEarnedReward);
        if (auto network = network_.lock()) network->ShowAd(shared_from_this());
    }
    // Only sets a flag; events already queued are dropped when PostToAd checks it at delivery.
    void Destroy() override { destroyed_ = true; }

    std::weak_ptr<PrimaryAdNetworkSimulation> network_;
    AdFormat format_;
    EarnedCallback earned_;
    bool destroyed_ = false;
    bool used_ = false;  // shown or failed to show: a full-screen ad is good for one show
};

// --- Banner view ---
class PrimaryAdNetworkSimulation::Banner final : public PrimaryAdNetworkBanner,
                                                 public std::enable_shared_from_this<Banner> {
public:
    Banner(std::weak_ptr<PrimaryAdNetworkSimulation> network, std::string unitId, AdSize size,
           AdPosition position)
        : network_(std::move(network)), unitId_(std::move(unitId)), size_(size), position_(position) {}

    void LoadAd(const AdRequest& request) override {
        auto network = network_.lock();
        if (!network || destroyed_) return;
        const AdFormat format = size_ == AdSize::Banner() ? AdFormat::Banner : AdFormat::MediumRectangle;
        std::weak_ptr<Banner> self = weak_from_this();
        network->StartLoad({format, unitId_, request, ScreenOrientation::LandscapeLeft},
                           [self](LoadOutcome outcome) {
                               auto banner = self.lock();
                               if (!banner || banner->destroyed_) return;
                               if (outcome == LoadOutcome::Filled) {
                                   banner->loaded_ = true;
                                   // The handler is copied before the call, so it may replace or
                                   // clear OnBannerAdLoaded while it runs without destroying the
                                   // function being executed.
                                   if (auto handler = banner->OnBannerAdLoaded) handler();
                               } else if (auto handler = banner->OnBannerAdLoadFailed) {
                                   handler(LoadError(outcome));
                               }
                           });
    }
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    void SetPosition(AdPosition position) override { position_ = position; }
    void Destroy() override {
        destroyed_ = true;
        visible_ = false;
    }

    std::weak_ptr<PrimaryAdNetworkSimulation> network_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool visible_ = false;
    bool destroyed_ = false;
};

// --- Consent form ---
class PrimaryAdNetworkSimulation::Form final : public PrimaryAdNetworkConsentForm {
public:
    explicit Form(std::weak_ptr<PrimaryAdNetworkSimulation> network) : network_(std::move(network)) {}
    void Show(std::function<void(std::optional<AdError>)> onDismissed) override {
        if (auto network = network_.lock()) network->ShowForm(std::move(onDismissed));
    }

    std::weak_ptr<PrimaryAdNetworkSimulation> network_;
};

// --- Network ---
std::shared_ptr<PrimaryAdNetworkSimulation> PrimaryAdNetworkSimulation::Create(SimulatedAdConfig config,
                                                                               std::uint64_t seed) {
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<PrimaryAdNetworkSimulation>(
        new PrimaryAdNetworkSimulation(std::move(config), seed));
}

PrimaryAdNetworkSimulation::PrimaryAdNetworkSimulation(SimulatedAdConfig config, std::uint64_t seed)
    : config_(std::move(config)), random_(seed) {}

PrimaryAdNetworkSimulation::~PrimaryAdNetworkSimulation() = default;

// weak_from_this is empty until a shared_ptr owns the object, so this cannot run in the
// constructor; the entry points call it instead.
void PrimaryAdNetworkSimulation::KeepPumped() {
    queue_.KeepPumpedBy(weak_from_this());
}

void PrimaryAdNetworkSimulation::Initialize(std::function<void()> onComplete) {
    KeepPumped();
    // Set at once, while onComplete waits for delivery. The load methods do not check it, so they
    // work before initialisation.
    initialized_ = true;
    queue_.Post([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

// Only recorded for the accessor; Pump delivers events the same way for either value.
void PrimaryAdNetworkSimulation::SetRaiseAdEventsOnMainThread(bool value) {
    raiseOnMainThread_ = value;
}

std::shared_ptr<PrimaryAdNetworkBanner> PrimaryAdNetworkSimulation::CreateBanner(const std::string& unitId,
                                                                                 AdSize size,
                                                                                 AdPosition position) {
    KeepPumped();
    auto banner = std::make_shared<Banner>(weak_from_this(), unitId, size, position);
    banners_.push_back(banner);
    return banner;
}

// Draws the outcome and the settling time, then parks the load. With loadErrorRate 0.1 and
// fillRate 0.8, a draw of 0.05 is an error, 0.3 then 0.85 is no fill, and 0.3 then 0.5 fills.
void PrimaryAdNetworkSimulation::StartLoad(LoadRecord record, std::function<void(LoadOutcome)> settle) {
    KeepPumped();
    // Both draws happen now, so the outcome of a load does not depend on when it is settled.
    LoadOutcome outcome = LoadOutcome::Filled;
    // An empty unit id skips the error and fill draws but not the latency draw, so reordering
    // these steps changes what a seed produces.
    if (record.unitId.empty()) {
        outcome = LoadOutcome::Error;  // the real SDK refuses a request without an ad unit
    } else if (random_.Unit() < config_.loadErrorRate) {
        outcome = LoadOutcome::Error;
    } else if (random_.Unit() >= config_.fillRate) {
        outcome = LoadOutcome::NoFill;
    }
    // A point between the two limits: with 0.5 and 2.0 seconds, a draw of 0.4 gives 0.5 + 0.4 *
    // 1.5 = 1.1 seconds.
    const double latency =
        config_.minLoadSeconds + random_.Unit() * (config_.maxLoadSeconds - config_.minLoadSeconds);
    pending_.push_back({record.format, queue_.now() + latency, outcome, std::move(settle)});
    loads_.push_back(std::move(record));
}

void PrimaryAdNetworkSimulation::LoadFullScreen(LoadRecord record, LoadCallback done) {
    const AdFormat format = record.format;
    std::weak_ptr<PrimaryAdNetworkSimulation> self = weak_from_this();
    StartLoad(std::move(record), [self, format, done = std::move(done)](LoadOutcome outcome) {
        auto network = self.lock();
        if (!network || !done) return;
        if (outcome != LoadOutcome::Filled) {
            done(nullptr, LoadError(outcome));
            return;
        }
        auto ad = std::make_shared<Ad>(self, format);
        // Registered before the callback, so a Push made from inside it can already find this ad.
        network->lastLoaded_[format] = ad;
        // The network keeps only a weak reference: unless the callback stores the pointer, the ad
        // is gone when this lambda returns.
        done(ad, std::nullopt);
    });
}

void PrimaryAdNetworkSimulation::LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                                  LoadCallback done) {
    LoadFullScreen({AdFormat::Interstitial, unitId, request, ScreenOrientation::LandscapeLeft},
                   std::move(done));
}

void PrimaryAdNetworkSimulation::LoadRewarded(const std::string& unitId, const AdRequest& request,
                                              LoadCallback done) {
    LoadFullScreen({AdFormat::Rewarded, unitId, request, ScreenOrientation::LandscapeLeft}, std::move(done));
}

void PrimaryAdNetworkSimulation::LoadAppOpen(const std::string& unitId, ScreenOrientation orientation,
                                             const AdRequest& request, LoadCallback done) {
    LoadFullScreen({AdFormat::AppOpen, unitId, request, orientation}, std::move(done));
}

// Whether consent is required is fixed at the call, while the failure switch is read at delivery.
// EEA with one listed device id makes it required; EEA with an empty list leaves it to
// config_.consentRequired.
void PrimaryAdNetworkSimulation::UpdateConsentInfo(const ConsentRequestParameters& parameters,
                                                   ErrorCallback done) {
    KeepPumped();
    lastConsentRequest_ = parameters;
    // The debug region applies to listed test devices only; this desktop counts as one when any is listed.
    const bool required = config_.consentRequired || (parameters.debugGeography == DebugGeography::EEA &&
                                                      !parameters.testDeviceHashedIds.empty());
    std::weak_ptr<PrimaryAdNetworkSimulation> self = weak_from_this();
    queue_.Post([self, required, done = std::move(done)] {
        auto network = self.lock();
        // Without a callback the update ends here and consentStatus_ stays as it was.
        if (!network || !done) return;
        if (network->config_.consentUpdateFails) {
            done(AdError{kCodeNetworkError, "Consent information could not be updated."});
            return;
        }
        // A later update does not take back consent already obtained, and a failed one leaves the
        // status unchanged.
        if (network->consentStatus_ != ConsentStatus::Obtained)
            network->consentStatus_ = required ? ConsentStatus::Required : ConsentStatus::NotRequired;
        done(std::nullopt);
    });
}

bool PrimaryAdNetworkSimulation::IsConsentFormAvailable() const {
    return consentStatus_ == ConsentStatus::Required || consentStatus_ == ConsentStatus::Obtained;
}

void PrimaryAdNetworkSimulation::LoadConsentForm(FormCallback done) {
    KeepPumped();
    std::weak_ptr<PrimaryAdNetworkSimulation> self = weak_from_this();
    queue_.Post([self, done = std::move(done)] {
        auto network = self.lock();
        if (!network || !done) return;
        if (network->config_.consentFormLoadFails) {
            done(nullptr, AdError{kCodeInternal, "The consent form could not be loaded."});
            return;
        }
        done(std::make_shared<Form>(self), std::nullopt);
    });
}

// Both checks happen at delivery, so an ad released or destroyed after the event was queued hears
// nothing.
void PrimaryAdNetworkSimulation::PostToAd(const std::weak_ptr<Ad>& ad, std::function<void(Ad&)> deliver) {
    queue_.Post([ad, deliver = std::move(deliver)] {
        auto target = ad.lock();
        if (target && !target->destroyed_) deliver(*target);
    });
}

// Reports the first obstacle that applies: ad used or destroyed, screen occupied, random failure.
// The draw is made only when the first two pass, so a refused show does not shift the random
// sequence.
void PrimaryAdNetworkSimulation::ShowAd(const std::shared_ptr<Ad>& ad) {
    KeepPumped();
    lastShown_[ad->format_] = ad;
    std::optional<AdError> failure;
    if (!ad->CanShowAd()) {
        failure = AdError{kCodeAlreadyUsed, "The ad has already been shown or has expired."};
    } else if (showing_) {
        failure = AdError{kCodeInternal, "Another full-screen ad is being shown."};
    } else if (random_.Unit() < config_.showFailureRate) {
        failure = AdError{kCodeInternal, "Simulated show failure."};
    }
    // Must follow the CanShowAd check, which would otherwise refuse every ad. A show refused
    // because the screen is occupied uses the ad up too.
    ad->used_ = true;
    if (failure) {
        PostToAd(ad, [error = *failure](Ad& a) {
            if (auto handler = a.OnAdFullScreenContentFailed) handler(error);
        });
        return;
    }
    std::weak_ptr<Ad> weak = ad;
    // The closure captures this directly; it lives in showing_, a member, so it does not outlive
    // the network. The slot is taken at once, before Opened is delivered.
    showing_ = Showing{ad->format_, queue_.now(), false, weak, [this, weak] {
                           PostToAd(weak, [](Ad& a) {
                               if (auto handler = a.OnAdFullScreenContentClosed) handler();
                           });
                       }};
    PostToAd(weak, [](Ad& a) {
        if (auto handler = a.OnAdFullScreenContentOpened) handler();
    });
}

void PrimaryAdNetworkSimulation::ShowForm(std::function<void(std::optional<AdError>)> onDismissed) {
    KeepPumped();
    if (showing_) {
        queue_.Post([onDismissed = std::move(onDismissed)] {
            if (onDismissed) onDismissed(AdError{kCodeInternal, "Another full-screen ad is being shown."});
        });
        return;
    }
    showing_ =
        Showing{AdFormat::ConsentForm, queue_.now(), false, {}, [this, onDismissed = std::move(onDismissed)] {
                    // Changed before the dismissal is queued, so the callback already sees
                    // Obtained when it runs.
                    consentStatus_ = ConsentStatus::Obtained;
                    queue_.Post([onDismissed] {
                        if (onDismissed) onDismissed(std::nullopt);
                    });
                }};
}

void PrimaryAdNetworkSimulation::Earn(Ad& ad) {
    PostToAd(ad.weak_from_this(), [](Ad& a) {
        if (auto handler = a.earned_) handler(AdReward{"coins", 1.0});
    });
}

void PrimaryAdNetworkSimulation::CloseShowing() {
    if (!showing_) return;
    // Moved out first because reset destroys the Showing that owns the function.
    auto onClose = std::move(showing_->onClose);
    showing_.reset();
    onClose();
}

void PrimaryAdNetworkSimulation::Pump(double realSeconds) {
    // Time advances first so that loads and the shown ad are judged by the new clock; delivery
    // comes last so that events queued below go out too.
    queue_.Advance(realSeconds);
    if (!config_.holdLoads) {
        // Settling can start new loads (a failed banner retried by the game later): take the due ones first.
        std::vector<PendingLoad> due;
        // Loads not yet due stay at the front, and both halves keep request order. If two loads,
        // in this order, are due at 1.4 and 1.2, a pump reaching 1.5 settles the 1.4 one first.
        auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                           [&](const PendingLoad& p) { return p.due > queue_.now(); });
        std::move(split, pending_.end(), std::back_inserter(due));
        pending_.erase(split, pending_.end());
        for (auto& load : due) load.settle(load.outcome);
    }
    if (showing_) {
        const double watched = queue_.now() - showing_->startedAt;
        // The earned flag stops a second automatic reward. This test precedes the completion test
        // so that, with both limits at 5 seconds and a step reaching 6, the reward is queued
        // before the close.
        if (showing_->format == AdFormat::Rewarded && !showing_->earned && config_.rewardSeconds >= 0.0 &&
            watched >= config_.rewardSeconds) {
            showing_->earned = true;
            if (auto ad = showing_->ad.lock()) Earn(*ad);
        }
        if (config_.completeSeconds >= 0.0 && watched >= config_.completeSeconds) CloseShowing();
    }
    queue_.Deliver();
}

int PrimaryAdNetworkSimulation::PendingLoads(AdFormat format) const {
    return static_cast<int>(std::count_if(pending_.begin(), pending_.end(),
                                          [format](const PendingLoad& p) { return p.format == format; }));
}

bool PrimaryAdNetworkSimulation::ResolveLoad(AdFormat format, LoadOutcome outcome) {
    KeepPumped();
    // pending_ keeps request order, so the first match is the oldest. Its due time and drawn
    // outcome are ignored.
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [format](const PendingLoad& p) { return p.format == format; });
    if (it == pending_.end()) return false;
    auto settle = std::move(it->settle);
    pending_.erase(it);
    // The result reaches the game at the next pump, as a real SDK's callback would.
    queue_.Post([settle = std::move(settle), outcome] { settle(outcome); });
    return true;
}

void PrimaryAdNetworkSimulation::Push(AdFormat format, PrimaryAdEvent event) {
    KeepPumped();
    std::shared_ptr<Ad> ad;
    // The last shown ad wins over a newer loaded one for as long as it is still alive.
    if (auto it = lastShown_.find(format); it != lastShown_.end()) ad = it->second.lock();
    if (!ad) {
        if (auto it = lastLoaded_.find(format); it != lastLoaded_.end()) ad = it->second.lock();
    }
    if (!ad) return;
    // ad is non-null here, so the consent form, whose Showing has an empty ad, cannot match.
    const bool onScreen = showing_ && showing_->ad.lock() == ad;
    switch (event) {
        case PrimaryAdEvent::Opened:
            PostToAd(ad, [](Ad& a) {
                if (auto handler = a.OnAdFullScreenContentOpened) handler();
            });
            break;
        case PrimaryAdEvent::Earned:
            // Keeps Pump from adding its own reward for this show; further pushes still reach the
            // callback.
            if (onScreen) showing_->earned = true;
            Earn(*ad);
            break;
        case PrimaryAdEvent::Closed:
            // Cleared without running onClose, which would queue a second Closed event.
            if (onScreen) showing_.reset();
            PostToAd(ad, [](Ad& a) {
                if (auto handler = a.OnAdFullScreenContentClosed) handler();
            });
            break;
        case PrimaryAdEvent::FailedToShow:
            if (onScreen) showing_.reset();
            PostToAd(ad, [](Ad& a) {
                if (auto handler = a.OnAdFullScreenContentFailed)
                    handler(AdError{kCodeInternal, "Scripted failure."});
            });
            break;
    }
}

std::optional<AdNetworkScreen::FullScreenAd> PrimaryAdNetworkSimulation::FullScreen() const {
    if (!showing_) return std::nullopt;
    AdNetworkScreen::FullScreenAd out;
    out.network = config_.name;
    out.kind = showing_->format;
    const double watched = queue_.now() - showing_->startedAt;
    if (showing_->format == AdFormat::Rewarded) {
        // With the automatic reward switched off (scripted tests) there is no count to show.
        if (showing_->earned) {
            out.secondsUntilReward = 0.0;
        } else if (config_.rewardSeconds >= 0.0) {
            // With rewardSeconds 5 and 3.2 seconds watched this gives 1.8. The clamp prevents a
            // negative count when the limit has passed but Pump has not marked the reward yet.
            out.secondsUntilReward = std::max(0.0, config_.rewardSeconds - watched);
        }
    }
    out.closeEnabled = watched >= config_.closeDelaySeconds;
    return out;
}

std::vector<AdNetworkScreen::Banner> PrimaryAdNetworkSimulation::Banners() const {
    std::vector<AdNetworkScreen::Banner> out;
    for (const auto& weak : banners_) {
        auto banner = weak.lock();
        // Show after Destroy sets visible_ again, so destroyed_ needs its own test.
        if (banner && banner->visible_ && banner->loaded_ && !banner->destroyed_)
            out.push_back({config_.name, banner->position_, banner->size_});
    }
    return out;
}

// Applies the same limit as closeEnabled: with closeDelaySeconds 5, a press at 4.9 returns false
// and changes nothing. It closes the consent form as well as ads.
bool PrimaryAdNetworkSimulation::PressClose() {
    if (!showing_ || queue_.now() - showing_->startedAt < config_.closeDelaySeconds) return false;
    CloseShowing();
    return true;
}

}  // namespace engine
