// Full-screen ads: the four-second count-down in real time, which network serves, and that no path
// (no ad anywhere, a failed show, a failed load, a throwing SDK) leaves the result screens and the
// pause locked.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AdsFixture.h"
#include "core/Time.h"
#include "services/Log.h"

using ads_testing::AdsFixture;
using engine::AdFormat;

namespace {

class CountDownTest : public AdsFixture, public ::testing::WithParamInterface<float> {};

TEST_P(CountDownTest, ShowsThreeTwoOneZeroOneRealSecondApartThenTheAd) {
    Build();
    engine::Time::SetTimeScale(GetParam());
    const double start = engine::Time::unscaledTime();
    ads->ShowInterstitial();
    EXPECT_TRUE(Overlay().activeSelf());
    // Each change of the number, with the real time it appeared at.
    std::vector<std::pair<std::string, double>> seen{{admob->timerText->text, 0.0}};
    double shownAt = -1.0;
    while (engine::Time::unscaledTime() - start < 5.0) {
        Frames(1);
        const double t = engine::Time::unscaledTime() - start;
        if (admob->timerText->text != seen.back().first) seen.emplace_back(admob->timerText->text, t);
        if (shownAt < 0 && Screen().fullScreen) {
            shownAt = t;
            EXPECT_FALSE(Overlay().activeSelf());
            EXPECT_FLOAT_EQ(admob->adTime, 4.0f);
            EXPECT_EQ(Screen().fullScreen->kind, AdFormat::Interstitial);
        }
    }
    ASSERT_EQ(seen.size(), 4u);
    const char* expected[] = {"3", "2", "1", "0"};
    // A real-time wait resumes on the first frame at or after its second is up: at most a frame
    // late per step.
    auto expectAt = [&](double t, double at, const std::string& what) {
        EXPECT_GE(t, at - 1e-3) << what;
        EXPECT_LE(t, at + (at + 1.0) * frameSeconds) << what;
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, expected[i]);
        expectAt(seen[i].second, static_cast<double>(i), seen[i].first);
    }
    expectAt(shownAt, 4.0, "shown");
}

INSTANTIATE_TEST_SUITE_P(TimeScales, CountDownTest, ::testing::Values(1.0f, 0.0f),
                         [](const auto& param) { return param.param == 0.0f ? "Paused" : "Running"; });

TEST_F(AdsFixture, SecondNetworkServesWhenThePrimaryHoldsNoAd) {
    primaryConfig.fillRate = 0.0;
    Build();
    EXPECT_TRUE(ads->isVexaInterstitialLoaded);
    EXPECT_TRUE(ads->isVexaRewardedLoaded);
    const size_t loadsBefore = primary->loads().size();
    ads->ShowInterstitial();
    EXPECT_TRUE(ads->isInterstitialShowing);
    EXPECT_FALSE(admob->canDoNextReplay);
    EXPECT_GT(primary->loads().size(), loadsBefore);  // the readiness test asked the primary for one
    Seconds(4.1);
    ASSERT_TRUE(Screen().fullScreen);
    EXPECT_EQ(Screen().fullScreen->network, "Vexa");
    EXPECT_EQ(Screen().fullScreen->kind, AdFormat::Interstitial);
    Seconds(2.2);  // it ends by itself
    EXPECT_FALSE(ads->isInterstitialShowing);
    EXPECT_TRUE(admob->canDoNextReplay);
    EXPECT_EQ(second->LoadCount("Interstitial_Android"), 2);  // loaded again after the show

    MainManager::RewardNo = ads_testing::kCountedReward;
    ads->ShowRewarded();
    Seconds(4.1);
    ASSERT_TRUE(Screen().fullScreen);
    EXPECT_EQ(Screen().fullScreen->kind, AdFormat::Rewarded);
    Seconds(2.2);  // watched past the reward time, then ended
    EXPECT_EQ(payouts, 1);
}

TEST_F(AdsFixture, NoInterstitialAnywhereLocksNothing) {
    primaryConfig.fillRate = 0.0;
    secondConfig.fillRate = 0.0;
    Build();
    ads->ShowBanner(1);
    admob->canDoNextReplay = true;
    ads->ShowInterstitial();
    EXPECT_FALSE(ads->isInterstitialShowing);
    EXPECT_TRUE(admob->canDoNextReplay);
    EXPECT_FALSE(admob->IsCountingDown());
    EXPECT_TRUE(admob->bannerShowStatus);  // the race's banner came straight back
    EXPECT_EQ(admob->selectedAdPosition_Banner, 1);

    ads->ShowInterstitialWithoutTimer();
    EXPECT_FALSE(ads->isInterstitialShowing);
}

