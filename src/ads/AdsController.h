#pragma once
// The front door for every ad the game shows: small and medium banners, interstitials and rewarded
// videos. Chooses the network (the primary one when it holds an ad, else the second network),
// refuses everything while offline or short of memory, runs the four-second count-down before a
// second-network ad, and carries the second network's client and listener callbacks.
// One instance for the whole run (`AdsController::instance`); it sits on a persistent object next to
// its AdmobController.
//
// Rewarded videos: set MainManager::RewardNo, then call ShowRewarded(). The reward arrives later
// through RewardDispatch, and only when the network reports the video watched.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Routine.h"
#include "core/Statics.h"
#include "sdk/AdNetworkTypes.h"

class AdmobController;

class AdsController final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kStartUp = "StartUp";
    static constexpr std::string_view kStartInterstitialTimer = "StartInterstitialTimer";
    static constexpr std::string_view kStartRewardedTimer = "StartRewardedTimer";
    static constexpr std::string_view kGiveReward = "GiveReward";

    enum class AdNetwork { VEXA = 0, ADMOB = 1 };
    enum class AdType { BANNER = 0, INTERSTITIAL = 1, REWARDED = 2, LargeBanner = 3 };
    enum class AdResult { SUCCSSEFUL = 0, FAILD = 1 };
    using OnAdSuccess = std::function<void()>;

    /// The surviving controller; a later copy destroys itself.
    static inline engine::Static<engine::Ref<AdsController>> instance;

    /// Real seconds after a rewarded video in which its reward is paid (AdmobController::GiveReward).
    static constexpr double kRewardSettleSeconds = 0.2;
    /// Ends once a rewarded video just asked for is over: its count-down has run, the video (under
    /// which the game stands still) has closed and its reward has been paid. Ends soon when no
    /// video came. For buttons that stay pressed meanwhile.
    static engine::Routine VideoOver();

    /// Identifiers and the test switch from the settings (ad_second.*, ads.test_mode).
    AdsController();
    ~AdsController() override;

    void Awake() override;
    void Start() override;

    // --- Requests from the screens ---
    /// Small banner at position index 0 (bottom, home scene) or 1 (top, races).
    void ShowBanner(int bannerPositionIndex);
    void ShowMedBanner();
    /// Hides the small banner, then the medium one.
    void HideAllBanners();
    /// Interstitial after the four-second count-down. When neither network holds one, nothing is
    /// shown and the saved banners come back (isInterstitialShowing and canDoNextReplay untouched).
    void ShowInterstitial();
    /// Primary-network interstitial at once, or (none ready, or gate refused) close the home ad canvas.
    void ShowInterstitialWithoutTimer();
    /// Rewarded video for MainManager::RewardNo. Refused or unavailable: nothing shown, RewardNo kept.
    void ShowRewarded();
    /// SUCCSSEFUL runs onAdSuccess once and clears it; FAILD does nothing.
    void RewardedAdResult(AdResult adResult);
    /// Whether the device reports any network; stores it in isInternet.
    bool IsInternetConnection();
    /// The gate of every ad operation: online, more than 250 MB available, networks initialised
    /// (initialises them on the first pass). Re-reads the memory file on every call.
    bool CheckInitialization();

    // --- Second network ---
    /// Marks the networks initialised and starts the second one (a throw is logged, not retried).
    void DoAdsInitialization();
    /// Loads a second-network placement.
    void LoadAd(const std::string& _adUnitId);
    void ShowVexaInterstitialAd();
    void ShowVexaRewardedAd();
    /// Count-downs (3, 2, 1, 0 one real second apart), then the second network's placement.
    engine::Routine StartInterstitialTimer();
    engine::Routine StartRewardedTimer();

    // --- Second network's listener callbacks (main thread) ---
    void OnInitializationComplete();
    void OnInitializationFailed(engine::SecondAdInitError error, const std::string& message);
    void OnVexaAdsAdLoaded(const std::string& placementId);
    void OnVexaAdsFailedToLoad(const std::string& placementId, engine::SecondAdLoadError error,
                               const std::string& message);
    void OnVexaAdsShowFailure(const std::string& placementId, engine::SecondAdShowError error,
                              const std::string& message);
    void OnVexaAdsShowStart(const std::string& placementId);
    void OnVexaAdsShowClick(const std::string& placementId);
    /// Rewarded placement: pays (GiveReward) only when Completed, once per show. Interstitial:
    /// clears the interstitial flags and restores the banners.
    void OnVexaAdsShowComplete(const std::string& placementId,
                               engine::SecondAdShowCompletion showCompletionState);

    OnAdSuccess onAdSuccess;
    bool testMode = true;
    engine::Ref<AdmobController> admobController;
    bool isInternet = false;
    bool isAdInitialized = false;
    std::string vexaAdsID;
    std::string interstitialPlacementID;
    std::string URV_PlacementID;
    bool isVexaRewardedLoaded = false;
    bool isVexaInterstitialLoaded = false;
    /// An interstitial has been started and has not yet closed or failed.
    bool isInterstitialShowing = false;
    /// The home scene's main menu has been shown once in this run.
    bool isMenuEnabled = false;

private:
    class VexaRelay;

    engine::Routine StartUp();
    /// The count-down, then Show of `placementId` on the second network.
    engine::Routine VexaCountDownAndShow(std::string placementId);
    /// Banner save and hide that every full-screen request starts with.
    void SaveAndHideBanners();
    /// A second-network interstitial that will not show: the flags go back so nothing waits for it.
    void EndVexaInterstitial();

    std::shared_ptr<VexaRelay> relay_;
    std::set<std::string> vexaShowsOpen_;  // placements shown and not yet completed or failed
};
