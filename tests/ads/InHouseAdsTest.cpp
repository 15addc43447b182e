// The game's own banner: which picture shows when, in both cycling patterns, and which store page
// a tap opens, including during the wrap back to the first picture.
#include "ads/InHouseAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Services.h"
#include "services/Device.h"
#include "support/EngineFixture.h"
#include "ui/Image.h"

namespace {

// One checkpoint. The index and the picture are separate fields because they differ during the
// wrap: while the last picture of the steady cycle is showing, the index is already -1.
struct Sample {
    double atSeconds;
    int currentAdNumber;
    int pictureShown;
};

class InHouseAdsTest : public testing_support::EngineFixture {
protected:
    // Creates a banner with the given number of packages and pictures, which share an index:
    // package com.maker.game1 belongs to picture promo_1. The count must be at least 1, since the
    // first picture is taken with front().
    InHouseAds& Build(int names, AdSwitchingType pattern) {
        // Sample times count from here and not from the start of the clock, so a second banner
        // built later in the same test can use the same kind of table.
        builtAt_ = runtime().clock().unscaledTime;
        engine::GameObject& root = runtime().Instantiate(
            engine::Template{"Banner", [&](engine::GameObject& o) {
                                 auto& banner = o.AddComponent<InHouseAds>();
                                 banner.adImage = &o.AddComponent<engine::Image>();
                                 banner.switchType = pattern;
                                 banner.apkVersion = "&v=7";
                                 for (int i = 0; i < names; ++i) {
                                     banner.pakageNames.push_back("com.maker.game" + std::to_string(i));
                                     banner.adSprites.push_back(engine::Sprite{"promo_" + std::to_string(i)});
                                 }
                                 banner.adImage->sprite = banner.adSprites.front();
                             }});
        return *root.GetComponent<InHouseAds>();
    }

    /// Runs to each sample's time (since the banner was built) and checks the index and the picture there.
    void Expect(InHouseAds& banner, const std::vector<Sample>& samples) {
        // Runs only the difference to the next sample, so samples must be in ascending order: for
        // 1.0 and then 3.0 it runs 1 s and then 2 s more.
        for (const Sample& s : samples) {
            Seconds(builtAt_ + s.atSeconds - runtime().clock().unscaledTime);
            EXPECT_EQ(banner.currentAdNumber, s.currentAdNumber) << "at " << s.atSeconds << " s";
            EXPECT_EQ(banner.adImage->sprite.name, "promo_" + std::to_string(s.pictureShown))
                << "at " << s.atSeconds << " s";
        }
    }

private:
    double builtAt_ = 0.0;
};

// Each picture lasts 2 s: promo_0 until 2 s, promo_1 until 4 s, promo_2 until 6 s, then promo_0
// again. The sample at 5 s falls in the wrap, with promo_2 showing and the index at -1.
TEST_F(InHouseAdsTest, ThreeNamesCycleAndATapInTheWrapOpensTheLastGame) {
    InHouseAds& banner = Build(3, AdSwitchingType::continuousDelay);
    EXPECT_EQ(banner.adsLength, 2);
    Expect(banner, {{1.0, 0, 0}, {3.0, 1, 1}, {5.0, -1, 2}});

    // Tapped while the index is -1, which is no valid position in the package list. The tap must
    // open the page of the picture on screen, the last one, game2.
    banner.BannerAd();
    // Held by reference, so the second tap further down shows up in the same list.
    const auto& opened = engine::Services::Get<engine::Device>().openedUrls;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), "https://play.google.com/store/apps/details?id=com.maker.game2&v=7");

    Expect(banner, {{7.0, 0, 0}, {9.0, 1, 1}});
    banner.BannerAd();
    EXPECT_EQ(opened.back(), "https://play.google.com/store/apps/details?id=com.maker.game1&v=7");
}

// One pass takes 3 x 2 s + 3 x 3 s = 15 s, so 15.5 s is half a second into the second pass.
// Sampling promo_3 at both 6.5 s and 8.5 s proves the longer hold, as a 2 s hold would have moved
// on at 8 s. Unlike the steady cycle, the index stays at 5 until the wrap.
TEST_F(InHouseAdsTest, SixNamesInTheVariablePatternHoldLaterPicturesThreeSeconds) {
    InHouseAds& banner = Build(6, AdSwitchingType::variableDelay);
    // adsDelay 2 s for pictures 0-2 (0-6 s), then 3 s each for 3-5 (6-15 s), then over again.
    Expect(banner, {{1.0, 0, 0},
                    {3.0, 1, 1},
                    {5.0, 2, 2},
                    {6.5, 3, 3},
                    {8.5, 3, 3},
                    {9.5, 4, 4},
                    {12.5, 5, 5},
                    {14.5, 5, 5},
                    {15.5, 0, 0},
                    {17.5, 1, 1}});
}

TEST_F(InHouseAdsTest, FewNamesOrTheVariablePatternWithFourFallBackToSteadyCycling) {
    struct Case {
        const char* name;
        int names;
        AdSwitchingType pattern;
        AdSwitchingType patternAfter;
        std::vector<Sample> samples;
    };
    const Case cases[] = {
        {"one name: the authored picture stays",
         1,
         AdSwitchingType::continuousDelay,
         AdSwitchingType::continuousDelay,
         {{5.0, 0, 0}}},
        {"four names ask for the variable pattern",
         4,
         AdSwitchingType::variableDelay,
         AdSwitchingType::continuousDelay,
         {{3.0, 1, 1}, {5.0, 2, 2}, {7.0, -1, 3}, {9.0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InHouseAds& banner = Build(c.names, c.pattern);
        // Read before any time is run, so the fallback must already be decided and written back to
        // switchType when Build returns.
        EXPECT_EQ(banner.switchType, c.patternAfter);
        Expect(banner, c.samples);
        // Removes the banner before the next row builds its own, so two never cycle side by side.
        runtime().DestroyImmediate(banner.gameObject());
    }
}

}  // namespace
