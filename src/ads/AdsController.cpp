/*
 * Serves the screens' requests for banners, interstitials and rewarded videos, asking the primary
 * network through AdmobController first and falling back to the second network for full-screen ads
 * that have a count-down. A full-screen request saves and hides the banners, passes
 * CheckInitialization, then starts the ad. The second network answers through the relay, whose
 * callbacks settle the flags, pay rewards and load the next ad. The loaded flags and
 * vexaShowsOpen_ join the two halves: a placement is offered after its load is reported, and a
 * show's result counts while that show is open. Awake must come before the first gate pass,
 * because it creates the relay.
 */
#include "ads/AdsController.h"

#include <exception>
#include <utility>

#include "ads/AdmobController.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "sdk/AdNetworks.h"
#include "services/Device.h"
#include "services/Log.h"
#include "services/Settings.h"
#include "storage/PlayerPrefs.h"

using engine::Log;

// The second network holds its listener weakly; this relay is that listener and forwards to the
// controller while it lives.
class AdsController::VexaRelay final : public engine::SecondAdNetworkListener {
public:
    explicit VexaRelay(AdsController& owner) : owner_(owner) {}

    void OnInitializationComplete() override {
        if (auto* c = owner_.get()) c->OnInitializationComplete();
    }
    void OnInitializationFailed(engine::SecondAdInitError error, const std::string& message) override {
        if (auto* c = owner_.get()) c->OnInitializationFailed(error, message);
    }
    void OnAdLoaded(const std::string& placementId) override {
        if (auto* c = owner_.get()) c->OnVexaAdsAdLoaded(placementId);
    }
    void OnFailedToLoad(const std::string& placementId, engine::SecondAdLoadError error,
                        const std::string& message) override {
        if (auto* c = owner_.get()) c->OnVexaAdsFailedToLoad(placementId, error, message);
    }
    void OnShowFailure(const std::string& placementId, engine::SecondAdShowError error,
                       const std::string& message) override {
        if (auto* c = owner_.get()) c->OnVexaAdsShowFailure(placementId, error, message);
    }
    void OnShowStart(const std::string& placementId) override {
        if (auto* c = owner_.get()) c->OnVexaAdsShowStart(placementId);
    }
    void OnShowClick(const std::string& placementId) override {
        if (auto* c = owner_.get()) c->OnVexaAdsShowClick(placementId);
    }
    void OnShowComplete(const std::string& placementId, engine::SecondAdShowCompletion state) override {
        if (auto* c = owner_.get()) c->OnVexaAdsShowComplete(placementId, state);
    }

private:
    engine::Ref<AdsController> owner_;
};

AdsController::AdsController() {
    const auto& settings = engine::Services::Get<engine::Settings>();
    // Falls back to true, so a build without this setting starts the second network in test mode;
    // live ads need an explicit false.
    testMode = settings.GetBool("ads.test_mode", true);
    vexaAdsID = settings.GetString("ad_second.game_id");
    interstitialPlacementID = settings.GetString("ad_second.interstitial_placement", "Interstitial_Android");
    URV_PlacementID = settings.GetString("ad_second.rewarded_placement", "Rewarded_Android");
}

AdsController::~AdsController() = default;

void AdsController::Awake() {
    if (instance && instance.ptr() != this) {
        // A later scene brought its own copy: the first one stays in charge, with its state.
        engine::Destroy(gameObject());
        return;
    }
    instance = engine::Ref<AdsController>(this);
    engine::DontDestroyOnLoad(gameObject());
    // The controller owns the relay, as the network holds it weakly; letting go of this pointer
    // would end the callbacks.
    relay_ = std::make_shared<VexaRelay>(*this);
    // Only the presence of the key matters here, not its value. Both defaults are written on the
    // first run alone, so a ShowAdmobAds value stored later survives the next start.
    if (!engine::PlayerPrefs::HasKey("newUser")) {
        engine::PlayerPrefs::SetInt("newUser", 0);
        engine::PlayerPrefs::SetInt("ShowAdmobAds", 0);
    }
    engine::Services::Get<engine::Device>().sleepTimeout = engine::Device::kNeverSleep;
}

void AdsController::Start() {
    // Keeps a duplicate copy from running the start-up requests a second time, should its Start
    // still be called after Awake asked for its destruction.
    if (instance.ptr() != this) return;
    StartCoroutine(kStartUp, StartUp());
}

engine::Routine AdsController::StartUp() {
    if (!IsInternetConnection()) {
        // With the flag down, the next gate pass made online initialises the networks.
        isAdInitialized = false;
        co_return;
    }
    if (!CheckInitialization()) co_return;
    // The gate pass above has started the networks, and the first loads follow two seconds later.
    // The ad client is looked up after the wait, since a pointer taken before it could be stale by
    // now.
    co_await engine::Wait(2.0);
    auto* admob = admobController.get();
    if (!admob) co_return;
    admob->RequestInterstitialAd();
    admob->RequestBannerAd();
    admob->RequestLargbanner();
    // A missing key also reads as 0, so the app-open ad is loaded ahead until something stores
    // another value.
    if (engine::PlayerPrefs::GetInt("isFirstSession", 0) == 0) admob->LoadAd_AppOpenWithoutShowing();
    admob->RequestRewardedAd();
}

