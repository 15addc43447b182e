/*
 * Runs the banner, interstitial, rewarded and app-open ads of the primary network. A request
 * passes Gate, starts a load, and the load's callback attaches the close and failure handlers
 * before storing the ad. Those handlers restore banners, ask for the next ad, pay a reward or
 * close the home canvas, depending on the kind of ad. Interstitial and rewarded ads can be shown
 * after a shared count-down; an app-open show first saves the banner flags and hides both banners,
 * so that ReActivateBanners can bring the right one back. A separate part reads the device's
 * available memory and compares it with a threshold.
 */
#include "ads/AdmobController.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "ads/AdOnMainMenu.h"
#include "ads/AdsController.h"
#include "ads/RewardDispatch.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "sdk/AdNetworks.h"
#include "services/Device.h"
#include "services/Log.h"
#include "services/Settings.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

using engine::Log;

// One show of a full-screen ad: the first close or failure ends it, later repeats are ignored, and an
// earned reward counts only while the show is still open.
struct AdmobController::ShowOnce {
    bool finished = false;
    // Written by the reward callback in StartRewardedTimer and read by the close handler from
    // RewardedCallbacks, which share one ShowOnce. Interstitial and app-open shows leave it false.
    bool earned = false;
};

namespace {

engine::PrimaryAdNetwork& Network() {
    return engine::Services::Get<engine::AdNetworks>().primary();
}

// A reference that is unset or whose object is gone is skipped, so callers can pass optional scene
// parts unchecked.
void SetShown(const engine::Ref<engine::RectTransform>& rect, bool shown) {
    if (auto* r = rect.get()) r->gameObject().SetActive(shown);
}

void SetSize(const engine::Ref<engine::RectTransform>& rect, float width, float height) {
    if (auto* r = rect.get()) r->sizeDelta = engine::Vector2{width, height};
}

}  // namespace

// Reads the unit ids once, so the Settings service has to be registered before a controller is
// constructed. A later change of the settings does not reach these fields.
AdmobController::AdmobController() {
    const auto& s = engine::Services::Get<engine::Settings>();
    appID = s.GetString("ad_primary.app_id");
    AppOpenID = s.GetString("ad_primary.app_open_id");
    bannerID = s.GetString("ad_primary.banner_id");
    mediumBannerID = s.GetString("ad_primary.medium_banner_id");
    interstitialID = s.GetString("ad_primary.interstitial_id");
    rewardedID = s.GetString("ad_primary.rewarded_id");
    testBannerID = s.GetString("ad_primary.test_banner_id");
    testInterstitialID = s.GetString("ad_primary.test_interstitial_id");
    testRewardedID = s.GetString("ad_primary.test_rewarded_id");
    testAppOpenID = s.GetString("ad_primary.test_app_open_id");
    requestKeyword = s.GetString("ad_primary.request_keyword", "game");
}

AdmobController::~AdmobController() = default;

void AdmobController::Awake() {
    // ShowAd_AppOpen schedules this load by name through Invoke, so the name has to be bound
    // before the first delayed call.
    RegisterInvokable(kLoadAd_AppOpen, [this] { LoadAd_AppOpen(); });
}

// With no AdsController the gate is closed, and the instance is tested first because the check is
// made through it. Network loads are started only behind this gate.
bool AdmobController::Gate() {
    return AdsController::instance && AdsController::instance->CheckInitialization();
}

bool AdmobController::TestMode() {
    return AdsController::instance && AdsController::instance->testMode;
}

// Writes the test unit into the configured field itself rather than returning it for one call.
// Once an empty id or test mode has caused the swap, later requests use the test unit too, even if
// test mode is switched off afterwards.
const std::string& AdmobController::ChooseUnit(std::string& configured, const std::string& testUnit) {
    if (configured.empty() || TestMode()) configured = testUnit;
    return configured;
}

