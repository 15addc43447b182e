#pragma once
// The chest screen as a scene builds it, in the home scene or in a race scene (each holds nothing
// else), over the persistent ads object and the authored player data. Taps go through the screen's
// button as a player's do, each once the screen takes it again.

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "content/BikeCatalogue.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "rewards/ChestRewards.h"
#include "scenes/ChestScreen.h"
#include "scenes/HomeKit.h"
#include "state/BikeData.h"
#include "state/Currency.h"
#include "state/DataManager.h"
#include "state/SceneIndex.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

namespace rewards_testing {

class ChestFixture : public ads_testing::AdsFixture {
protected:
    /// Longer than any step of the tap sequence (the clips and the delayed calls, 0.7 s at most).
    static constexpr double kStepSeconds = 1.0;
    /// Longer than any wait for the screen to take a tap again: a new chest rises, opens and
    /// shows its first card first (1.7 s).
    static constexpr double kTapWaitSeconds = 3.0;
    /// More taps than any two chests take.
    static constexpr int kMostTaps = 20;

    void SetUp() override {
        AdsFixture::SetUp();
        Build();
        engine::Instantiate(content::BikeCatalogue::DataManagerTemplate());
        for (int index : {static_cast<int>(scene::Home), static_cast<int>(scene::Campaign)})
            runtime().RegisterScene(index, "Scene" + std::to_string(index),
                                    [] { content::BuildChestScreen(engine::GameObject::Create("Root"), 0); });
        Enter(scene::Home);
    }

    void Enter(int sceneIndex) {
        runtime().LoadSceneImmediately(sceneIndex);
        Frames(1);
    }

    static ChestRewards& chests() { return *ChestRewards::Instance.ptr(); }
    static DataManager& data() { return *DataManager::Instance.ptr(); }
    static bool Shown() { return chests().canvas->enabled(); }

    /// Waits for the screen to take a tap, then taps it; false when it never does (or closes).
    bool Tap() {
        for (double waited = 0.0;
             waited < kTapWaitSeconds && Shown() && !chests().screenClick->IsInteractable();
             waited += frameSeconds)
            Frames(1);
        if (!Shown()) return false;
        const engine::Button& button = *chests().screenClick.get();
        // Through the hit test, as a pointer taps it: nothing drawn over it may take the press.
        return engine::Canvas::Click(engine::RectTransform::WorldRectOf(button.gameObject()).center()) ==
               &button;
    }
    /// Taps until the screen closes; the taps it took.
    int TapUntilClosed() {
        int taps = 0;
        while (taps < kMostTaps && Tap()) ++taps;
        return taps;
    }
    /// Waits until the next card shows (or the screen closes).
    void ToNextCard() { Seconds(kStepSeconds); }

    /// The save file `name` as it is on disk.
    static engine::Json Saved(std::string_view name) {
        const engine::FileReadResult read = engine::Services::Get<engine::DataFolder>().ReadAllText(name);
        EXPECT_TRUE(read.ok()) << name;
        return read.ok() ? engine::Json::parse(read.text) : engine::Json();
    }

    /// Every catalogue bike at `level`.
    static void AllBikesAt(int level) {
        for (std::size_t i = 0; i < data().Bikes.size(); ++i) {
            data().Bikes[i].level = level;
            data().bikeData.bikeLevel[i] = level;
        }
    }
};

}  // namespace rewards_testing
