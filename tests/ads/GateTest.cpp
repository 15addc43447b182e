// The gate every ad request passes (network and memory), the start-up loads, the choice of ad units,
// and that no identifier ever reaches the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "services/Log.h"
#include "services/Settings.h"
#include "storage/PlayerPrefs.h"

using ads_testing::AdsFixture;
using engine::AdFormat;
using engine::Device;

namespace {

// The limit is compared in whole megabytes of 1024 kB and must be exceeded: 256000 kB is exactly
// 250 and refused, 257023 kB is still 250 after rounding down and refused, 257024 kB is 251 and
// passes. A figure that can't be read, or doesn't fit, counts as a refusal. The offline row has
// plenty of memory, so its refusal can come from the network alone.
TEST_F(AdsFixture, GateNeedsANetworkAndMoreThan250MegabytesAvailable) {
    struct Case {
        const char* name;
        Device::Reachability reachability;
        const char* memInfo;  // nullptr: no file; "<dir>": a directory where the file should be
        bool allowed;
    };
    const auto online = Device::Reachability::ViaLocalArea;
    const Case cases[] = {
        {"offline", Device::Reachability::NotReachable, "MemAvailable: 2000000 kB\n", false},
        {"on carrier data", Device::Reachability::ViaCarrier, "MemAvailable: 2000000 kB\n", true},
        {"256 MB", online, "MemTotal: 4000000 kB\nMemAvailable:     262144 kB\n", true},
        {"250 MB", online, "MemAvailable:     256000 kB\n", false},
        {"just under 251 MB", online, "MemAvailable: 257023 kB\n", false},
        {"251 MB", online, "MemAvailable: 257024 kB\n", true},
        {"odd case and spacing", online, "  memavailable :  300000 KB\n", true},
        {"number too big", online, "MemAvailable: 99999999999 kB\n", false},
        {"missing file", online, nullptr, false},
        {"unreadable file", online, "<dir>", false},
    };
    // With false the fixture returns before the start-up loads have run, so the rows call the gate
    // themselves.
    Build(false);
    auto& device = engine::Services::Get<Device>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the path whether the row before left a file or a directory; an absent path is no
        // error. Without this the missing-file row would read the figure of an earlier row.
        std::filesystem::remove_all(memInfo());
        // The null test has to come first, because building a std::string from nullptr is
        // undefined. The std::string makes == compare characters instead of pointers.
        if (c.memInfo && std::string(c.memInfo) == "<dir>") {
            std::filesystem::create_directory(memInfo());
        } else if (c.memInfo) {
            WriteMemInfo(c.memInfo);
        }
        device.reachability = c.reachability;
        EXPECT_EQ(ads->CheckInitialization(), c.allowed);
        // Read after the gate has run, since the gate updates it. It follows the network alone: a
        // row refused for low memory still expects true here.
        EXPECT_EQ(ads->isInternet, c.reachability != Device::Reachability::NotReachable);
    }
}

// Sixty thousand digits fit no integer type, so this covers parsing that must end in a plain
// refusal, without an exception or a crash. The table's eleven-digit row is milder: that value
// would still fit in 64 bits.
TEST_F(AdsFixture, GateSurvivesAMemoryLineOfSixtyThousandDigits) {
    Build(false);
    WriteMemInfo("MemAvailable: " + std::string(60000, '9') + " kB\n");
    EXPECT_FALSE(ads->CheckInitialization());
}

// The first figure comes from the file the fixture provides, the second from the one written here.
// memoryAvailable is static and keeps the raw kB of the last reading; 100000 kB is about 97 MB, so
// the second request is refused although the first one passed.
TEST_F(AdsFixture, GateReReadsTheMemoryOnEveryRequest) {
    Build(false);
    EXPECT_TRUE(ads->CheckInitialization());
    EXPECT_EQ(AdmobController::memoryAvailable, 2000000);
    WriteMemInfo("MemAvailable: 100000 kB\n");
    EXPECT_FALSE(ads->CheckInitialization());
    EXPECT_EQ(AdmobController::memoryAvailable, 100000);
}

// Initialisation belongs to the gate, not to start-up: an offline start leaves the networks
// untouched, and the first request made once the connection is back sets them up.
TEST_F(AdsFixture, FirstPassOfTheGateInitialisesBothNetworksOnce) {
    engine::Services::Get<Device>().reachability = Device::Reachability::NotReachable;
    Build();
    EXPECT_FALSE(ads->isAdInitialized);
    EXPECT_FALSE(primary->initialized());
    EXPECT_TRUE(primary->loads().empty());  // the start-up routine gave up

    engine::Services::Get<Device>().reachability = Device::Reachability::ViaLocalArea;
    ads->ShowInterstitial();  // nothing loaded yet: starts a load, shows nothing
    EXPECT_TRUE(ads->isAdInitialized);
    EXPECT_TRUE(primary->initialized());
    // Exactly one load: regaining the network brings only the format that was asked for, not the
    // five loads that start-up had given up on.
    ASSERT_EQ(primary->loads().size(), 1u);
    EXPECT_EQ(primary->loads()[0].format, AdFormat::Interstitial);
    // The second network's state is checked one frame after the request, not straight after the
    // call.
    Frames(1);
    EXPECT_TRUE(primary->raisesEventsOnMainThread());
    EXPECT_TRUE(second->isInitialized());
    EXPECT_EQ(second->gameId(), ads->vexaAdsID);
    EXPECT_EQ(second->testMode(), ads->testMode);
}

