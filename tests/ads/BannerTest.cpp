// Banners: the two never show together, a first request creates the view, and the banner a screen
// had comes back after every kind of full-screen ad (also when a screen preset the flags).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "AdsFixture.h"

using ads_testing::AdsFixture;
using engine::AdFormat;
using engine::AdPosition;
using engine::AdSize;

namespace {

TEST_F(AdsFixture, ShowingTheMediumBannerHidesTheSmallOne) {
    Build();
    ASSERT_TRUE(admob->ShowBannerAd(1));
    EXPECT_TRUE(Shown(admob->BannerBg[1]));
    ASSERT_TRUE(admob->ShowLargeBannerAd());
    EXPECT_FALSE(admob->bannerShowStatus);
    EXPECT_TRUE(admob->medBannerShowStatus);
    EXPECT_FALSE(Shown(admob->BannerBg[0]));
    EXPECT_FALSE(Shown(admob->BannerBg[1]));
    EXPECT_TRUE(Shown(admob->RectBg));
    const auto banners = Screen().banners;
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].size, AdSize::MediumRectangle());
    EXPECT_EQ(banners[0].position, AdPosition::TopRight);

    ads->HideAllBanners();
    EXPECT_TRUE(Screen().banners.empty());
    EXPECT_FALSE(Shown(admob->RectBg));
}

TEST_F(AdsFixture, FirstBannerRequestCreatesTheViewAndTheNextShowsIt) {
    Build(false);  // before the start-up routine has requested any banner
    EXPECT_FALSE(admob->ShowBannerAd(1));
    EXPECT_TRUE(admob->bannerViewAd);
    EXPECT_FALSE(admob->bannerShowStatus);
    Seconds(0.2);
    EXPECT_TRUE(Screen().banners.empty());  // requested, loaded, still hidden

    EXPECT_TRUE(admob->ShowBannerAd(1));
    const auto banners = Screen().banners;
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].position, AdPosition::Top);
    EXPECT_EQ(banners[0].size, AdSize::Banner());
    EXPECT_TRUE(Shown(admob->BannerBg[1]));
    EXPECT_FALSE(Shown(admob->BannerBg[0]));
    // The backgrounds were sized to the screen when the view was made (1280 × 720 headless).
    EXPECT_FLOAT_EQ(admob->BannerBg[0]->sizeDelta.x, 1280.0f * 0.40f);
    EXPECT_FLOAT_EQ(admob->BannerBg[1]->sizeDelta.x, 1280.0f * 0.39f);
    EXPECT_FLOAT_EQ(admob->RectBg->sizeDelta.y, 720.0f * 0.63f);
}

enum class Kind { Interstitial, SecondNetworkInterstitial, Rewarded, AppOpen };

// What is on screen before the ad, which ad, and what should be on screen after it.
struct RestoreCase {
    const char* name;
    std::function<void(AdsController&, AdmobController&)> before;
    Kind kind;
    bool smallAfter;
    int smallIndexAfter;
    bool mediumAfter;
};
void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.name;
}

