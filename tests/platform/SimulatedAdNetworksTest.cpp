// The simulated ad networks: seeded fills and latencies, the full-screen lifecycle and what it puts
// on screen, scripted event orders, delivery from the frame loop, and the AdNetworks service.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Runtime.h"
#include "core/Services.h"
#include "core/Statics.h"
#include "sdk/AdNetworks.h"
#include "sdk/PrimaryAdNetworkSimulation.h"
#include "sdk/SecondAdNetworkSimulation.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

constexpr double kNetworkFrame = 1.0 / 60.0;

// Pumps whole frames until `seconds` is covered. The 1e-9 margin keeps rounding in the summed t
// from adding a frame: 0.1 s is 6 pumps, not 7.
void PumpFor(PrimaryAdNetworkSimulation& net, double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kNetworkFrame) net.Pump(kNetworkFrame);
}
void PumpFor(SecondAdNetworkSimulation& net, double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kNetworkFrame) net.Pump(kNetworkFrame);
}

// Equal bounds fix the latency at 0.1 s whatever the seed draws, so tests can count on when a load
// settles.
SimulatedAdConfig Quick() {
    SimulatedAdConfig c;
    c.minLoadSeconds = 0.1;
    c.maxLoadSeconds = 0.1;
    return c;
}

// Loads one full-screen ad of `format` and returns it (null on no fill / error).
std::shared_ptr<PrimaryAdNetworkAd> LoadOne(PrimaryAdNetworkSimulation& net, AdFormat format,
                                            std::optional<AdError>* errorOut = nullptr) {
    std::shared_ptr<PrimaryAdNetworkAd> out;
    // Captures locals and errorOut by reference, so it has to run before LoadOne returns. Don't
    // use this helper with holdLoads set: the load would settle later and write to a dead stack
    // frame.
    auto done = [&](std::shared_ptr<PrimaryAdNetworkAd> ad, std::optional<AdError> error) {
        out = std::move(ad);
        if (errorOut) *errorOut = error;
    };
    // Any format other than Rewarded and AppOpen is loaded as an interstitial.
    if (format == AdFormat::Rewarded) {
        net.LoadRewarded("unit", {}, done);
    } else if (format == AdFormat::AppOpen) {
        net.LoadAppOpen("unit", ScreenOrientation::LandscapeLeft, {}, done);
    } else {
        net.LoadInterstitial("unit", {}, done);
    }
    // Reads the network's current config, so a latency changed after Create is still waited out.
    // With Quick() this pumps 0.15 s, or 9 frames, for a load due after 0.1 s.
    PumpFor(net, net.config().maxLoadSeconds + 0.05);
    return out;
}

// Writes an ad's callbacks down as words in order of arrival. The callbacks capture `this`, so a
// log must neither move nor die while its ad can still fire.
struct AdLog {
    std::vector<std::string> events;
    void Attach(PrimaryAdNetworkAd& ad) {
        ad.OnAdFullScreenContentOpened = [this] { events.push_back("opened"); };
        ad.OnAdFullScreenContentClosed = [this] { events.push_back("closed"); };
        ad.OnAdFullScreenContentFailed = [this](const AdError&) { events.push_back("failed"); };
    }
    // The reward callback is an argument of Show, not a member of the ad, so Attach alone records
    // no "earned".
    PrimaryAdNetworkAd::EarnedCallback Earned() {
        return [this](const AdReward&) { events.push_back("earned"); };
    }
};

TEST(PrimaryAdNetworkSimulationTest, SameSeedSameFillsAndLatencies) {
    // Per load: the pump step at which it settled and whether it filled.
    auto run = [](std::uint64_t seed) {
        // Mixed rates and a wide latency range make each load depend on the random draws; with
        // rates of 0 or 1 and a fixed latency, two seeds could not differ.
        SimulatedAdConfig c;
        c.fillRate = 0.5;
        c.loadErrorRate = 0.2;
        c.minLoadSeconds = 0.0;
        c.maxLoadSeconds = 2.0;
        auto net = PrimaryAdNetworkSimulation::Create(c, seed);
        std::vector<std::pair<int, int>> settled;
        int step = 0;
        for (int i = 0; i < 24; ++i) {
            net->LoadInterstitial("unit", {},
                                  [&](std::shared_ptr<PrimaryAdNetworkAd> ad, std::optional<AdError> e) {
                                      // 0 stands for a fill, otherwise the error code is kept.
                                      // Pairs are stored in the order the loads settle, so
                                      // comparing two runs compares delivery order too.
                                      settled.emplace_back(step, ad ? 0 : e->code);
                                  });
        }
        // Uses the outer `step`, which the callbacks read; a loop-local counter would leave every
        // pair at step 0. 150 frames are 2.5 s, enough for the longest latency of 2 s.
        for (step = 0; step < 150; ++step) net->Pump(kNetworkFrame);
        return settled;
    };
    const auto a = run(7);
    EXPECT_EQ(a.size(), 24u);
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
}

