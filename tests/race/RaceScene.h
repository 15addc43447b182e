#pragma once
// A real gameplay scene for the race-rules tests: built by the scene builder for a mode and level as
// a launcher leaves things, with a DataManager to pay into, an analytics client whose events can be
// read back, race opponents for PvP and Sky High, and the race under way.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdmobController.h"
#include "ads/AdsController.h"
#include "analytics/FBAManager.h"
#include "bike/CameraFollow2D.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "race/Checkpoint.h"
#include "race/GameplayManager.h"
#include "scenes/Scenes.h"
#include "sdk/AdNetworks.h"
#include "sdk/AnalyticsSdk.h"
#include "sdk/PrimaryAdNetworkSimulation.h"
#include "sdk/SecondAdNetworkSimulation.h"
#include "state/DataManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"

namespace race_test {

/// One analytics event as the engine's service stores it: "Start_" + "Campaign_" and 7 arrive as
/// name "Start_Campaign_" with {"LevelNumber": 7}.
struct Funnel {
    std::string name;
    int number;
    bool operator==(const Funnel&) const = default;
};

inline void PrintTo(const Funnel& f, std::ostream* os) {
    *os << f.name << f.number;
}

class RaceSceneTest : public testing_support::EngineFixture {
protected:
    /// Opponent templates PvP and Sky High pick from ("OpponentNumber" 0–18).
    static constexpr int kOpponentTemplates = 19;

    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterScenes(runtime());
        // Persistent services of the start-up scenes, made directly; both survive the scene load.
        dataManager = &engine::GameObject::Create("DataManager").AddComponent<DataManager>();
        engine::GameObject::Create("FBAManager").AddComponent<FBAManager>();
    }

    /// The gameplay scene of `mode` at `level`, loaded and its race released (after 3 s). PvP plays
    /// "CurrentMultiplayer", which is set to `level` here.
    GameplayManager& Open(int mode, int level, int eventChanger = 3) {
        Load(mode, level, eventChanger);
        Seconds(3.0);
        EXPECT_TRUE(race->raceHasStarted) << "the start routine has released the race";
        return *race;
    }

    /// The same scene as Open, before its start routine has run.
    GameplayManager& Load(int mode, int level, int eventChanger = 3) {
        PrefKeys::Mode.Set(mode);
        MainManager::CurrentLevel = level;
        MainManager::EventChanger = eventChanger;
        if (mode == GameModes::kPvp) PrefKeys::CurrentMultiplayer.Set(level);
        PrefKeys::OpponentNumber.Set(0);
        runtime().LoadSceneImmediately(static_cast<int>(GameModes::Find(mode)->scene));
        race = GameplayManager::Instance.ptr();
        // Named stand-ins in place of the scene's opponent bikes, so a test can tell which was taken.
        race->enemyForRace.enemyBikes.clear();
        for (int i = 0; i < kOpponentTemplates; ++i)
            race->enemyForRace.enemyBikes.push_back({"Opponent " + std::to_string(i), nullptr});
        return *race;
    }

    static float& Clock() { return CameraFollow2D::instance->timeRemaining[0]; }

    /// The checkpoint gates of the live level, in course order.
    std::vector<Checkpoint*> Gates() const {
        std::vector<Checkpoint*> gates;
        engine::Transform& level = race->currentLevel->transform();
        for (int i = 0; i < level.childCount(); ++i) {
            engine::Transform& group = level.GetChild(i);
            if (group.gameObject().name != "Checkpoints") continue;
            for (int g = 0; g < group.childCount(); ++g)
                if (auto* gate = group.GetChild(g).gameObject().GetComponent<Checkpoint>())
                    gates.push_back(gate);
        }
        return gates;
    }

    /// Puts the player bike in `gate`'s trigger and lets the physics report it.
    void DriveThrough(const Checkpoint& gate) {
        const engine::Vector3 at = gate.transform().position();
        race->playerObject->transform().SetPosition({at.x, at.y + 2.0f, 0.0f});
        Frames(3);
    }

    /// The rider's crash, and frames until its verdict has run.
    void Crash() {
        race->CallDelayCheckIfFailed();
        Seconds(GameplayManager::kCrashVerdictSeconds + 0.1);
    }

    /// Frames until the player bike is replaced (a respawn); returns where the new one was created,
    /// read in the frame that created it (before physics moves it). Fails after `seconds`.
    engine::Vector3 RunUntilRespawn(double seconds) {
        const engine::ObjectId before = race->playerObject ? race->playerObject->id() : engine::ObjectId{};
        const double until = runtime().clock().unscaledTime + seconds;
        while (runtime().clock().unscaledTime < until) {
            Frames(1);
            if (race->playerObject && race->playerObject->id() != before)
                return race->playerObject->transform().position();
        }
        ADD_FAILURE() << "no respawn within " << seconds << " s";
        return {};
    }

    /// The ads object over two simulated networks set up as `config` says (loads settle in 0.1 s),
    /// its start-up and first loads done.
    void BuildAds(engine::SimulatedAdConfig config) {
        config.minLoadSeconds = config.maxLoadSeconds = 0.1;
        auto primary = engine::PrimaryAdNetworkSimulation::Create(config, 11);
        auto second = engine::SecondAdNetworkSimulation::Create(config, 12);
        engine::Services::Provide(std::make_unique<engine::AdNetworks>(primary, second));
        engine::GameObject& ads = engine::GameObject::Create("Ads");
        auto& admob = ads.AddComponent<AdmobController>();
        ads.AddComponent<AdsController>().admobController = &admob;
        Seconds(2.5);  // the ads start-up waits 2 s, then every load settles in 0.1 s
    }

    /// Funnel events the engine's analytics service received so far.
    static std::vector<Funnel> FunnelEvents() {
        std::vector<Funnel> events;
        for (const auto& e : engine::Services::Get<engine::AnalyticsSink>().Events()) {
            if (e.service != engine::EngineAnalytics::kServiceName || !e.params.contains("LevelNumber"))
                continue;
            events.push_back({e.name, e.params["LevelNumber"].get<int>()});
        }
        return events;
    }

    DataManager* dataManager = nullptr;
    GameplayManager* race = nullptr;
};

}  // namespace race_test
