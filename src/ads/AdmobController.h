#pragma once
// Client of the primary ad network: one small banner, one medium-rectangle banner, one interstitial,
// one rewarded and one app-open ad, each loaded ahead and shown on request. Sits on the persistent
// ads object next to AdsController, which decides when each kind is asked for. Every request first
// passes AdsController::CheckInitialization. Also holds the memory test of that gate, the
// four-second count-down before full-screen ads, the reward routine, the banner save and restore
// around full-screen ads, and the closing of the home scene's ad canvas.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Runtime.h"
#include "core/Statics.h"
#include "sdk/AdNetworkTypes.h"
#include "sdk/PrimaryAdNetworkAd.h"
#include "sdk/PrimaryAdNetworkBanner.h"

namespace engine {
class Canvas;
class RectTransform;
class Text;
}  // namespace engine

class AdmobController final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kLoadAd_AppOpen = "LoadAd_AppOpen";
    static constexpr std::string_view kStartInterstitialTimer = "StartInterstitialTimer";
    static constexpr std::string_view kStartRewardedTimer = "StartRewardedTimer";
    static constexpr std::string_view kGiveReward = "GiveReward";

    enum class BannerAdType {
        BANNER = 0,
        IAP_BANNER = 1,
        LEADER_BOARD = 2,
        MEDIUM_RECTANGE = 3,
        SMART_BANNER = 4,
        Adaptive = 5
    };

    /// Identifiers from the settings (ad_primary.*); the scene may override them before Awake.
    AdmobController();
    ~AdmobController() override;

    void Awake() override;

    /// Starts the network; once it is ready, its events are raised on the main thread.
    void Med_Initialize();
    /// A request carrying the game's one keyword (setting ad_primary.request_keyword).
    engine::AdRequest CreateAdRequest() const;

    // --- Small banner ---
    /// Creates and loads the view once (hidden), and sizes the banner backgrounds to the screen.
    void RequestBannerAd();
    /// Shows the banner at position index `bannerPositionIndex`. Without a view: requests one and
    /// returns false (the next call shows it).
    bool ShowBannerAd(int bannerPositionIndex);
    void HideBannerAd();

    // --- Medium rectangle (never shown together with the small banner) ---
    void RequestLargbanner();
    /// Hides the small banner and shows the medium one. Without a view: requests one, returns false.
    bool ShowLargeBannerAd();
    void HideLargeBannerAd();

    // --- Interstitial ---
    void RequestInterstitialAd();
    /// Whether the held interstitial can be shown; starts a load (and answers false) when none is held.
    bool IsInterstitialAdLoaded();
    /// Count-down, then the interstitial.
    void ShowInterstitialAd();
    /// The interstitial at once, when the gate passes and one is ready.
    void ShowInterstitialWithoutTimer();

    // --- Rewarded ---
    void RequestRewardedAd();
    bool IsRewardedAdLoaded();
    /// Count-down, then the rewarded ad. The reward is paid only when the network reports it earned
    /// before the ad closes, and at most once per show.
    void ShowRewardedAd();

    // --- App open ---
    /// Loads and then shows an app-open ad; closes the home ad canvas when the gate refuses or no ad comes.
    void LoadAd_AppOpen();
    /// Loads an app-open ad and keeps it.
    void LoadAd_AppOpenWithoutShowing();
    void ShowAd_AppOpen();

    /// Count-down routines (3, 2, 1, 0, one real second each, also while the game is paused), then the ad.
    engine::Routine StartInterstitialTimer();
    engine::Routine StartRewardedTimer();
    /// The count-down alone, shared by both networks: overlay on, 3-2-1-0, adTime back to 4.
    engine::Routine CountDown();
    /// Switches the count-down overlay off.
    void HideCountDown();
    /// A count-down is running (a full-screen ad is on its way).
    bool IsCountingDown() const { return countingDown_; }

    void InterstitialCallbacks(const std::shared_ptr<engine::PrimaryAdNetworkAd>& ad);
    void RewardedCallbacks(const std::shared_ptr<engine::PrimaryAdNetworkAd>& ad);
    void AppOpenCallbacks(const std::shared_ptr<engine::PrimaryAdNetworkAd>& ad);

    /// Waits `time` real seconds, then pays the reward MainManager::RewardNo names (RewardDispatch).
    static engine::Routine GiveReward(float time);

    /// Copies the banner flags before a full-screen ad.
    void BannerStatusSave();
    /// After a full-screen ad: the small banner if it was up, else the medium one (held back while
    /// RewardNo is 17), else only canDoNextReplay := true.
    void ReActivateBanners();
    /// Hides the home scene's ad canvas, once per run; only a canvas actually closed counts.
    void CloseAdCanvasOnMainMenu();

    /// Whether more than `threshold` MB (-1: memoryThreshHold) are available. Unreadable: false.
    bool IsMemory(int threshold);
    /// Reads the MemAvailable line of the device's memory file (Device::memInfoPath) into
    /// memoryAvailable (kB). False when the file is missing, unreadable or a number overflows.
    static bool LoadMemoryInfo();

    std::string appID;
    std::string AppOpenID;
    std::string bannerID;
    std::string mediumBannerID;
    std::string interstitialID;
    std::string rewardedID;
    std::string testBannerID;
    std::string testInterstitialID;
    std::string testRewardedID;
    /// App-open unit used in test mode.
    std::string testAppOpenID;
    /// The one keyword every request carries.
    std::string requestKeyword;
    BannerAdType banneryAdType = BannerAdType::Adaptive;
    /// Small-banner anchors by position index: 0 bottom (home), 1 top (races).
    std::vector<engine::AdPosition> bannerAdPosition{engine::AdPosition::Bottom, engine::AdPosition::Top};
    int selectedAdPosition_Banner = 0;
    std::shared_ptr<engine::PrimaryAdNetworkBanner> bannerViewAd;
    std::shared_ptr<engine::PrimaryAdNetworkBanner> LargBannerView;
    std::shared_ptr<engine::PrimaryAdNetworkAd> interstitialAd;
    std::shared_ptr<engine::PrimaryAdNetworkAd> rewardedAd;
    std::shared_ptr<engine::PrimaryAdNetworkAd> AppOpen_Ad;
    bool bannerShowStatus = false;
    bool medBannerShowStatus = false;
    bool TempBannerStatus = false;
    bool TempMediumBannerStatus = false;
    /// False from an interstitial request until a banner shows again; the result screens wait for it.
    bool canDoNextReplay = true;
    /// Its first child is the count-down overlay.
    engine::Ref<engine::GameObject> Timer;
    engine::Ref<engine::Text> timerText;
    /// Seconds left in the count-down.
    float adTime = 4.0f;
    /// Cover put up while an app-open ad shows.
    engine::Template AdBreak;
    engine::Ref<engine::GameObject> Ad_Panel;
    /// Backgrounds behind the small banner, by position index.
    std::array<engine::Ref<engine::RectTransform>, 2> BannerBg;
    /// Background behind the medium banner.
    engine::Ref<engine::RectTransform> RectBg;
    /// The canvas holding the backgrounds (its scaler settings).
    engine::Ref<engine::Canvas> scaler;
    /// The home scene's ad canvas has been closed in this run.
    bool isClosed = false;
    /// Megabytes of available memory that must be exceeded.
    int memoryThreshHold = 250;
    /// Last MemAvailable value read, in kB.
    static inline engine::Static<int> memoryAvailable{0};
    /// First run of digits in a line.

private:
    struct ShowOnce;

    /// AdsController::instance->CheckInitialization(); false without a controller.
    static bool Gate();
    static bool TestMode();
    /// The unit to use: the test unit when `configured` is empty or test mode is on (stored back).
    static const std::string& ChooseUnit(std::string& configured, const std::string& testUnit);
    engine::AdPosition PositionAt(int index) const;
    void LoadAppOpen(bool showWhenLoaded);
    void OnInterstitialClosed();
    void OnInterstitialFailed();

    std::shared_ptr<ShowOnce> rewardedShow_;  // the held rewarded ad's show state
    bool interstitialLoading_ = false;
    bool rewardedLoading_ = false;
    bool countingDown_ = false;
};
