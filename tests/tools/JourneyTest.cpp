// Campaign level 1 the way a person plays it, through the real boot with the bot on the bike: the
// race starts, a crash past the first gate respawns there, the second crash offers the revive video,
// and then either the video is watched (the race goes on to the finish, the coins are counted up and
// saved, Next starts level 2) or the player gives up (the fail screen, whose Restart replays level 1).
// Every screen button is tapped through the UI's hit test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BotDriver.h"
#include "bike/Bike_Controller.h"
#include "bike/CameraFollow2D.h"
#include "bike/Rider.h"
#include "content/LevelCatalogue.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "devlib/Journey.h"
#include "home/MainManager.h"
#include "physics/BoxCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "race/Checkpoint.h"
#include "race/GameplayManager.h"
#include "race/LevelCompleteScript.h"
#include "sdk/AdNetworks.h"
#include "services/Log.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using app::Journey;

// Longest waits (game seconds) before a step counts as not happening.
constexpr double kStartSeconds = 3.0;
constexpr double kToFirstGateSeconds = 150.0;  // a Campaign level's time limit is 3 minutes or less
constexpr double kVerdictSeconds = GameplayManager::kCrashVerdictSeconds + 0.5;
// Load latency, the 4 s count-down before a full-screen ad, then the ad itself (6 s).
constexpr double kAdSeconds = 15.0;
constexpr double kToFinishSeconds = 300.0;
constexpr double kScreenSeconds = 5.0;

float Clock() {
    return CameraFollow2D::instance->timeRemaining[0];
}

float BikeX() {
    const Bike_Controller* bike = Bike_Controller::instance.ptr();
    return bike && bike->rb ? bike->rb->position().x : NAN;
}

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

bool AllGatesOpen() {
    return std::ranges::all_of(Journey::Gates(), [](const engine::GameObject* gate) {
        const auto* trigger = gate->GetComponent<engine::BoxCollider2D>();
        return trigger && trigger->enabled();
    });
}

std::optional<engine::AdNetworkScreen::FullScreenAd> FullScreenAd() {
    return engine::Services::Get<engine::AdNetworks>().Screen().fullScreen;
}

class JourneyTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleLevel("off");
        journey = std::make_unique<Journey>(data.Root());
    }

    /// Taps the button at `path` on `screen`, failing the test when it is missing or does not take it.
    void TapOn(const engine::Ref<engine::Canvas>& screen, const char* path) {
        engine::Button* button = Journey::FindButton(screen, path);
        ASSERT_TRUE(button) << path;
        ASSERT_TRUE(Journey::Tap(*button)) << path << " did not take the tap";
    }

    /// The coins Currency.json in the data folder holds; -1 without a readable file.
    int SavedCoins() const {
        std::ifstream file(data.Root() / DataManager::kCurrencyFile);
        if (!file) return -1;
        return engine::Json::parse(file).at("coins").get<int>();
    }

    /// The race released with its clock running, the first gate passed, the crash that respawns
    /// there with the level rebuilt, then the second crash with the revive panel up.
    void ToRevivePanel() {
        // 1. The race starts: the short level start releases it and the clock counts down.
        ASSERT_TRUE(journey->RunUntil(Journey::Racing, kStartSeconds)) << "the race was not released";
        race = Journey::Race();
        EXPECT_EQ(MainManager::CurrentLevel.get(), 1);
        EXPECT_EQ(PrefKeys::LevelChk.Get(), 1);
        timeLimit = CameraFollow2D::instance->timeRemaining[1];
        ASSERT_GT(timeLimit, 0.0f);
        journey->Run(2.5);
        EXPECT_LE(Clock(), timeLimit - 2.0f) << "the clock runs";
        EXPECT_TRUE(journey->runtime().FindObjectOfType<app::BotDriver>()) << "the bot drives";

        // 2. Past the first gate the rider crashes; 4 s later the bike is back at the gate.
        ASSERT_TRUE(
            journey->RunUntil([] { return Journey::LastGatePassed() != nullptr; }, kToFirstGateSeconds))
            << "the bike never reached a gate (it is at x " << BikeX() << ")";
        const engine::GameObject& gate = *Journey::LastGatePassed();
        EXPECT_EQ(&gate, Journey::Gates().front()) << "the first gate passed is the first on the course";
        const engine::Vector3 gatePoint = Journey::RespawnPoint(gate);
        ExpectNear(Checkpoint::lastPoint.get(), gatePoint, "the gate moved the respawn point");
        const engine::Ref<engine::GameObject> firstLevel = race->currentLevel;
        ASSERT_TRUE(Journey::Crash());
        EXPECT_TRUE(Rider::isPlayerDead.get());

        const std::optional<engine::Vector3> respawn = journey->RunUntilNewBike(kVerdictSeconds);
        ASSERT_TRUE(respawn) << "no respawn after the first crash";
        ExpectNear(*respawn, gatePoint, "the first crash respawns at the gate's PlayerRespawn");
        EXPECT_TRUE(AllGatesOpen()) << "the rebuilt level has its gates back";
        EXPECT_FALSE(Journey::Showing(race->revivePanel));
        EXPECT_EQ(GameplayManager::LivesLeft.get(), 1) << "the free respawn is used";
        journey->Frame();
        EXPECT_FALSE(firstLevel) << "the crashed level is gone";
        ASSERT_TRUE(race->currentLevel);

        // The race goes on from there on the same clock.
        const float respawnX = BikeX();
        journey->Run(1.5);
        EXPECT_TRUE(Journey::Racing());
        EXPECT_FALSE(Rider::isPlayerDead.get());
        EXPECT_GT(BikeX(), respawnX + 1.0f) << "the bot rides on";
        EXPECT_LT(Clock(), timeLimit - 10.0f) << "the clock kept its time";

        // 3. The second crash loses the race: the revive panel, with the clock held.
        revivePoint = Checkpoint::lastPoint.get();
        ASSERT_TRUE(Journey::Crash());
        ASSERT_TRUE(
            journey->RunUntil([this] { return Journey::Showing(race->revivePanel); }, kVerdictSeconds))
            << "no revive panel after the second crash";
        const float held = Clock();
        journey->Run(2.0);
        EXPECT_FLOAT_EQ(Clock(), held) << "the clock holds while the offer stands";
    }

    engine::DataFolder data;  // outlives the game that saves into it
    std::unique_ptr<Journey> journey;
    GameplayManager* race = nullptr;
    float timeLimit = 0.0f;
    /// Where the revive brings the bike back (the last gate passed).
    engine::Vector3 revivePoint;
};