TEST(PrimaryAdNetworkSimulationTest, OutcomeFollowsTheConfiguredRates) {
    struct Case {
        const char* name;
        double fill;
        double error;
        std::optional<int> code;  // nullopt: filled
    };
    // Rates of exactly 0 and 1 leave nothing to chance, so all ten loads of a row must agree. In
    // the last row both rates are 1 and code 2 wins, so a request error takes precedence over a
    // fill.
    const Case cases[] = {
        {"always fills", 1.0, 0.0, std::nullopt},
        {"never fills", 0.0, 0.0, 3},
        {"request error beats fill", 1.0, 1.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = Quick();
        config.fillRate = c.fill;
        config.loadErrorRate = c.error;
        auto net = PrimaryAdNetworkSimulation::Create(config, 1);
        for (int i = 0; i < 10; ++i) {
            std::optional<AdError> error;
            auto ad = LoadOne(*net, AdFormat::Interstitial, &error);
            EXPECT_EQ(ad == nullptr, c.code.has_value());
            if (c.code) {
                EXPECT_EQ(error->code, *c.code);
            }
        }
    }
}

TEST(PrimaryAdNetworkSimulationTest, LoadResultArrivesFromThePumpAfterTheLatency) {
    SimulatedAdConfig c;
    c.minLoadSeconds = 0.5;
    c.maxLoadSeconds = 0.5;
    auto net = PrimaryAdNetworkSimulation::Create(c, 1);
    bool done = false;
    net->LoadRewarded("unit", {}, [&](auto, auto) { done = true; });
    EXPECT_FALSE(done);  // never inside the call
    // 27 frames reach 0.45 s, short of the 0.5 s latency; the 6 frames after them reach 0.55 s and
    // pass it.
    PumpFor(*net, 0.45);
    EXPECT_FALSE(done);
    PumpFor(*net, 0.1);
    EXPECT_TRUE(done);
    // A request without an ad unit is refused, as the real SDK does.
    std::optional<AdError> error;
    bool refused = false;
    // The refusal also comes through the callback, with a null ad and an error, and not as a
    // return value or an exception.
    net->LoadInterstitial("", {}, [&](auto ad, auto e) { refused = !ad && e; });
    PumpFor(*net, 0.6);
    EXPECT_TRUE(refused);
}

TEST(PrimaryAdNetworkSimulationTest, RewardedShowCountsDownToTheRewardThenEndsByItself) {
    // Timeline from Show: close control at 1 s, reward at 5 s, end at 6 s. The pumps below stop at
    // 2, 5.05 and 6.05 s, each just past or well clear of one of these points.
    auto c = Quick();
    c.rewardSeconds = 5.0;
    c.closeDelaySeconds = 1.0;
    c.completeSeconds = 6.0;
    c.name = "Primary";
    auto net = PrimaryAdNetworkSimulation::Create(c, 1);
    auto ad = LoadOne(*net, AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    AdLog log;
    log.Attach(*ad);
    ad->Show(log.Earned());
    // Show uses the ad up and fills the screen at once, before any pump; only the callbacks may
    // wait for one.
    EXPECT_FALSE(ad->CanShowAd());
    auto screen = net->FullScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->network, "Primary");
    EXPECT_EQ(screen->kind, AdFormat::Rewarded);
    EXPECT_DOUBLE_EQ(*screen->secondsUntilReward, 5.0);
    EXPECT_FALSE(screen->closeEnabled);
    EXPECT_FALSE(net->PressClose());  // close control not enabled yet

    PumpFor(*net, 2.0);
    screen = net->FullScreen();
    EXPECT_NEAR(*screen->secondsUntilReward, 3.0, 0.02);
    EXPECT_TRUE(screen->closeEnabled);
    EXPECT_EQ(log.events, (std::vector<std::string>{"opened"}));

    PumpFor(*net, 3.05);
    EXPECT_EQ(log.events, (std::vector<std::string>{"opened", "earned"}));
    // At 5.05 s the countdown stays at 0 and does not go on to -0.05, and the ad is still up until
    // 6 s.
    EXPECT_DOUBLE_EQ(*net->FullScreen()->secondsUntilReward, 0.0);

    PumpFor(*net, 1.0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"opened", "earned", "closed"}));
    EXPECT_FALSE(net->FullScreen());
}