class BannerRestoreTest : public AdsFixture, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(BannerRestoreTest, BannersComeBackAfterTheAd) {
    const RestoreCase& c = GetParam();
    Build();
    c.before(*ads, *admob);
    // Each full-screen ad ends by itself 2 s after it appears; count-downs take 4 s.
    switch (c.kind) {
        case Kind::SecondNetworkInterstitial:
            admob->interstitialAd->Destroy();  // the primary one reads as not ready from now on
            ASSERT_TRUE(ads->isVexaInterstitialLoaded);
            [[fallthrough]];
        case Kind::Interstitial:
            ads->ShowInterstitial();
            EXPECT_FALSE(admob->canDoNextReplay);
            Seconds(4.1);
            ASSERT_TRUE(Screen().fullScreen);
            EXPECT_EQ(Screen().fullScreen->network, c.kind == Kind::Interstitial ? "Admob" : "Vexa");
            Seconds(2.2);
            break;
        case Kind::Rewarded:
            ads->ShowRewarded();
            Seconds(6.3);
            break;
        case Kind::AppOpen:
            admob->ShowAd_AppOpen();
            ASSERT_TRUE(Screen().fullScreen);
            EXPECT_TRUE(admob->Ad_Panel);  // the cover is up while the ad shows
            Seconds(2.3);
            EXPECT_FALSE(admob->Ad_Panel);
            break;
    }
    EXPECT_FALSE(Screen().fullScreen);
    EXPECT_EQ(admob->bannerShowStatus, c.smallAfter);
    EXPECT_EQ(admob->medBannerShowStatus, c.mediumAfter);
    if (c.smallAfter) {
        EXPECT_EQ(admob->selectedAdPosition_Banner, c.smallIndexAfter);
        EXPECT_TRUE(Shown(admob->BannerBg[static_cast<size_t>(c.smallIndexAfter)]));
    }
    EXPECT_EQ(Screen().banners.size(), (c.smallAfter || c.mediumAfter) ? 1u : 0u);
    EXPECT_TRUE(admob->canDoNextReplay);
    EXPECT_FALSE(ads->isInterstitialShowing);
}

auto Small(int index) {
    return [index](AdsController& a, AdmobController&) { a.ShowBanner(index); };
}
void Medium(AdsController& a, AdmobController&) {
    a.ShowMedBanner();
}
void Nothing(AdsController& a, AdmobController&) {
    a.HideAllBanners();
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, BannerRestoreTest,
    ::testing::Values(
        RestoreCase{"InterstitialSmallTop", Small(1), Kind::Interstitial, true, 1, false},
        RestoreCase{"InterstitialMedium", Medium, Kind::Interstitial, false, 0, true},
        RestoreCase{"InterstitialNoBanner", Nothing, Kind::Interstitial, false, 0, false},
        RestoreCase{"SecondNetworkInterstitialSmall", Small(1), Kind::SecondNetworkInterstitial, true, 1,
                    false},
        RestoreCase{"SecondNetworkInterstitialMedium", Medium, Kind::SecondNetworkInterstitial, false, 0,
                    true},
        RestoreCase{"RewardedSmallBottom", Small(0), Kind::Rewarded, true, 0, false},
        RestoreCase{"RewardedMedium", Medium, Kind::Rewarded, false, 0, true},
        RestoreCase{"AppOpenSmall", Small(0), Kind::AppOpen, true, 0, false},
        RestoreCase{"AppOpenMedium", Medium, Kind::AppOpen, false, 0, true},
        // The revive panel: no banner up, but it asks for the small banner back after its video.
        RestoreCase{"RevivePresetBeforeRewarded",
                    [](AdsController& a, AdmobController& m) {
                        a.ShowBanner(1);
                        a.HideAllBanners();
                        m.bannerShowStatus = true;
                    },
                    Kind::Rewarded, true, 1, false},
        // Giving up on the revive panel: the small banner is up, the medium one must come back.
        RestoreCase{"GiveUpPresetBeforeInterstitial",
                    [](AdsController& a, AdmobController& m) {
                        a.ShowBanner(1);
                        m.bannerShowStatus = false;
                        m.medBannerShowStatus = true;
                    },
                    Kind::Interstitial, false, 0, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdsFixture, SettingsCoinsKeepTheMediumBannerHiddenForThePopUp) {
    Build();
    RewardDispatch::Register(RewardDispatch::kKeptUntilPopUpCloses, [] {});
    ads->ShowMedBanner();
    MainManager::RewardNo = RewardDispatch::kKeptUntilPopUpCloses;
    ads->ShowRewarded();
    Seconds(6.3);
    EXPECT_FALSE(admob->medBannerShowStatus);
    EXPECT_TRUE(Screen().banners.empty());
    EXPECT_EQ(MainManager::RewardNo, RewardDispatch::kKeptUntilPopUpCloses);
}

}  // namespace
