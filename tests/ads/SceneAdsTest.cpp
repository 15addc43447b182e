// The ads' place in the scenes: one controller for the run, the race banner that waits for an
// interstitial, the home scene's first-visit ad canvas, the consent flow, and the banner events.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "ads/AdOnMainMenu.h"
#include "ads/EnableBanner.h"
#include "ads/EventManager.h"
#include "ads/GDPR_Manager.h"
#include "audio/AudioListener.h"
#include "bike/GamePlay.h"
#include "core/Time.h"
#include "home/SceneLoader.h"
#include "services/Log.h"
#include "storage/PlayerPrefs.h"

using ads_testing::AdsFixture;
using engine::AdFormat;

namespace {

// A scene that brings its own controller must not replace the running one or start a second round
// of loads. The test leaves marks on the first controller, changes scene and looks for the same
// marks.
TEST_F(AdsFixture, ALaterCopyOfTheControllerDestroysItselfAndTheFirstKeepsItsState) {
    runtime().RegisterScene(0, "First", [] {});
    runtime().RegisterScene(1, "Second", [] {
        auto& copy = engine::GameObject::Create("AdsCopy");
        auto& admobCopy = copy.AddComponent<AdmobController>();
        copy.AddComponent<AdsController>().admobController = &admobCopy;
    });
    // The controller is built inside a loaded scene, so the later change really leaves that scene
    // and shows that the object outlives it.
    runtime().LoadSceneImmediately(0);
    Build();
    ads->isMenuEnabled = true;
    admob->ShowBannerAd(0);
    // Counted after the banner is shown, so that request is not taken for one made by the copy.
    const int loadsBefore = static_cast<int>(primary->loads().size());

    runtime().LoadScene(1);
    Seconds(3.0);  // long enough for a copy's start-up routine, had it run
    EXPECT_EQ(engine::GameObject::Find("AdsCopy"), nullptr);
    ASSERT_TRUE(ads);  // survived the scene change
    EXPECT_EQ(AdsController::instance.get(), ads);
    EXPECT_TRUE(ads->isMenuEnabled);
    EXPECT_TRUE(ads->isAdInitialized);
    EXPECT_TRUE(admob->bannerShowStatus);
    // Start-up loads come 2 s in, so an unchanged count after 3 s shows that the copy never got
    // that far.
    EXPECT_EQ(static_cast<int>(primary->loads().size()), loadsBefore);
}

TEST_F(AdsFixture, RaceBannerWaitsForARunningInterstitialAndBlocksPausingMeanwhile) {
    Build();
    auto& hud = engine::GameObject::Create("HUD").AddComponent<GamePlay>();
    // Set by hand, since the test reads canPauseGameplay from this object and needs the banner to
    // act on it.
    GamePlay::ins = &hud;
    ads->ShowInterstitial();  // count-down 4 s, shown 2 s
    auto& banner = engine::GameObject::Create("EnableBanner").AddComponent<EnableBanner>();
    // With isDown false the banner goes to the top, which is position 1 and the "Showing on Top"
    // message checked below.
    banner.isDown = false;
    banner.delay = 0.5f;
    engine::LogCapture log;
    Frames(1);
    EXPECT_FALSE(hud.canPauseGameplay);

    // Steps one frame at a time so that a banner appearing even briefly over the interstitial is
    // caught. The time limit ends the test if the interstitial never finishes.
    while (ads->isInterstitialShowing) {
        Frames(1);
        EXPECT_FALSE(admob->bannerShowStatus);
        ASSERT_LT(engine::Time::time(), 10.0f);
    }
    const float over = engine::Time::time();
    while (!admob->bannerShowStatus) {
        Frames(1);
        ASSERT_LT(engine::Time::time() - over, 2.0f);
    }
    const float shown = engine::Time::time();
    EXPECT_GE(shown - over, 0.5f);
    // The worst case is 0.25 s until the next poll plus the 0.5 s delay, 0.75 s in all; the rest
    // allows for whole frames.
    EXPECT_LE(shown - over, 0.8f);  // polled every 0.25 s, then the delay
    EXPECT_EQ(admob->selectedAdPosition_Banner, 1);
    EXPECT_TRUE(log.Contains("Interstitial Over, Showing Ad"));
    EXPECT_TRUE(log.Contains("Showing on Top"));
    EXPECT_FALSE(hud.canPauseGameplay);
    // Pausing is still blocked 0.45 s after the banner appears and allowed again by 0.55 s, so the
    // block lasts about half a second beyond the banner's appearance.
    Seconds(0.45);
    EXPECT_FALSE(hud.canPauseGameplay);
    Seconds(0.1);
    EXPECT_TRUE(hud.canPauseGameplay);
}

// --- The home scene's first-visit ad canvas ---

class AdCanvasTest : public AdsFixture {
protected:
    /// The home scene's ad canvas, shown (as the main menu's first appearance does) with audio paused.
    AdOnMainMenu& ShowCanvas() {
        // The panel is the very object that carries the component, so closing the canvas also
        // deactivates AdOnMainMenu.
        auto& canvas = engine::GameObject::Create("ADCanvas");
        auto& menu = canvas.AddComponent<AdOnMainMenu>();
        menu.Panel = &canvas;
        engine::AudioListener::SetPause(true);
        // Both pause flags are set so that ExpectCanvasClosed can see each of them being cleared.
        // The loader may be absent, hence the check.
        if (SceneLoader::Instance) SceneLoader::Instance->audioPause = true;
        return menu;
    }
    void AddSceneLoader() {
        auto& loader = engine::GameObject::Create("SceneLoader").AddComponent<SceneLoader>();
        loader.SetEnabled(false);  // only its audioPause flag matters here
    }
    // Closing is more than hiding the panel: sound resumes, the loader's flag is cleared, and the
    // banner appears at position 0. SceneLoader::Instance is used without a check here, so
    // AddSceneLoader must have been called.
    void ExpectCanvasClosed(AdOnMainMenu& menu) {
        EXPECT_FALSE(menu.Panel->activeSelf());
        EXPECT_TRUE(admob->isClosed);
        EXPECT_FALSE(engine::AudioListener::pause());
        EXPECT_FALSE(SceneLoader::Instance->audioPause);
        EXPECT_TRUE(admob->bannerShowStatus);
        EXPECT_EQ(admob->selectedAdPosition_Banner, 0);
    }
};

TEST_F(AdCanvasTest, FirstLaunchEverShowsAnAppOpenAdThenClosesTheCanvas) {
    Build();
    AddSceneLoader();
    AdOnMainMenu& menu = ShowCanvas();
    Seconds(2.3);  // 2 s wait, then load (0.1 s) and show
    ASSERT_TRUE(Screen().fullScreen);
    EXPECT_EQ(Screen().fullScreen->kind, AdFormat::AppOpen);
    // Already stored while the ad is still on screen, so the next launch takes the interstitial
    // path even if the game ends before the ad does.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isFirstSession"), 1);
    EXPECT_TRUE(menu.Panel->activeSelf());
    Seconds(2.1);
    ExpectCanvasClosed(menu);
}

TEST_F(AdCanvasTest, LaterLaunchesShowAnInterstitialAtOnce) {
    engine::PlayerPrefs::SetInt("isFirstSession", 1);
    Build();
    AddSceneLoader();
    AdOnMainMenu& menu = ShowCanvas();
    // The 2 s wait and a little more. No load time is needed, because start-up has already fetched
    // the interstitial.
    Seconds(2.05);
    ASSERT_TRUE(Screen().fullScreen);
    EXPECT_EQ(Screen().fullScreen->kind, AdFormat::Interstitial);
    EXPECT_FALSE(Overlay().activeSelf());  // no count-down
    Seconds(2.1);
    ExpectCanvasClosed(menu);
    EXPECT_FALSE(ads->isInterstitialShowing);
}

// The canvas pauses the sound and covers the home scene, so it must also go when no ad can be
// shown. Both kinds of ad are tried, once without a network and once with nothing to serve.
TEST_F(AdCanvasTest, CanvasNeverStaysUpWhenNoAdComes) {
    struct Case {
        const char* name;
        bool firstSession;
        bool offline;
    };
    const Case cases[] = {{"app-open, offline", false, true},
                          {"app-open, none in stock", false, false},
                          {"interstitial, offline", true, true},
                          {"interstitial, none in stock", true, false}};
    Build();
    AddSceneLoader();
    primary->config().fillRate = 0.0;
    // Start-up ran while ads were still being served and left an interstitial in hand. It is
    // dropped so that the rows expecting one really find none.
    admob->interstitialAd.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The canvas is closed once per run, so the mark from the previous row would keep this
        // row's canvas open.
        admob->isClosed = false;
        // Set for each row, since the first-launch path itself stores 1 and would change the
        // branch taken by the next row.
        engine::PlayerPrefs::SetInt("isFirstSession", c.firstSession ? 1 : 0);
        engine::Services::Get<engine::Device>().reachability =
            c.offline ? engine::Device::Reachability::NotReachable
                      : engine::Device::Reachability::ViaLocalArea;
        AdOnMainMenu& menu = ShowCanvas();
        Seconds(2.5);
        EXPECT_FALSE(Screen().fullScreen);
        EXPECT_FALSE(menu.Panel->activeSelf());
        EXPECT_FALSE(ads->isInterstitialShowing);
        engine::Destroy(menu.gameObject());
        // Gives the destruction a frame to take effect before the next row creates another canvas.
        Frames(1);
    }
}