TEST(PrimaryAdNetworkSimulationTest, ClosingEarlySkipsTheReward) {
    auto c = Quick();
    c.completeSeconds = -1.0;  // only the close control ends it
    auto net = PrimaryAdNetworkSimulation::Create(c, 1);
    auto ad = LoadOne(*net, AdFormat::Rewarded);
    AdLog log;
    log.Attach(*ad);
    ad->Show(log.Earned());
    PumpFor(*net, 2.0);
    EXPECT_TRUE(net->PressClose());
    // Ten more seconds give a countdown that kept running after the close ample time to pay out
    // wrongly.
    PumpFor(*net, 10.0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"opened", "closed"}));
}

TEST(PrimaryAdNetworkSimulationTest, AnAdShowsOnceAndShowFailuresAreReported) {
    auto c = Quick();
    auto net = PrimaryAdNetworkSimulation::Create(c, 1);
    auto first = LoadOne(*net, AdFormat::Interstitial);
    AdLog log;
    log.Attach(*first);
    first->Show();
    PumpFor(*net, 0.1);
    net->PressClose();
    // Nothing is pumped between the close and this call, so one PumpFor delivers both results, and
    // "closed" has to come ahead of "failed".
    first->Show();  // a used ad cannot be shown again
    PumpFor(*net, 0.1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"opened", "closed", "failed"}));

    // config() gives access to the live settings: the change applies to an ad network already
    // created. The load below still fills; only its Show fails.
    net->config().showFailureRate = 1.0;
    auto second = LoadOne(*net, AdFormat::Interstitial);
    AdLog log2;
    log2.Attach(*second);
    second->Show();
    PumpFor(*net, 0.1);
    EXPECT_EQ(log2.events, (std::vector<std::string>{"failed"}));
    // A failed show spends the ad just as a successful one does, so a caller has to load another
    // instead of retrying.
    EXPECT_FALSE(second->CanShowAd());
    EXPECT_FALSE(net->FullScreen());
}

TEST(PrimaryAdNetworkSimulationTest, ScriptedEventsArriveInTheOrderPushed) {
    auto c = Quick();
    c.holdLoads = true;
    // Negative times switch off the reward and the automatic end, so the only events after
    // "opened" are the ones pushed below.
    c.rewardSeconds = -1.0;
    c.completeSeconds = -1.0;
    auto net = PrimaryAdNetworkSimulation::Create(c, 1);
    std::shared_ptr<PrimaryAdNetworkAd> ad;
    net->LoadRewarded("unit", {}, [&](auto a, auto) { ad = a; });
    PumpFor(*net, 5.0);
    EXPECT_FALSE(ad);  // held until the test decides
    EXPECT_EQ(net->PendingLoads(AdFormat::Rewarded), 1);
    EXPECT_TRUE(net->ResolveLoad(AdFormat::Rewarded, LoadOutcome::Filled));
    // The single held load was taken by the call before, so there is nothing left to resolve and
    // the answer is false.
    EXPECT_FALSE(net->ResolveLoad(AdFormat::Rewarded, LoadOutcome::Filled));
    net->Pump(kNetworkFrame);
    ASSERT_TRUE(ad);
    AdLog log;
    log.Attach(*ad);
    ad->Show(log.Earned());
    // A close ahead of the reward, and a reward given twice, are sequences a timed show does not
    // produce here. The network passes them on as pushed, without sorting or dropping repeats, so
    // game code can be tested against them.
    net->Push(AdFormat::Rewarded, PrimaryAdEvent::Closed);
    net->Push(AdFormat::Rewarded, PrimaryAdEvent::Earned);
    net->Push(AdFormat::Rewarded, PrimaryAdEvent::Earned);
    // Push changes the screen state immediately, while the matching callback waits for the next
    // Pump.
    EXPECT_FALSE(net->FullScreen());  // the close took it off the screen
    net->Pump(kNetworkFrame);
    EXPECT_EQ(log.events, (std::vector<std::string>{"opened", "closed", "earned", "earned"}));
    ad->Destroy();  // a destroyed ad hears nothing more
    net->Push(AdFormat::Rewarded, PrimaryAdEvent::Closed);
    net->Pump(kNetworkFrame);
    EXPECT_EQ(log.events.size(), 4u);
}