// --- Requests from the screens ---

void AdsController::ShowBanner(int bannerPositionIndex) {
    if (auto* admob = admobController.get()) admob->ShowBannerAd(bannerPositionIndex);
}

void AdsController::ShowMedBanner() {
    if (auto* admob = admobController.get()) admob->ShowLargeBannerAd();
}

void AdsController::HideAllBanners() {
    if (auto* admob = admobController.get()) {
        admob->HideBannerAd();
        admob->HideLargeBannerAd();
    }
}

void AdsController::SaveAndHideBanners() {
    // Saving must come before hiding: the copy is taken from the live banner flags, and afterwards
    // it would record both banners as off and leave ReActivateBanners nothing to restore.
    if (auto* admob = admobController.get()) admob->BannerStatusSave();
    HideAllBanners();
}

void AdsController::ShowInterstitial() {
    auto* admob = admobController.get();
    // A second request during a count-down would save the hidden banners over the real ones.
    if (admob && admob->IsCountingDown()) return;
    SaveAndHideBanners();
    if (!CheckInitialization() || !admob) return;
    // This check also starts a primary load when none is held, so a request served by the second
    // network below still prepares the primary one for next time.
    if (admob->IsInterstitialAdLoaded()) {
        isInterstitialShowing = true;
        admob->canDoNextReplay = false;
        admob->ShowInterstitialAd();
    } else if (isVexaInterstitialLoaded) {
        // Both flags are set before the count-down starts, not when the ad appears, so that the
        // result screens already wait during those seconds.
        isInterstitialShowing = true;
        admob->canDoNextReplay = false;
        ShowVexaInterstitialAd();
    } else {
        // No ad to wait for: the flags stay as they were, so Next, Restart and pausing keep working,
        // and whatever banner the screen had comes back.
        Log::Info("No interstitial ready on either network");
        admob->ReActivateBanners();
    }
}

void AdsController::ShowInterstitialWithoutTimer() {
    auto* admob = admobController.get();
    if (admob && admob->IsCountingDown()) return;
    SaveAndHideBanners();
    if (!admob) return;
    // There is no fallback to the second network here, because its shows run behind a count-down.
    // When the primary has nothing ready, the home ad canvas is closed instead.
    if (CheckInitialization() && admob->IsInterstitialAdLoaded()) {
        isInterstitialShowing = true;
        admob->ShowInterstitialWithoutTimer();
        return;
    }
    admob->CloseAdCanvasOnMainMenu();
}

void AdsController::ShowRewarded() {
    auto* admob = admobController.get();
    if (admob && admob->IsCountingDown()) return;
    SaveAndHideBanners();
    if (!CheckInitialization() || !admob) {
        // A refused request gives up its callback; if it were kept, the success of some later ad
        // would run it.
        onAdSuccess = nullptr;
        return;
    }
    if (admob->IsRewardedAdLoaded()) {
        admob->ShowRewardedAd();
    } else if (isVexaRewardedLoaded) {
        ShowVexaRewardedAd();
    }
}

engine::Routine AdsController::VideoOver() {
    // The wait also ends when either controller is gone, so a button waiting on this routine is
    // not held for good. The 0.2 real seconds that follow outlast the 0.02 passed to GiveReward
    // after a second-network video.
    co_await engine::WaitWhile([] {
        const AdsController* ads = instance.ptr();
        return ads && ads->admobController && ads->admobController->IsCountingDown();
    });
    co_await engine::WaitRealtime(kRewardSettleSeconds);
}

void AdsController::RewardedAdResult(AdResult adResult) {
    if (adResult != AdResult::SUCCSSEFUL || !onAdSuccess) return;
    // The callback is taken out and the member cleared before the call. This way it can store a
    // new onAdSuccess without losing it, and a nested result cannot run the same one twice.
    auto callback = std::move(onAdSuccess);
    onAdSuccess = nullptr;
    callback();
}

bool AdsController::IsInternetConnection() {
    isInternet =
        engine::Services::Get<engine::Device>().reachability != engine::Device::Reachability::NotReachable;
    return isInternet;
}

// The checks run on every call, but initialisation happens only while isAdInitialized is false.
// The threshold -1 selects memoryThreshHold, 250 MB by default. A pass means that initialisation
// was started, not that an ad is ready.
bool AdsController::CheckInitialization() {
    if (!IsInternetConnection()) return false;
    auto* admob = admobController.get();
    if (!admob || !admob->IsMemory(-1)) return false;
    if (!isAdInitialized) {
        admob->Med_Initialize();
        DoAdsInitialization();
    }
    return true;
}

// --- Second network ---

void AdsController::DoAdsInitialization() {
    // Set before the attempt, so an Initialize that throws is not repeated by each later gate
    // pass.
    isAdInitialized = true;
    try {
        engine::Services::Get<engine::AdNetworks>().second().Initialize(vexaAdsID, testMode, relay_);
    } catch (const std::exception&) {
        Log::Error("Admob Cannot Initialize");
    }
}

