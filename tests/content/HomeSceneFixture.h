#pragma once
// The game from launch to its home scene, built by the real scene builders over two simulated ad
// networks whose loads settle in 0.1 s and whose full-screen ads end in 0.2 s (a rewarded one pays
// after 0.1 s), so the first entry's ad cover is gone soon after the home scene shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "home/MainMenuEnabledFirstTime.h"
#include "home/PopUpHandler.h"
#include "scenes/Scenes.h"
#include "sdk/AdNetworks.h"
#include "sdk/PrimaryAdNetworkSimulation.h"
#include "sdk/SecondAdNetworkSimulation.h"
#include "services/Device.h"
#include "state/BikeData.h"
#include "state/DataManager.h"
#include "state/SceneIndex.h"
#include "storage/DataFolder.h"
#include "support/EngineFixture.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

namespace content_test {

class HomeSceneFixture : public testing_support::EngineFixture {
protected:
    /// Longest wait from launch to the main menu with its ad cover gone (the splash takes about 9 s).
    static constexpr double kLaunchSeconds = 30.0;
    /// Long enough for a delayed move or a short ad to be over.
    static constexpr double kSettle = 1.5;
    /// Long enough for a full-screen ad asked for to be over: its 4 s count-down, then the ad.
    static constexpr double kAdSeconds = 5.0;

    void SetUp() override {
        EngineFixture::SetUp();
        // The ad gate shows ads only with room in memory.
        const auto memInfo = engine::Services::Get<engine::DataFolder>().Root() / "meminfo";
        std::ofstream(memInfo) << "MemTotal: 8000000 kB\nMemAvailable: 4000000 kB\n";
        engine::Services::Get<engine::Device>().memInfoPath = memInfo.string();
        engine::SimulatedAdConfig ads;
        ads.minLoadSeconds = ads.maxLoadSeconds = 0.1;
        ads.rewardSeconds = 0.1;
        ads.completeSeconds = 0.2;
        auto primary = engine::PrimaryAdNetworkSimulation::Create(ads, 11);
        auto second = engine::SecondAdNetworkSimulation::Create(ads, 12);
        engine::Services::Provide(std::make_unique<engine::AdNetworks>(primary, second));
        content::RegisterScenes(runtime());
    }

    /// Launches the game and runs until the main menu shows, its ad cover gone.
    void Launch() {
        runtime().LoadSceneImmediately(scene::Loading);
        const double until = runtime().clock().unscaledTime + kLaunchSeconds;
        while (runtime().clock().unscaledTime < until && !MenuUp()) Frames(1);
        ASSERT_TRUE(MenuUp()) << "the main menu shows within " << kLaunchSeconds << " s of launch";
        Seconds(kSettle);
    }

    /// Saves the player's bikes as `save` before a launch.
    static void SaveBikes(const BikeData& save) {
        ASSERT_EQ(engine::Services::Get<engine::DataFolder>().WriteAllTextAtomic(DataManager::kBikeDataFile,
                                                                                 save.ToJson().dump()),
                  engine::SaveResult::Saved);
    }
    /// Saves only the starting bike as owned, at `level` with `cards` cards, every other bike at
    /// level 1 without cards.
    static void SaveStarterBike(int32_t level, int32_t cards) {
        BikeData save{std::vector<int32_t>(MainManager::kGarageBikes, 0),
                      std::vector<int32_t>(MainManager::kGarageBikes, 1),
                      std::vector<bool>(MainManager::kGarageBikes, false)};
        save.bikeCards[0] = cards;
        save.bikeLevel[0] = level;
        save.bikeUnlock[0] = true;
        SaveBikes(save);
    }

    static MainManager& manager() { return *MainManager::instance.ptr(); }
    /// The cover over the main menu on the first home entry.
    static engine::GameObject& AdCover() {
        return *manager().mainMenuPanel->gameObject().GetComponent<MainMenuEnabledFirstTime>()->ADCanvas;
    }
    static PopUpHandler& popUps() { return *PopUpHandler::Instance.ptr(); }

    /// The object at `path` under the root object `root` ("MainMenuPanelRaycast", "Play").
    static engine::GameObject& Find(const char* root, const char* path) {
        engine::GameObject* top = engine::GameObject::Find(root);
        EXPECT_NE(top, nullptr) << root;
        const engine::Transform* found = top ? top->transform().Find(path) : nullptr;
        EXPECT_NE(found, nullptr) << root << "/" << path;
        return found ? found->gameObject() : *top;
    }
    static engine::Button& ButtonAt(const char* root, const char* path) {
        engine::Button* button = Find(root, path).GetComponent<engine::Button>();
        EXPECT_NE(button, nullptr) << root << "/" << path;
        return *button;
    }
    /// Taps the middle of `button` through the hit test, as a finger does; whether it took the tap.
    static bool Tap(const engine::Button& button) {
        const engine::Vector2 centre = engine::RectTransform::WorldRectOf(button.gameObject()).center();
        return engine::Canvas::Click(centre) == &button;
    }

private:
    static bool MenuUp() {
        if (engine::Runtime::Current().activeSceneIndex() != scene::Home || !MainManager::instance)
            return false;
        return !AdCover().activeSelf() && manager().mainMenuPanel->enabled();
    }
};

}  // namespace content_test