TEST(PrimaryAdNetworkSimulationTest, BannersAreOnScreenWhenShownAndLoaded) {
    auto net = PrimaryAdNetworkSimulation::Create(Quick(), 1);
    auto small = net->CreateBanner("unit", AdSize::Banner(), AdPosition::Bottom);
    auto medium = net->CreateBanner("unit", AdSize::MediumRectangle(), AdPosition::TopRight);
    bool loaded = false;
    small->OnBannerAdLoaded = [&] { loaded = true; };
    small->LoadAd({});
    medium->LoadAd({});
    small->Show();
    EXPECT_TRUE(net->Banners().empty());  // not loaded yet
    PumpFor(*net, 0.2);
    EXPECT_TRUE(loaded);
    auto banners = net->Banners();
    // Both banners have loaded by now, but only the small one was shown: being listed takes both.
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].position, AdPosition::Bottom);
    EXPECT_EQ(banners[0].size, AdSize::Banner());
    // Position, visibility and removal take effect without a pump; only loading needs time.
    small->SetPosition(AdPosition::Top);
    medium->Show();
    banners = net->Banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0].position, AdPosition::Top);
    EXPECT_EQ(banners[1].size, AdSize::MediumRectangle());
    small->Hide();
    medium.reset();  // a view the game dropped is gone from the screen
    EXPECT_TRUE(net->Banners().empty());
}

TEST(PrimaryAdNetworkSimulationTest, ConsentFormIsRequiredForTheEeaTestDeviceUntilAnswered) {
    auto c = Quick();
    c.completeSeconds = -1.0;
    auto net = PrimaryAdNetworkSimulation::Create(c, 1);
    ConsentRequestParameters p;
    p.debugGeography = DebugGeography::EEA;
    p.testDeviceHashedIds = {"device"};
    // The outer optional tells whether the callback ran, the inner one whether it brought an
    // error. A plain optional could not tell success from no answer yet.
    std::optional<std::optional<AdError>> updated;
    net->UpdateConsentInfo(p, [&](std::optional<AdError> e) { updated = e; });
    net->Pump(kNetworkFrame);
    ASSERT_TRUE(updated);
    EXPECT_FALSE(*updated);
    EXPECT_EQ(net->consentStatus(), ConsentStatus::Required);
    EXPECT_TRUE(net->IsConsentFormAvailable());
    std::shared_ptr<PrimaryAdNetworkConsentForm> form;
    net->LoadConsentForm([&](auto f, auto) { form = f; });
    net->Pump(kNetworkFrame);
    ASSERT_TRUE(form);
    bool dismissed = false;
    form->Show([&](std::optional<AdError> e) { dismissed = !e; });
    ASSERT_TRUE(net->FullScreen());
    EXPECT_EQ(net->FullScreen()->kind, AdFormat::ConsentForm);
    // The form can be closed straight after Show, with no delay to wait out, and closing it counts
    // as the answer: the status goes from Required to Obtained.
    EXPECT_TRUE(net->PressClose());
    net->Pump(kNetworkFrame);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(net->consentStatus(), ConsentStatus::Obtained);

    // Without a listed test device the debug region does not apply.
    auto other = PrimaryAdNetworkSimulation::Create(c, 1);
    // The region is still EEA in `p`; emptying the device list alone turns the result into
    // NotRequired.
    p.testDeviceHashedIds.clear();
    other->UpdateConsentInfo(p, [](std::optional<AdError>) {});
    other->Pump(kNetworkFrame);
    EXPECT_EQ(other->consentStatus(), ConsentStatus::NotRequired);
}