void AdsController::LoadAd(const std::string& _adUnitId) {
    engine::Services::Get<engine::AdNetworks>().second().Load(_adUnitId, relay_);
}

void AdsController::ShowVexaInterstitialAd() {
    StartCoroutine(kStartInterstitialTimer, StartInterstitialTimer());
}

void AdsController::ShowVexaRewardedAd() {
    StartCoroutine(kStartRewardedTimer, StartRewardedTimer());
}

engine::Routine AdsController::StartInterstitialTimer() {
    return VexaCountDownAndShow(interstitialPlacementID);
}

engine::Routine AdsController::StartRewardedTimer() {
    return VexaCountDownAndShow(URV_PlacementID);
}

// The placement is taken by value because the routine outlives its caller: it is suspended through
// the count-down, and a reference could dangle by then.
engine::Routine AdsController::VexaCountDownAndShow(std::string placementId) {
    // Held as a Ref and tested again after the count-down, since the ad client may be destroyed
    // while the routine sleeps.
    engine::Ref<AdmobController> admob = admobController;
    if (admob) co_await admob->CountDown();
    bool shown = false;
    try {
        engine::Services::Get<engine::AdNetworks>().second().Show(placementId, relay_);
        shown = true;
    } catch (const std::exception& e) {
        Log::Error("Second network could not show {}: {}",
                   placementId == URV_PlacementID ? "rewarded" : "interstitial", e.what());
    }
    // Only a show that did not throw is entered as open, which is what lets its completion or
    // failure be handled later. After a throw no callback can be expected, so an interstitial has
    // its flags put back here.
    if (shown) {
        vexaShowsOpen_.insert(placementId);
    } else if (placementId == interstitialPlacementID) {
        EndVexaInterstitial();
    }
    // Runs after success and failure alike; otherwise a failed show would leave the overlay on the
    // screen.
    if (admob) admob->HideCountDown();
}

void AdsController::EndVexaInterstitial() {
    isInterstitialShowing = false;
    if (auto* admob = admobController.get()) admob->canDoNextReplay = true;
}

// --- Listener callbacks ---

void AdsController::OnInitializationComplete() {
    // Neither placement is requested before the network reports itself ready. Until their loads
    // are reported, the loaded flags stay false and requests can be met by the primary network
    // alone.
    LoadAd(interstitialPlacementID);
    LoadAd(URV_PlacementID);
}

void AdsController::OnInitializationFailed(engine::SecondAdInitError, const std::string&) {}

void AdsController::OnVexaAdsAdLoaded(const std::string& placementId) {
    if (placementId == interstitialPlacementID) isVexaInterstitialLoaded = true;
    if (placementId == URV_PlacementID) isVexaRewardedLoaded = true;
}

void AdsController::OnVexaAdsFailedToLoad(const std::string& placementId, engine::SecondAdLoadError,
                                          const std::string&) {
    // A rewarded placement that fails to load is not retried.
    if (placementId != interstitialPlacementID) return;
    isVexaInterstitialLoaded = false;
    isInterstitialShowing = false;
    if (auto* admob = admobController.get()) admob->ReActivateBanners();
}

void AdsController::OnVexaAdsShowFailure(const std::string& placementId, engine::SecondAdShowError,
                                         const std::string&) {
    if (vexaShowsOpen_.erase(placementId) == 0) return;  // a repeated report of a show already ended
    if (placementId == interstitialPlacementID) EndVexaInterstitial();
    // A show uses up the attempt, so the same placement is requested again for the next one.
    LoadAd(placementId);
}

void AdsController::OnVexaAdsShowStart(const std::string&) {}

void AdsController::OnVexaAdsShowClick(const std::string&) {}

void AdsController::OnVexaAdsShowComplete(const std::string& placementId,
                                          engine::SecondAdShowCompletion showCompletionState) {
    if (vexaShowsOpen_.erase(placementId) == 0) return;  // one result per show, however often reported
    const bool watched = showCompletionState == engine::SecondAdShowCompletion::Completed;
    if (placementId == interstitialPlacementID) {
        // An interstitial counts as a success whatever the completion state, so a waiting
        // onAdSuccess runs even if the ad was skipped. The rewarded branch below asks for
        // Completed.
        RewardedAdResult(AdResult::SUCCSSEFUL);
        isVexaInterstitialLoaded = false;
        isInterstitialShowing = false;
        if (auto* admob = admobController.get()) admob->ReActivateBanners();
    } else if (placementId == URV_PlacementID) {
        RewardedAdResult(watched ? AdResult::SUCCSSEFUL : AdResult::FAILD);
        // Cleared before the LoadAd at the end, whose callback raises it again; in the opposite
        // order a prompt load report could be wiped out.
        isVexaRewardedLoaded = false;
        // A skipped video pays nothing.
        if (watched) StartCoroutine(kGiveReward, AdmobController::GiveReward(0.02f));
    }
    LoadAd(placementId);
}
