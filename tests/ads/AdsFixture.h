/*
 * Gives ad tests a working ads object whose timing is exact, so a test can step the clock and know
 * what should be on screen. SetUp prepares the memory file, both network configs and the reward
 * handler, but builds no ads object. A test adjusts the configs if it needs to, then calls Build,
 * which provides the networks through Services before the components that use them are created.
 * After that it drives `ads` and `admob`, advances time and checks Screen(), Shown() or `payouts`.
 */
#pragma once
// A persistent ads object (AdsController + AdmobController with the count-down overlay, the banner
// backgrounds and their canvas) over two simulated networks with quick, fixed latencies, a memory file
// with plenty of room, and a counting reward handler.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ads/AdmobController.h"
#include "ads/AdsController.h"
#include "ads/RewardDispatch.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "sdk/AdNetworks.h"
#include "sdk/PrimaryAdNetworkSimulation.h"
#include "sdk/SecondAdNetworkSimulation.h"
#include "services/Device.h"
#include "storage/DataFolder.h"
#include "support/EngineFixture.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace ads_testing {

/// The reward value the fixture's counting handler is registered under.
constexpr int kCountedReward = 1;

class AdsFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        WriteMemInfo("MemTotal: 8000000 kB\nMemAvailable:    2000000 kB\n");
        engine::Services::Get<engine::Device>().memInfoPath = memInfo();
        primaryConfig.name = "Admob";
        // Equal minimum and maximum leave no spread, so a load takes exactly 0.1 s.
        primaryConfig.minLoadSeconds = primaryConfig.maxLoadSeconds = 0.1;
        primaryConfig.rewardSeconds = 1.0;
        // Later than rewardSeconds, so a rewarded ad that starts at 0 s reaches its reward at 1 s
        // and its end at 2 s.
        primaryConfig.completeSeconds = 2.0;
        // Copied once: a test that later changes primaryConfig must change secondConfig too if
        // both networks should behave alike.
        secondConfig = primaryConfig;
        secondConfig.name = "Vexa";
        // The handler captures this fixture, so the reward must not be dispatched once the test
        // object is gone.
        RewardDispatch::Register(kCountedReward, [this] { ++payouts; });
    }

    std::filesystem::path memInfo() const {
        return engine::Services::Get<engine::DataFolder>().Root() / "meminfo";
    }
    // Replaces the whole file; the temporary stream closes at the end of the statement, so the
    // text is on disk when the call returns.
    void WriteMemInfo(const std::string& text) const { std::ofstream(memInfo()) << text; }

    /// Installs the simulated networks (with the configs as set by then) and builds the ads object.
    void Build(bool runStartUp = true) {
        auto p = engine::PrimaryAdNetworkSimulation::Create(primaryConfig, 11);
        auto s = engine::SecondAdNetworkSimulation::Create(secondConfig, 12);
        primary = p.get();
        second = s.get();
        second->AddRewardedPlacement("Rewarded_Android");
        engine::Services::Provide(std::make_unique<engine::AdNetworks>(p, s));
        engine::GameObject& root = runtime().Instantiate(engine::Template{
            "Ads", [this](engine::GameObject& o) {
                auto& client = o.AddComponent<AdmobController>();
                auto& controller = o.AddComponent<AdsController>();
                controller.admobController = &client;
                auto& canvas = engine::GameObject::Create("AdCanvas", &o.transform());
                client.scaler = &canvas.AddComponent<engine::Canvas>();
                auto& timer = engine::GameObject::Create("Timer", &canvas.transform());
                // Must stay the first child of Timer, because Overlay() finds it with GetChild(0).
                // Timer itself stays active; only this child starts hidden.
                auto& overlay = engine::GameObject::Create("Overlay", &timer.transform());
                overlay.SetActive(false);
                client.Timer = &timer;
                client.timerText = &overlay.AddComponent<engine::Text>();
                // The array index is the number tests pass to ShowBannerAd, so ShowBannerAd(1)
                // goes with BannerBg[1].
                for (size_t i = 0; i < client.BannerBg.size(); ++i) {
                    auto& bg =
                        engine::GameObject::Create("BannerBg" + std::to_string(i), &canvas.transform());
                    client.BannerBg[i] = &bg.AddComponent<engine::RectTransform>();
                }
                client.RectBg = &engine::GameObject::Create("RectBg", &canvas.transform())
                                     .AddComponent<engine::RectTransform>();
                client.AdBreak = engine::Template{"AdBreak", {}};
            }});
        ads = root.GetComponent<AdsController>();
        admob = root.GetComponent<AdmobController>();
        if (runStartUp) Seconds(2.5);  // start-up waits 2 s, then every load settles in 0.1 s
    }

    // Reads the object's own active flag, not that of its parents.
    bool Shown(const engine::Ref<engine::RectTransform>& rect) const {
        return rect->gameObject().activeSelf();
    }
    engine::GameObject& Overlay() const { return admob->Timer->transform().GetChild(0).gameObject(); }
    // Returned by value: call it again after advancing time, since an earlier result does not
    // change.
    engine::AdNetworkScreen Screen() const { return engine::Services::Get<engine::AdNetworks>().Screen(); }

    engine::SimulatedAdConfig primaryConfig;
    engine::SimulatedAdConfig secondConfig;
    // Non-owning, and null until Build has run, as are `second`, `ads` and `admob`.
    engine::PrimaryAdNetworkSimulation* primary = nullptr;
    engine::SecondAdNetworkSimulation* second = nullptr;
    engine::Ref<AdsController> ads;
    engine::Ref<AdmobController> admob;
    // Starts at 0 in each test, as GoogleTest creates a new fixture object every time.
    int payouts = 0;
};

}  // namespace ads_testing