// --- Second network ---

class Recorder final : public SecondAdNetworkListener {
public:
    void OnInitializationComplete() override { events.push_back("init"); }
    void OnInitializationFailed(SecondAdInitError, const std::string&) override {
        events.push_back("init-failed");
    }
    void OnAdLoaded(const std::string& p) override { events.push_back("loaded " + p); }
    void OnFailedToLoad(const std::string& p, SecondAdLoadError, const std::string&) override {
        events.push_back("load-failed " + p);
    }
    void OnShowFailure(const std::string& p, SecondAdShowError e, const std::string&) override {
        // Only NotReady gets a suffix; other show errors are recorded without their kind.
        events.push_back("show-failed " + p + (e == SecondAdShowError::NotReady ? " not-ready" : ""));
    }
    void OnShowStart(const std::string& p) override { events.push_back("start " + p); }
    void OnShowClick(const std::string& p) override { events.push_back("click " + p); }
    void OnShowComplete(const std::string& p, SecondAdShowCompletion s) override {
        // Everything but Completed is written down as "skipped".
        events.push_back((s == SecondAdShowCompletion::Completed ? "completed " : "skipped ") + p);
    }
    std::vector<std::string> events;
};

class SecondAdNetworkSimulationTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto c = Quick();
        c.rewardSeconds = 3.0;
        // With no automatic end, a show lasts until PressClose, so each test decides how long an
        // ad was watched.
        c.completeSeconds = -1.0;
        net = SecondAdNetworkSimulation::Create(c, 1);
        net->AddRewardedPlacement("rv");
        net->Initialize("game", true, listener);
        // Delivers the initialization callback, so a test's event list begins with "init" unless
        // the test clears it.
        net->Pump(kNetworkFrame);
    }
    std::shared_ptr<SecondAdNetworkSimulation> net;
    // The fixture owns the recorder, since the network keeps only a weak reference; a temporary
    // passed to Initialize or Load would be gone before its callbacks came.
    std::shared_ptr<Recorder> listener = std::make_shared<Recorder>();
};