// An ad that ends with no canvas present must leave isClosed false. Were it set here, the
// once-per-run rule would keep the home canvas open when its own ad ends.
TEST_F(AdCanvasTest, AnAdEndingBeforeTheHomeSceneLeavesItsCanvasToBeClosedLater) {
    Build();
    AddSceneLoader();
    ads->ShowInterstitial();  // the splash's ad, before any home canvas exists
    // The 4 s count-down, the 2 s show and a small margin.
    Seconds(6.3);
    ASSERT_FALSE(ads->isInterstitialShowing);
    EXPECT_FALSE(admob->isClosed);

    engine::PlayerPrefs::SetInt("isFirstSession", 1);
    AdOnMainMenu& menu = ShowCanvas();
    Seconds(2.05 + 2.1);
    ExpectCanvasClosed(menu);

    // Once per run: a canvas shown again later stays for its own screen to close.
    menu.Panel->SetActive(true);
    admob->CloseAdCanvasOnMainMenu();
    EXPECT_TRUE(menu.Panel->activeSelf());
}

// --- Consent ---

struct ConsentCase {
    const char* name;
    const char* testDevice;
    bool updateFails;
    bool formLoadFails;
    bool formShown;
    const char* error;  // expected error text, or nullptr
};
void PrintTo(const ConsentCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsentTest : public AdsFixture, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTest, FormOnlyWhereRequiredAndUntilAnswered) {
    const ConsentCase& c = GetParam();
    // Through the user's settings file, as a tester would set the device.
    std::ofstream(engine::Services::Get<engine::DataFolder>().Root() / "settings.toml")
        << "[ad_primary]\nconsent_test_device = \"" << c.testDevice << "\"\n";
    // The failure switches must be set before Build.
    primaryConfig.consentUpdateFails = c.updateFails;
    primaryConfig.consentFormLoadFails = c.formLoadFails;
    Build();
    auto& gdpr = engine::GameObject::Create("GDPR").AddComponent<GDPR_Manager>();
    engine::LogCapture log;
    Seconds(2.9);
    EXPECT_FALSE(primary->lastConsentRequest());
    Seconds(0.2);
    ASSERT_TRUE(primary->lastConsentRequest());
    EXPECT_FALSE(primary->lastConsentRequest()->tagForUnderAgeOfConsent);
    EXPECT_EQ(primary->lastConsentRequest()->debugGeography, engine::DebugGeography::EEA);
    // The kind is checked as well, so another full-screen ad would not pass for the consent form.
    const bool formUp = Screen().fullScreen && Screen().fullScreen->kind == AdFormat::ConsentForm;
    EXPECT_EQ(formUp, c.formShown);
    if (c.error) {
        EXPECT_TRUE(log.ContainsError(c.error));
    }
    // Rows that show no form end here; what follows answers the form and needs one on screen.
    if (!c.formShown) return;
    EXPECT_TRUE(gdpr._consentForm);
    EXPECT_TRUE(engine::Services::Get<engine::AdNetworks>().PressClose());
    Seconds(0.1);
    EXPECT_EQ(primary->consentStatus(), engine::ConsentStatus::Obtained);
    EXPECT_FALSE(Screen().fullScreen);  // the next form is loaded but not shown again
}