TEST_F(AdsFixture, OfflineRequestsOnlyHideTheBanners) {
    Build();
    ads->ShowBanner(1);
    admob->canDoNextReplay = true;
    engine::Services::Get<engine::Device>().reachability = engine::Device::Reachability::NotReachable;
    ads->onAdSuccess = [] {};
    ads->ShowInterstitial();
    EXPECT_FALSE(admob->bannerShowStatus);
    EXPECT_FALSE(ads->isInterstitialShowing);
    EXPECT_TRUE(admob->canDoNextReplay);
    EXPECT_FALSE(admob->IsCountingDown());
    MainManager::RewardNo = 5;
    ads->ShowRewarded();
    EXPECT_FALSE(ads->onAdSuccess);
    EXPECT_EQ(MainManager::RewardNo, 5);
    Seconds(5.0);
    EXPECT_FALSE(Screen().fullScreen);
}

TEST_F(AdsFixture, PrimaryShowFailureFreesTheResultScreens) {
    Build();
    primary->config().showFailureRate = 1.0;
    ads->ShowInterstitial();
    Seconds(4.1);
    EXPECT_FALSE(ads->isInterstitialShowing);
    EXPECT_TRUE(admob->canDoNextReplay);
    // The failed ad stays held and reads as not ready: the second network serves the next request.
    EXPECT_FALSE(admob->IsInterstitialAdLoaded());
    ads->ShowInterstitial();
    Seconds(4.1);
    ASSERT_TRUE(Screen().fullScreen);
    EXPECT_EQ(Screen().fullScreen->network, "Vexa");
}

TEST_F(AdsFixture, SecondNetworkShowFailureReloadsThePlacementAndFreesTheFlags) {
    primaryConfig.fillRate = 0.0;
    secondConfig.showFailureRate = 1.0;
    Build();
    ASSERT_EQ(second->LoadCount("Interstitial_Android"), 1);
    ads->ShowInterstitial();
    Seconds(4.1);
    EXPECT_EQ(second->LoadCount("Interstitial_Android"), 2);
    EXPECT_FALSE(ads->isInterstitialShowing);
    EXPECT_TRUE(admob->canDoNextReplay);
}

TEST_F(AdsFixture, SecondNetworkShowThatThrowsIsSwallowedAndFreesTheFlags) {
    primaryConfig.fillRate = 0.0;
    secondConfig.throwOnShow = true;
    Build();
    engine::LogCapture log;
    ads->ShowInterstitial();
    Seconds(4.1);
    EXPECT_FALSE(Overlay().activeSelf());  // the overlay goes off even when the show throws
    EXPECT_FALSE(ads->isInterstitialShowing);
    EXPECT_TRUE(admob->canDoNextReplay);
    EXPECT_TRUE(log.ContainsError("could not show interstitial"));
}

TEST_F(AdsFixture, FailedLoadsOfTheSecondNetwork) {
    primaryConfig.fillRate = 0.0;
    secondConfig.holdLoads = true;
    Build();
    ads->ShowBanner(0);
    // Rewarded: unavailable for the rest of the run, never retried.
    ASSERT_TRUE(second->ResolveLoad("Rewarded_Android", engine::LoadOutcome::NoFill));
    Seconds(0.1);
    EXPECT_FALSE(ads->isVexaRewardedLoaded);
    Seconds(30.0);
    EXPECT_EQ(second->LoadCount("Rewarded_Android"), 1);
    MainManager::RewardNo = ads_testing::kCountedReward;
    ads->ShowRewarded();
    Seconds(5.0);
    EXPECT_FALSE(Screen().fullScreen);
    EXPECT_EQ(MainManager::RewardNo, ads_testing::kCountedReward);

    // Interstitial: clears the interstitial flags and restores the banner the rewarded request hid.
    EXPECT_FALSE(admob->bannerShowStatus);
    ads->isInterstitialShowing = true;
    ASSERT_TRUE(second->ResolveLoad("Interstitial_Android", engine::LoadOutcome::Error));
    Seconds(0.1);
    EXPECT_FALSE(ads->isVexaInterstitialLoaded);
    EXPECT_FALSE(ads->isInterstitialShowing);
    EXPECT_TRUE(admob->bannerShowStatus);
    EXPECT_EQ(admob->selectedAdPosition_Banner, 0);
}

TEST_F(AdsFixture, ASecondRequestDuringTheCountDownIsIgnored) {
    Build();
    ads->ShowBanner(0);
    ads->ShowInterstitial();
    Seconds(1.5);
    ads->ShowInterstitial();  // would otherwise save the hidden banners over the real ones
    EXPECT_EQ(admob->timerText->text, "2");
    Seconds(4.8);
    EXPECT_TRUE(admob->bannerShowStatus);
}

}  // namespace