engine::AdPosition AdmobController::PositionAt(int index) const {
    // Both bounds are checked while the index is still signed; cast to size_t, -1 would become a
    // huge subscript.
    if (index < 0 || index >= static_cast<int>(bannerAdPosition.size())) {
        Log::Error("No banner position {}; using the bottom", index);
        return engine::AdPosition::Bottom;
    }
    return bannerAdPosition[static_cast<size_t>(index)];
}

void AdmobController::Med_Initialize() {
    // The ad handlers in this class change scene objects and plain flags without locks, so their
    // events are asked for on the main thread as soon as the network is initialized.
    Network().Initialize([] { Network().SetRaiseAdEventsOnMainThread(true); });
}

engine::AdRequest AdmobController::CreateAdRequest() const {
    return engine::AdRequest{{requestKeyword}};
}

// --- Small banner ---

void AdmobController::RequestBannerAd() {
    Log::Info("Banner Initialization Started");
    // One small banner is kept and reused: while a view exists, a further request neither creates
    // nor loads another.
    if (!Gate() || bannerViewAd) return;
    bannerViewAd = Network().CreateBanner(ChooseUnit(bannerID, testBannerID), engine::AdSize::Banner(),
                                          PositionAt(selectedAdPosition_Banner));
    bannerViewAd->LoadAd(CreateAdRequest());
    // A new banner stays hidden, with bannerShowStatus false, until ShowBannerAd is called again
    // and finds the view.
    HideBannerAd();
    const engine::Vector2 screen = engine::Canvas::ScreenSize();  // pixels
    const float width = screen.x;
    const float height = screen.y;
    if (auto* s = scaler.get()) s->referenceResolution = screen;
    // The sizes are shares of the screen in pixels, matching the reference resolution set just
    // above. On a 1920 x 1080 screen the first background becomes 768 x 151.2, the second 748.8 x
    // 151.2 and the medium banner's 700.8 x 680.4.
    SetSize(BannerBg[0], width * 0.40f, height * 0.14f);
    SetSize(BannerBg[1], width * 0.39f, height * 0.14f);
    SetSize(RectBg, width * 0.365f, height * 0.63f);
}

bool AdmobController::ShowBannerAd(int bannerPositionIndex) {
    // Stored before the view is tested, because RequestBannerAd places a new banner by this index
    // and ReActivateBanners later reuses it.
    selectedAdPosition_Banner = bannerPositionIndex;
    for (const auto& bg : BannerBg) SetShown(bg, false);
    // False means nothing is on screen yet: this call only requested the banner, and the caller
    // has to ask again to see it. canDoNextReplay is left unchanged in that case.
    if (!bannerViewAd) {
        RequestBannerAd();
        return false;
    }
    if (bannerPositionIndex >= 0 && bannerPositionIndex < static_cast<int>(BannerBg.size()))
        SetShown(BannerBg[static_cast<size_t>(bannerPositionIndex)], true);
    bannerViewAd->SetPosition(PositionAt(bannerPositionIndex));
    bannerViewAd->Show();
    bannerShowStatus = true;
    canDoNextReplay = true;
    return true;
}

// Clears the status flag as well as the view, so anyone who wants the banner back must call
// BannerStatusSave before this.
void AdmobController::HideBannerAd() {
    if (bannerViewAd) bannerViewAd->Hide();
    bannerShowStatus = false;
    for (const auto& bg : BannerBg) SetShown(bg, false);
}

// --- Medium rectangle ---

void AdmobController::RequestLargbanner() {
    if (!Gate() || LargBannerView) return;
    LargBannerView = Network().CreateBanner(ChooseUnit(mediumBannerID, testBannerID),
                                            engine::AdSize::MediumRectangle(), engine::AdPosition::TopRight);
    LargBannerView->LoadAd(CreateAdRequest());
    HideLargeBannerAd();
}

bool AdmobController::ShowLargeBannerAd() {
    SetShown(RectBg, false);
    if (!LargBannerView) {
        RequestLargbanner();
        return false;
    }
    // The small banner gives way to the medium one, but only once a medium view exists; the early
    // return above leaves the small banner as it was.
    HideBannerAd();
    SetShown(RectBg, true);
    LargBannerView->Show();
    medBannerShowStatus = true;
    canDoNextReplay = true;
    return true;
}