TEST_F(JourneyTest, ReviveWithAVideoFinishCountTheCoinsAndGoOnToLevelTwo) {
    ASSERT_NO_FATAL_FAILURE(ToRevivePanel());

    // The watch-video button: the simulated rewarded video plays, and when it has been watched the
    // reward brings the bike back at the gate.
    ASSERT_NO_FATAL_FAILURE(TapOn(race->revivePanel, "Box/Revive"));
    EXPECT_EQ(MainManager::RewardNo.get(), GameplayManager::kReviveReward);
    ASSERT_TRUE(journey->RunUntil([] { return FullScreenAd().has_value(); }, kAdSeconds)) << "no video";
    EXPECT_EQ(FullScreenAd()->kind, engine::AdFormat::Rewarded);
    EXPECT_GT(FullScreenAd()->secondsUntilReward.value_or(0.0), 0.0) << "to be watched first";
    EXPECT_TRUE(Journey::Showing(race->revivePanel)) << "the offer stays until the reward";
    const std::optional<engine::Vector3> revived = journey->RunUntilNewBike(kAdSeconds);
    ASSERT_TRUE(revived) << "the watched video did not revive the bike";
    ExpectNear(*revived, revivePoint, "the revive respawns at the last gate");
    EXPECT_FALSE(FullScreenAd()) << "the video has closed";
    EXPECT_FALSE(Journey::Showing(race->revivePanel));
    EXPECT_EQ(MainManager::RewardNo.get(), 0) << "the reward is paid once";
    EXPECT_EQ(race->failedCount, 1);
    EXPECT_EQ(GameplayManager::LivesLeft.get(), 1) << "a revive is no free respawn";
    journey->Run(0.5);
    EXPECT_TRUE(Journey::Racing()) << "the race goes on";

    // 4. The bot finishes; the level-complete screen counts the race's coins up from 0.
    const int coinsBefore = DataManager::Instance->localCurrency.coins;
    ASSERT_TRUE(journey->RunUntil([this] { return Journey::Showing(race->levelComplete); }, kToFinishSeconds))
        << (Journey::Showing(race->revivePanel) ? "the bot crashed on its own" : "the bot did not finish")
        << " (bike at x " << BikeX() << ", clock " << Clock() << ")";
    const LevelCompleteScript& screen = *LevelCompleteScript::Instance.ptr();
    std::vector<std::string> totals{screen.totalText->text};
    ASSERT_TRUE(journey->RunUntil(
        [&] {
            totals.push_back(screen.totalText->text);
            return screen._scoreCalculated;
        },
        kScreenSeconds))
        << "the count-up did not finish";
    const int total = GameplayManager::TotalReward;
    EXPECT_EQ(totals.front(), "0");
    EXPECT_EQ(totals.back(), std::to_string(total));
    std::vector<int> counted;
    for (const std::string& text : totals) counted.push_back(std::stoi(text));
    EXPECT_TRUE(std::ranges::is_sorted(counted)) << "the total only counts up";
    EXPECT_EQ(GameplayManager::TimeReward.get(), static_cast<int>(std::floor(Clock() * 10.0f)))
        << "10 coins a second left on the clock";
    EXPECT_GT(GameplayManager::TimeReward.get(), 0) << "finished inside the time limit";
    EXPECT_EQ(total, GameplayManager::WoodenBoxBroken + GameplayManager::FruitBoxBroken +
                         GameplayManager::TimeReward);
    EXPECT_EQ(screen.timerText->text, std::to_string(GameplayManager::TimeReward.get()));
    EXPECT_EQ(screen.chestAmountText->text, "1/10") << "one victory towards the chest";
    EXPECT_EQ(DataManager::Instance->localCurrency.coins, coinsBefore + total);
    EXPECT_EQ(SavedCoins(), coinsBefore + total) << "the balance is saved at once";
    EXPECT_EQ(PrefKeys::levels.Get(), 1) << "level 1 counts as completed";

    // 5. Next, once the screen's entry has shown it and the interstitial has closed: level 2.
    engine::Button* next = Journey::FindButton(race->levelComplete, "Panel/Next");
    ASSERT_TRUE(next);
    ASSERT_TRUE(journey->RunUntil(
        [next] { return next->gameObject().activeInHierarchy() && !Journey::AdShowing(); }, kAdSeconds));
    ASSERT_TRUE(Journey::Tap(*next));
    const std::optional<engine::Vector3> start = journey->RunUntilNewBike(kStartSeconds);
    ASSERT_TRUE(start) << "Next built no bike";
    ExpectNear(*start, Checkpoint::kPlayerStart, "level 2 from its start");
    ASSERT_TRUE(journey->RunUntil(Journey::Racing, kStartSeconds)) << "level 2 did not start";
    EXPECT_EQ(MainManager::CurrentLevel.get(), 2);
    EXPECT_EQ(PrefKeys::LevelChk.Get(), 2);
    EXPECT_FALSE(Journey::Showing(race->levelComplete));
    const auto level2 = engine::Services::Get<content::LevelCatalogue>().Load(race->ModeNmae, 1);
    ASSERT_TRUE(level2) << level2.ErrorText();
    ASSERT_TRUE(race->currentLevel);
    EXPECT_EQ(race->currentLevel->name, level2.level->name);
    EXPECT_FLOAT_EQ(CameraFollow2D::instance->timeRemaining[2], level2.level->timeLimit);
    EXPECT_GE(Clock(), level2.level->timeLimit - 1.0f) << "level 2's own clock";
    const float startX = BikeX();
    journey->Run(2.0);
    EXPECT_GT(BikeX(), startX + 1.0f) << "the bot rides level 2";
}