// The two failures stop at different stages, the information update and the form load, and are
// told apart by their error texts. The case names become part of the test names, which is why they
// have no spaces.
INSTANTIATE_TEST_SUITE_P(Flow, ConsentTest,
                         ::testing::Values(ConsentCase{"Required", "TEST-DEVICE-HASH", false, false, true,
                                                       nullptr},
                                           ConsentCase{"NotRequired", "", false, false, false, nullptr},
                                           ConsentCase{"UpdateFails", "TEST-DEVICE-HASH", true, false, false,
                                                       "Consent information"},
                                           ConsentCase{"FormFails", "TEST-DEVICE-HASH", false, true, false,
                                                       "Consent form failed to load"}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- Banner events ---

TEST(EventManagerTest, RaisesOnlyToCurrentSubscribers) {
    engine::Statics::ResetAll();
    int small = 0;
    int medium = 0;
    EventManager::InvokeSmallBannerOpenedEvent();  // no subscribers: nothing to do
    const auto id = EventManager::smallBannerOpen->Add([&] { ++small; });
    EventManager::mediumBannerOpen->Add([&] { ++medium; });
    EventManager::InvokeSmallBannerOpenedEvent();
    EventManager::InvokeMediumBannerOpenedEvent();
    EXPECT_TRUE(EventManager::smallBannerOpen->Remove(id));
    // An id can be removed once; trying again is harmless and returns false.
    EXPECT_FALSE(EventManager::smallBannerOpen->Remove(id));
    EventManager::InvokeSmallBannerOpenedEvent();
    EXPECT_EQ(small, 1);
    EXPECT_EQ(medium, 1);
    engine::Statics::ResetAll();
    EXPECT_FALSE(EventManager::mediumBannerOpen->HasSubscribers());
}

// Four threads keep 250 handlers each, so one event must give 1000 calls. A handler that should
// have been removed adds 1000 by itself, so a single leftover gives at least 1000 too much, while
// a lost one gives less than 1000.
TEST(EventManagerTest, SubscribingFromManyThreadsLosesNoHandler) {
    engine::Statics::ResetAll();
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                const auto keep = EventManager::smallBannerOpen->Add([&] { ++calls; });
                const auto drop = EventManager::smallBannerOpen->Add([&] { calls += 1000; });
                EventManager::smallBannerOpen->Remove(drop);
                (void)keep;
            }
        });
    }
    // The event is raised only after the threads have finished, so the count reflects the final
    // list and not one still changing.
    for (auto& t : threads) t.join();
    EventManager::InvokeSmallBannerOpenedEvent();
    EXPECT_EQ(calls.load(), 1000);
    // The handlers refer to the local counter, so they must be gone before it goes out of scope.
    engine::Statics::ResetAll();
}

}  // namespace