void AdmobController::HideLargeBannerAd() {
    if (LargBannerView) LargBannerView->Hide();
    medBannerShowStatus = false;
    SetShown(RectBg, false);
}

// --- Interstitial ---

void AdmobController::RequestInterstitialAd() {
    if (!Gate()) return;
    // A stored ad that can still be shown is kept and no load is started. One that cannot, such as
    // an ad already used, is destroyed first so that the new load can take its place.
    if (interstitialAd) {
        if (interstitialAd->CanShowAd()) return;
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    if (interstitialLoading_) return;  // one load in flight is enough
    interstitialLoading_ = true;
    // The load may finish after this object is gone, so the callback holds a Ref and tests it
    // instead of using `this`.
    engine::Ref<AdmobController> self(this);
    Network().LoadInterstitial(
        ChooseUnit(interstitialID, testInterstitialID), CreateAdRequest(),
        [self](std::shared_ptr<engine::PrimaryAdNetworkAd> ad, std::optional<engine::AdError> error) {
            auto* me = self.get();
            if (!me) return;
            me->interstitialLoading_ = false;
            if (error || !ad) {
                Log::Error("interstitial ad failed to load an ad with error : {}",
                           error ? error->message : "no ad");
                return;
            }
            // Handlers go on before the move, which leaves `ad` empty, and before the ad is stored
            // where a show could reach it.
            me->InterstitialCallbacks(ad);
            me->interstitialAd = std::move(ad);
        });
}

// Asking also fetches: with no ad stored this starts a load and answers false, so a later call can
// succeed.
bool AdmobController::IsInterstitialAdLoaded() {
    if (interstitialAd) return interstitialAd->CanShowAd();
    RequestInterstitialAd();
    return false;
}

void AdmobController::ShowInterstitialAd() {
    // Starts the count-down without testing for an ad. If none is stored when the count ends,
    // StartInterstitialTimer takes the failure path.
    StartCoroutine(kStartInterstitialTimer, StartInterstitialTimer());
}

void AdmobController::ShowInterstitialWithoutTimer() {
    if (Gate() && IsInterstitialAdLoaded()) interstitialAd->Show();
}

void AdmobController::InterstitialCallbacks(const std::shared_ptr<engine::PrimaryAdNetworkAd>& ad) {
    try {
        engine::Ref<AdmobController> self(this);
        // Each loaded ad gets its own ShowOnce, shared by its two handlers, so an event repeated
        // by an old ad cannot end the show of a newer one.
        auto show = std::make_shared<ShowOnce>();
        ad->OnAdFullScreenContentClosed = [self, show] {
            if (show->finished) return;
            show->finished = true;
            if (auto* me = self.get()) me->OnInterstitialClosed();
        };
        ad->OnAdFullScreenContentFailed = [self, show](const engine::AdError&) {
            if (show->finished) return;
            show->finished = true;
            if (auto* me = self.get()) me->OnInterstitialFailed();
        };
    } catch (const std::exception&) {
        Log::Error("Inter HANDLER iSSUE");
    }
}

// Clears the showing flag first, then restores the saved banner and requests the next
// interstitial. Closing the home canvas comes last, as disabling it asks AdsController for the
// small banner.
void AdmobController::OnInterstitialClosed() {
    if (AdsController::instance) AdsController::instance->isInterstitialShowing = false;
    ReActivateBanners();
    RequestInterstitialAd();
    CloseAdCanvasOnMainMenu();
}

void AdmobController::OnInterstitialFailed() {
    if (AdsController::instance) AdsController::instance->isInterstitialShowing = false;
    CloseAdCanvasOnMainMenu();
    canDoNextReplay = true;
}

// --- Rewarded ---

void AdmobController::RequestRewardedAd() {
    try {
        if (!Gate()) return;
        if (rewardedAd) {
            if (rewardedAd->CanShowAd()) return;
            rewardedAd->Destroy();
            rewardedAd.reset();
            // Drops this class's hold on the old show together with its ad, so the next count-down
            // cannot pair a new ad with an old reward state.
            rewardedShow_.reset();
        }
        if (rewardedLoading_) return;
        rewardedLoading_ = true;
        engine::Ref<AdmobController> self(this);
        Network().LoadRewarded(
            ChooseUnit(rewardedID, testRewardedID), CreateAdRequest(),
            [self](std::shared_ptr<engine::PrimaryAdNetworkAd> ad, std::optional<engine::AdError> error) {
                auto* me = self.get();
                if (!me) return;
                me->rewardedLoading_ = false;
                if (error || !ad) {
                    Log::Error("Rewarded ad failed to load an ad with error : {}",
                               error ? error->message : "no ad");
                    return;
                }
                me->RewardedCallbacks(ad);
                me->rewardedAd = std::move(ad);
            });
    } catch (const std::exception&) {
        // Without this reset, an exception thrown after the flag was set would make every later
        // request return early as if a load were still running.
        rewardedLoading_ = false;
        Log::Error("Rewarded Ad Load Issue ");
    }
}

bool AdmobController::IsRewardedAdLoaded() {
    if (rewardedAd) return rewardedAd->CanShowAd();
    RequestRewardedAd();
    return false;
}

void AdmobController::ShowRewardedAd() {
    if (Gate() && IsRewardedAdLoaded()) StartCoroutine(kStartRewardedTimer, StartRewardedTimer());
}

void AdmobController::RewardedCallbacks(const std::shared_ptr<engine::PrimaryAdNetworkAd>& ad) {
    try {
        engine::Ref<AdmobController> self(this);
        auto show = std::make_shared<ShowOnce>();
        ad->OnAdFullScreenContentClosed = [self, show] {
            if (show->finished) return;
            show->finished = true;
            auto* me = self.get();
            if (!me) return;
            // Closed before the network reported the reward earned: a skipped video pays nothing.
            if (show->earned) me->StartCoroutine(kGiveReward, GiveReward(0.02f));
            // GiveReward waits before it dispatches, so this call still sees the RewardNo of the
            // reward about to be paid.
            me->ReActivateBanners();
            me->RequestRewardedAd();
        };
        ad->OnAdFullScreenContentFailed = [show](const engine::AdError&) {
            if (show->finished) return;
            show->finished = true;
            if (AdsController::instance)
                AdsController::instance->RewardedAdResult(AdsController::AdResult::FAILD);
        };
        // Kept so that StartRewardedTimer can reach the same state the handlers use and mark the
        // reward as earned.
        rewardedShow_ = std::move(show);
    } catch (const std::exception&) {
        Log::Error("Rewarded HANDLER iSSUE");
    }
}

// --- App open ---

void AdmobController::LoadAd_AppOpen() {
    // With the gate closed no load starts and no callback will come, so the home canvas has to be
    // closed here.
    if (!Gate()) {
        CloseAdCanvasOnMainMenu();
        return;
    }
    LoadAppOpen(true);
}

void AdmobController::LoadAd_AppOpenWithoutShowing() {
    if (!Gate()) return;
    LoadAppOpen(false);
}

void AdmobController::LoadAppOpen(bool showWhenLoaded) {
    if (TestMode()) AppOpenID = testAppOpenID;
    // An app-open ad is always replaced, even if it could still be shown, unlike the interstitial
    // and rewarded requests, which keep a usable ad.
    if (AppOpen_Ad) {
        AppOpen_Ad->Destroy();
        AppOpen_Ad.reset();
    }
    engine::Ref<AdmobController> self(this);
    Network().LoadAppOpen(AppOpenID, engine::ScreenOrientation::LandscapeLeft, engine::AdRequest{},
                          [self, showWhenLoaded](std::shared_ptr<engine::PrimaryAdNetworkAd> ad,
                                                 std::optional<engine::AdError> error) {
                              auto* me = self.get();
                              if (!me) return;
                              if (error || !ad) {
                                  Log::Error("app open ad failed to load an ad with error : {}",
                                             error ? error->message : "no ad");
                                  // The home canvas waits for this ad; with none coming it must not stay up.
                                  if (showWhenLoaded) me->CloseAdCanvasOnMainMenu();
                                  return;
                              }
                              me->AppOpenCallbacks(ad);
                              // Must be stored before ShowAd_AppOpen runs, which would otherwise
                              // find no ad and schedule another load.
                              me->AppOpen_Ad = std::move(ad);
                              if (showWhenLoaded) me->ShowAd_AppOpen();
                          });
}

void AdmobController::ShowAd_AppOpen() {
    try {
        if (!Gate()) return;
        if (!AppOpen_Ad) {
            // With no ad ready, a load is scheduled one second later through LoadAd_AppOpen, which
            // shows the ad when it arrives.
            Invoke(kLoadAd_AppOpen, 1.0f);
            return;
        }
        if (!AppOpen_Ad->CanShowAd()) return;
        if (!Ad_Panel) Ad_Panel = engine::Ref<engine::GameObject>(&engine::Instantiate(AdBreak));
        // Has to come before the two hides, since they clear the flags it copies. In the other
        // order both copies would be false and ReActivateBanners would restore nothing.
        BannerStatusSave();
        HideBannerAd();
        HideLargeBannerAd();
        AppOpen_Ad->Show();
    } catch (const std::exception&) {
        Log::Error("App open On Show Issue");
    }
}

void AdmobController::AppOpenCallbacks(const std::shared_ptr<engine::PrimaryAdNetworkAd>& ad) {
    try {
        engine::Ref<AdmobController> self(this);
        auto show = std::make_shared<ShowOnce>();
        ad->OnAdFullScreenContentClosed = [self, show] {
            if (show->finished) return;
            show->finished = true;
            auto* me = self.get();
            if (!me) return;
            if (auto* panel = me->Ad_Panel.get()) engine::Destroy(*panel);
            me->AppOpen_Ad.reset();
            me->ReActivateBanners();
            me->CloseAdCanvasOnMainMenu();
        };
        ad->OnAdFullScreenContentFailed = [self, show](const engine::AdError&) {
            if (show->finished) return;
            show->finished = true;
            auto* me = self.get();
            if (!me) return;
            if (auto* panel = me->Ad_Panel.get()) engine::Destroy(*panel);
            me->AppOpen_Ad.reset();
            me->CloseAdCanvasOnMainMenu();
        };
    } catch (const std::exception&) {
        Log::Error("AppOpen HANDLER iSSUE");
    }
}

// --- Count-downs ---

engine::Routine AdmobController::CountDown() {
    // Cleared however the routine ends (also when its object is deactivated mid-count).
    struct Guard {
        engine::Ref<AdmobController> owner;
        ~Guard() {
            if (auto* o = owner.get()) o->countingDown_ = false;
        }
    } guard{engine::Ref<AdmobController>(this)};
    countingDown_ = true;
    if (auto* timer = Timer.get(); timer && timer->transform().childCount() > 0)
        timer->transform().GetChild(0).gameObject().SetActive(true);
    // Subtracts before it prints: starting from 4, the text shows 3, 2, 1 and 0, each for one
    // second, so the ad follows after about four seconds.
    while (adTime > 0.0f) {
        adTime -= 1.0f;
        if (auto* text = timerText.get()) text->text = fmt::format("{:.0f}", adTime);
        co_await engine::WaitRealtime(1.0);
    }
    // Refills the counter for the next count-down, as interstitial and rewarded shows share this
    // field.
    adTime = 4.0f;
}

void AdmobController::HideCountDown() {
    if (auto* timer = Timer.get(); timer && timer->transform().childCount() > 0)
        timer->transform().GetChild(0).gameObject().SetActive(false);
}

engine::Routine AdmobController::StartInterstitialTimer() {
    co_await CountDown();
    if (interstitialAd) {
        interstitialAd->Show();
    } else {
        OnInterstitialFailed();  // the ad went away during the count-down: nothing must wait for it
    }
    HideCountDown();
}

engine::Routine AdmobController::StartRewardedTimer() {
    co_await CountDown();
    if (rewardedAd) {
        // Held weakly so that the reward callback does not keep the state alive. Once the ad and
        // its show are dropped, a late reward finds nothing to lock and is ignored.
        std::weak_ptr<ShowOnce> show = rewardedShow_;
        rewardedAd->Show([show](const engine::AdReward&) {
            // Counts only while this ad's show is open; repeats change nothing.
            if (auto s = show.lock(); s && !s->finished) s->earned = true;
        });
    }
    HideCountDown();
}

engine::Routine AdmobController::GiveReward(float time) {
    co_await engine::WaitRealtime(time);
    Log::Info(" Give reward Called ");
    RewardDispatch::Dispatch();
}

// --- Banner save and restore ---

void AdmobController::BannerStatusSave() {
    TempBannerStatus = bannerShowStatus;
    TempMediumBannerStatus = medBannerShowStatus;
}

void AdmobController::ReActivateBanners() {
    // Restores from the saved copies, not the live flags, and the small banner wins if both were
    // up. With neither saved there is no banner to wait for, so the next replay is allowed at
    // once.
    if (TempBannerStatus) {
        ShowBannerAd(selectedAdPosition_Banner);
    } else if (TempMediumBannerStatus) {
        // Reward 17: the acknowledgement pop-up shows the medium banner when it closes.
        if (MainManager::RewardNo != RewardDispatch::kKeptUntilPopUpCloses) ShowLargeBannerAd();
    } else {
        canDoNextReplay = true;
    }
}

void AdmobController::CloseAdCanvasOnMainMenu() {
    if (isClosed) return;
    auto* menu = AdOnMainMenu::instance.ptr();
    auto* panel = menu ? menu->Panel.get() : nullptr;
    // Only a canvas that is really up counts; an ad that ends before the home scene exists must
    // leave the home scene's own canvas to be closed later.
    if (!panel || !panel->activeSelf()) return;
    // Set before SetActive, whose OnDisable calls into the ads controller, so a nested call
    // returns at once. The latch is not cleared here: one controller closes the canvas once.
    isClosed = true;
    panel->SetActive(false);
}

// --- Memory ---

bool AdmobController::LoadMemoryInfo() {
    try {
        const std::optional<std::string> text = engine::Services::Get<engine::Device>().ReadMemInfo();
        if (!text) return false;
        std::istringstream lines(*text);
        std::string line;
        while (std::getline(lines, line)) {
            // Spaces are dropped and letters lowered so that padding and case do not matter:
            // "MemAvailable:  3145728 kB" becomes "memavailable:3145728kb", which yields 3145728.
            std::string flat;
            for (const char c : line) {
                if (c != ' ') flat.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            }
            if (flat.find("memavailable") == std::string::npos) continue;
            // The first run of digits on the line; a scan, as a regex would recurse once per digit.
            constexpr const char* kDigits = "0123456789";
            const std::size_t first = flat.find_first_of(kDigits);
            if (first == std::string::npos) continue;
            const std::size_t last = std::min(flat.find_first_not_of(kDigits, first), flat.size());
            // Parsed into a local first, so a number too large for an int throws, makes the
            // function return false and leaves memoryAvailable unchanged.
            int kb = 0;
            const auto [end, parse] = std::from_chars(flat.data() + first, flat.data() + last, kb);
            if (parse != std::errc()) throw std::out_of_range("MemAvailable does not fit an int");
            memoryAvailable = kb;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool AdmobController::IsMemory(int threshold) {
    try {
        // A threshold of -1 stands for the configured memoryThreshHold.
        if (threshold == -1) threshold = memoryThreshHold;
        if (!LoadMemoryInfo()) return false;
        // Kilobytes are cut down to whole megabytes and must exceed the threshold. For a threshold
        // of 1024, 1049599 KB gives 1024 and fails, while 1049600 KB gives 1025 and passes.
        return memoryAvailable / 1024 > threshold;
    } catch (const std::exception&) {
        return true;
    }
}