TEST_F(JourneyTest, GiveUpShowsTheFailScreenWhoseRestartReplaysLevelOne) {
    ASSERT_NO_FATAL_FAILURE(ToRevivePanel());
    const engine::Ref<engine::GameObject> lostLevel = race->currentLevel;

    ASSERT_NO_FATAL_FAILURE(TapOn(race->revivePanel, "Box/GiveUp"));
    ASSERT_TRUE(journey->RunUntil([this] { return Journey::Showing(race->failPanel); }, kScreenSeconds))
        << "no fail screen after giving up";
    EXPECT_FALSE(Journey::Showing(race->revivePanel));
    EXPECT_FALSE(lostLevel) << "the lost level is released";
    EXPECT_FALSE(race->raceHasStarted);

    // What the fail screen says and offers, each button reachable by a tap.
    const auto textAt = [this](const char* path) {
        const engine::Transform* at = race->failPanel->transform().Find(path);
        const engine::Text* text = at ? at->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->text : std::string("<no text at ") + path + ">";
    };
    EXPECT_EQ(textAt("Panel/Title"), "LEVEL FAILED");
    EXPECT_EQ(textAt("Panel/Detail"), "Try again, or skip ahead with a video.");
    for (const char* name : {"Restart", "SkipLevel", "LevelSelection", "Home"}) {
        engine::Button* button = Journey::FindButton(race->failPanel, std::string("Panel/") + name);
        ASSERT_TRUE(button) << name;
        const engine::Rect rect = engine::RectTransform::WorldRectOf(button->gameObject());
        EXPECT_EQ(engine::Canvas::ButtonAt(rect.center()), button) << name << " is covered";
        EXPECT_FALSE(button->GetComponentInChildren<engine::Text>()->text.empty())
            << name << " has a caption";
    }

    // Restart, once the interstitial of the give-up has closed: level 1 again from its start.
    ASSERT_TRUE(journey->RunUntil([] { return !Journey::AdShowing(); }, kAdSeconds));
    ASSERT_NO_FATAL_FAILURE(TapOn(race->failPanel, "Panel/Restart"));
    const std::optional<engine::Vector3> start = journey->RunUntilNewBike(kStartSeconds);
    ASSERT_TRUE(start) << "Restart built no bike";
    ExpectNear(*start, Checkpoint::kPlayerStart, "the replay starts at the level's start");
    ASSERT_TRUE(journey->RunUntil(Journey::Racing, kStartSeconds)) << "the replay did not start";
    EXPECT_FALSE(Journey::Showing(race->failPanel));
    EXPECT_EQ(MainManager::CurrentLevel.get(), 1);
    EXPECT_EQ(PrefKeys::LevelChk.Get(), 1);
    EXPECT_EQ(PrefKeys::levels.Get(), 0) << "a lost race completes nothing";
    EXPECT_EQ(GameplayManager::LivesLeft.get(), 2) << "the replay has its free respawn again";
    EXPECT_TRUE(AllGatesOpen());
    EXPECT_GE(Clock(), timeLimit - 1.0f) << "a fresh clock";
    const float startX = BikeX();
    journey->Run(2.0);
    EXPECT_GT(BikeX(), startX + 1.0f) << "the bot rides the replay";
}

}  // namespace