TEST_F(SecondAdNetworkSimulationTest, RewardedPlacementCompletesOnlyWhenWatched) {
    struct Case {
        double watch;
        const char* ending;
    };
    // The reward is due at 3 s: closing after 1 s is a skip, closing after 3.5 s a completion.
    const Case cases[] = {{1.0, "skipped rv"}, {3.5, "completed rv"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        // Drops "init" on the first pass and the previous case's events on the second, so the full
        // list can be compared below.
        listener->events.clear();
        net->Load("rv", listener);
        PumpFor(*net, 0.2);
        ASSERT_TRUE(net->IsLoaded("rv"));
        net->Show("rv", listener);
        EXPECT_FALSE(net->IsLoaded("rv"));  // one show per load
        EXPECT_EQ(net->FullScreen()->kind, AdFormat::Rewarded);
        PumpFor(*net, c.watch);
        EXPECT_TRUE(net->PressClose());
        net->Pump(kNetworkFrame);
        EXPECT_EQ(listener->events, (std::vector<std::string>{"loaded rv", "start rv", c.ending}));
    }
}

TEST_F(SecondAdNetworkSimulationTest, FailuresAndThrowsAsConfigured) {
    EXPECT_EQ(net->gameId(), "game");
    EXPECT_TRUE(net->testMode());
    EXPECT_TRUE(net->isInitialized());
    net->Show("inter", listener);  // never loaded
    net->Pump(kNetworkFrame);
    EXPECT_EQ(listener->events.back(), "show-failed inter not-ready");
    net->config().fillRate = 0.0;
    net->Load("inter", listener);
    PumpFor(*net, 0.2);
    EXPECT_EQ(listener->events.back(), "load-failed inter");
    // The failed load counts, while the Show before it, made without a load, does not.
    EXPECT_EQ(net->LoadCount("inter"), 1);

    net->config().throwOnShow = true;
    // This failure leaves the call itself as an exception instead of reaching the listener, so
    // callers need to handle both routes.
    EXPECT_THROW(net->Show("inter", listener), std::runtime_error);
    auto broken = SecondAdNetworkSimulation::Create(Quick(), 1);
    broken->config().throwOnInitialize = true;
    EXPECT_THROW(broken->Initialize("game", false, listener), std::runtime_error);
}

TEST_F(SecondAdNetworkSimulationTest, ScriptedCallbacksReachAListenerOnlyWhileItLives) {
    net->config().holdLoads = true;
    net->Load("inter", listener);
    EXPECT_EQ(net->PendingLoads("inter"), 1);
    EXPECT_TRUE(net->ResolveLoad("inter", LoadOutcome::Filled));
    // Scripted events need no Show first, and the repeat is delivered twice. The load result
    // resolved before them still arrives first, all in one pump.
    net->Push("inter", SecondAdEvent::ShowCompleted);
    net->Push("inter", SecondAdEvent::ShowCompleted);
    net->Pump(kNetworkFrame);
    EXPECT_EQ(listener->events,
              (std::vector<std::string>{"init", "loaded inter", "completed inter", "completed inter"}));
    listener.reset();  // the network holds it weakly
    net->Push("inter", SecondAdEvent::ShowSkipped);
    // No expectation follows because the events died with the recorder; the pump just has to get
    // through an event whose listener is gone.
    net->Pump(kNetworkFrame);
}

// --- Delivery from the frame loop, and the service ---

TEST(SimulatedAdPumpTest, FramesDeliverEventsAndEachNewRuntimePicksThePumpUp) {
    // Created before any Runtime exists, so it cannot attach to a frame loop yet; the loads below
    // do that.
    auto net = PrimaryAdNetworkSimulation::Create(Quick(), 1);
    int loads = 0;
    auto count = [&](auto, auto) { ++loads; };
    {
        Runtime first;
        net->LoadInterstitial("unit", {}, count);
        // Nobody calls Pump here: the runtime's own frames have to drive the network, and 0.2 s
        // covers the 0.1 s latency.
        first.RunFor(0.2, kNetworkFrame);
        EXPECT_EQ(loads, 1);
    }
    {
        // The old runtime's frame system died with it; the next call attaches to the new one.
        Runtime second;
        net->LoadInterstitial("unit", {}, count);
        second.RunFor(0.2, kNetworkFrame);
        EXPECT_EQ(loads, 2);
        // The network goes away while the runtime still runs its frame system.
        net.reset();
        // Passes by running to the end: the frame system outlives the network and must cope with
        // its absence.
        second.RunFor(0.1, kNetworkFrame);
    }
}

class AdNetworksTest : public testing_support::EngineFixture {};

TEST_F(AdNetworksTest, ServiceMergesWhatBothNetworksShowAndRoutesTheClose) {
    auto& ads = Services::Get<AdNetworks>();
    // Asserted, not expected, because the simulations are dereferenced further down.
    ASSERT_TRUE(ads.simulatedPrimary());
    ASSERT_TRUE(ads.simulatedSecond());
    EXPECT_FALSE(ads.Screen().fullScreen);
    EXPECT_FALSE(ads.PressClose());

    auto& second = *ads.simulatedSecond();
    auto listener = std::make_shared<Recorder>();
    second.config().completeSeconds = -1.0;
    second.Initialize("game", true, listener);
    Frames(1);
    second.Load("Interstitial_Android", listener);  // the shipped placement name
    // This network takes its latency from the service's configuration, not from Quick(), so the
    // wait has to be longer than the load time set there.
    Seconds(1.1);
    second.Show("Interstitial_Android", listener);
    const auto screen = ads.Screen();
    ASSERT_TRUE(screen.fullScreen);
    EXPECT_EQ(screen.fullScreen->network, "Vexa");
    EXPECT_EQ(screen.fullScreen->kind, AdFormat::Interstitial);
    // The close goes through the service, which has to find the network that is showing; the
    // listener's event below proves it reached the second one.
    EXPECT_TRUE(ads.PressClose());
    Frames(1);
    // Closed right after it started, yet "completed": unlike the rewarded "rv" placement, an
    // interstitial has no watching time to fall short of.
    EXPECT_EQ(listener->events.back(), "completed Interstitial_Android");
    EXPECT_FALSE(ads.Screen().fullScreen);
}

}  // namespace
}  // namespace engine