TEST_F(AdsFixture, StartUpLoadsEveryKindInOrderTwoSecondsIn) {
    Build(false);
    // Stops just short of the two-second mark. The next step ends at 2.5 s, which leaves time for
    // the loads to be issued and also to finish, as the checks on loaded ads need.
    Seconds(1.9);
    EXPECT_TRUE(primary->loads().empty());
    Seconds(0.6);
    std::vector<AdFormat> formats;
    // loads() keeps the requests in the order they were made, so comparing the whole list catches
    // a wrong order as well as a missing or an extra load.
    for (const auto& load : primary->loads()) formats.push_back(load.format);
    EXPECT_EQ(formats,
              (std::vector<AdFormat>{AdFormat::Interstitial, AdFormat::Banner, AdFormat::MediumRectangle,
                                     AdFormat::AppOpen, AdFormat::Rewarded}));
    EXPECT_TRUE(admob->IsInterstitialAdLoaded());
    EXPECT_TRUE(admob->IsRewardedAdLoaded());
    EXPECT_TRUE(admob->AppOpen_Ad);
    EXPECT_FALSE(Screen().fullScreen);  // the app-open ad is kept, not shown
    EXPECT_TRUE(ads->isVexaInterstitialLoaded);
    EXPECT_TRUE(ads->isVexaRewardedLoaded);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("newUser", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowAdmobAds", -1), 0);
    EXPECT_EQ(engine::Services::Get<Device>().sleepTimeout, Device::kNeverSleep);
}

// The preferences must be set before Build, because start-up reads them. With isFirstSession at 1
// the app-open load is left out, newUser keeps its 5 where a first start would store 0, and
// ShowAdmobAds is not written.
TEST_F(AdsFixture, StartUpAfterTheFirstSessionSkipsTheAppOpenAdAndKeepsPreferences) {
    engine::PlayerPrefs::SetInt("isFirstSession", 1);
    engine::PlayerPrefs::SetInt("newUser", 5);
    Build();
    for (const auto& load : primary->loads()) EXPECT_NE(load.format, AdFormat::AppOpen);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("newUser", -1), 5);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ShowAdmobAds"));
}

// A configured unit is used only when test mode is off and the unit is set; the other three
// combinations give the test unit.
TEST_F(AdsFixture, UnitChoiceFallsBackToTestUnits) {
    struct Case {
        const char* name;
        bool testMode;
        std::string configured;
        bool expectTestUnit;
    };
    const Case cases[] = {
        {"test mode, empty", true, "", true},
        {"test mode, set", true, "own-unit", true},
        {"live, empty", false, "", true},
        {"live, set", false, "own-unit", false},
    };
    Build(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed after Build on purpose: the unit is chosen at each request, so a new mode takes
        // effect without another start.
        ads->testMode = c.testMode;
        admob->interstitialID = c.configured;
        // Drops the ad loaded for the row before, so each row requests with no interstitial in
        // hand.
        admob->interstitialAd.reset();
        admob->RequestInterstitialAd();
        Seconds(0.2);
        const std::string& expected = c.expectTestUnit ? admob->testInterstitialID : c.configured;
        EXPECT_EQ(primary->loads().back().unitId, expected);
        EXPECT_EQ(admob->interstitialID, expected);  // the choice is stored
        EXPECT_EQ(primary->loads().back().request.keywords, std::vector<std::string>{admob->requestKeyword});
    }
    // The medium rectangle falls back to the banner test unit.
    ads->testMode = false;
    // Cleared with test mode off, so the empty identifier alone causes the fallback.
    admob->mediumBannerID.clear();
    admob->RequestLargbanner();
    EXPECT_EQ(primary->loads().back().unitId, admob->testBannerID);
    // App-open: the test unit in test mode, a plain request without the keyword.
    ads->testMode = true;
    admob->AppOpenID = "own-app-open";
    admob->LoadAd_AppOpenWithoutShowing();
    EXPECT_EQ(primary->loads().back().unitId, admob->testAppOpenID);
    EXPECT_TRUE(primary->loads().back().request.keywords.empty());
    EXPECT_EQ(primary->loads().back().orientation, engine::ScreenOrientation::LandscapeLeft);
}

TEST_F(AdsFixture, NoIdentifierReachesTheLog) {
    // Capturing starts before Build so that messages from start-up are searched too.
    engine::LogCapture log;
    Build();
    ads->ShowInterstitial();
    // Outlasts the 4 s count-down and the 2 s show, so the next request doesn't run into an ad
    // still on screen.
    Seconds(6.5);
    ads->ShowRewarded();
    Seconds(6.5);
    ads->ShowBanner(0);
    const auto& settings = engine::Services::Get<engine::Settings>();
    std::vector<std::string> identifiers;
    for (const char* key :
         {"ad_primary.app_id", "ad_primary.test_banner_id", "ad_primary.test_interstitial_id",
          "ad_primary.test_rewarded_id", "ad_primary.test_app_open_id", "ad_second.interstitial_placement",
          "ad_second.rewarded_placement"}) {
        // Each key must also be marked secret in the settings; one that is not ends the test here.
        ASSERT_TRUE(settings.IsSecret(key)) << key;
        identifiers.push_back(settings.GetString(key));
    }
    // With nothing captured the search below would pass without having checked anything.
    ASSERT_FALSE(log.Lines().empty());
    for (const auto& line : log.Lines()) {
        for (const auto& id : identifiers) EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;
    }
}

}  // namespace
