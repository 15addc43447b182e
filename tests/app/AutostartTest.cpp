// A race started from the command line is the race a player starts from the menus: the same
// hand-off, so the scene, the level and the counters the race reads and reports are the launcher's.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "analytics/FBAManager.h"
#include "app/MenuScript.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "race/GameplayManager.h"
#include "sdk/AnalyticsSdk.h"
#include "services/Log.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "storage/DataFolder.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;
// Game seconds before the race's first-frame work (the funnel's start event) has surely run.
constexpr double kSceneStartSeconds = 1.0;
// The longest a bot's line-up race may take (game seconds).
constexpr double kLineUpRaceSeconds = 300.0;

app::RunOptions Autostarted(const engine::DataFolder& data, int mode, int level) {
    app::RunOptions options = app::MenuScript::FromLaunch(data.Root(), kFrameSeconds);
    options.autostart = app::Autostart{mode, level};
    options.logLevel = "off";
    return options;
}

/// The number the race funnel's event `name` ("Start_PVP_") carries; nullopt when it was not sent.
std::optional<int> FunnelNumber(std::string_view name) {
    for (const auto& e : engine::Services::Get<engine::AnalyticsSink>().Events())
        if (e.service == engine::EngineAnalytics::kServiceName && e.name == name &&
            e.params.contains(FBAManager::kLevelNumberKey))
            return e.params[FBAManager::kLevelNumberKey].get<int>();
    return std::nullopt;
}

TEST(AutostartTest, EachModeOpensItsSceneOnTheLevelAsked) {
    engine::Log::SetConsoleLevel("off");
    const struct Case {
        int mode;
        int level;
        int eventChanger;
    } cases[] = {
        {GameModes::kCampaign, 7, MainManager::kOrdinaryPlay},
        {GameModes::kPvp, 3, MainManager::kOrdinaryPlay},
        {GameModes::kFun, 4, MainManager::kOrdinaryPlay},
        {GameModes::kSkyHigh, 9, MainManager::kOrdinaryPlay},
        {GameModes::kMissileAttack, 12, MainManager::kOrdinaryPlay},
        {GameModes::kChallenge, 3, MainManager::kOrdinaryPlay},
        {GameModes::kChallenge, 27, MainManager::kFeaturedEvent},
        {GameModes::kMultiplayer, 38, MainManager::kLineUpRace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        const engine::DataFolder data;
        app::MenuScript script(Autostarted(data, c.mode, c.level));
        script.Run(kSceneStartSeconds);
        EXPECT_EQ(script.runtime().activeSceneIndex(), GameModes::Find(c.mode)->scene);
        EXPECT_TRUE(GameplayManager::Instance);
        EXPECT_EQ(PrefKeys::Mode.Get(), c.mode);
        EXPECT_EQ(MainManager::CurrentLevel.get(), c.level);
        EXPECT_EQ(MainManager::EventChanger.get(), c.eventChanger);
        EXPECT_EQ(PrefKeys::LevelChk.Get(), c.level) << "the level loaded is the one asked for";
    }
}

TEST(AutostartTest, APvpRaceOnAFreshInstallReportsThePlayersFirstPvpRace) {
    engine::Log::SetConsoleLevel("off");
    const engine::DataFolder data;
    app::MenuScript script(Autostarted(data, GameModes::kPvp, 1));
    script.Run(kSceneStartSeconds);
    EXPECT_EQ(FunnelNumber("Start_PVP_"), 1);
}

TEST(AutostartTest, ALineUpRaceCountsItselfInTheLineUpCounter) {
    engine::Log::SetConsoleLevel("off");
    const engine::DataFolder data;
    app::RunOptions options = Autostarted(data, GameModes::kMultiplayer, 40);
    options.bot = true;
    app::MenuScript script(options);
    script.Frame();
    EXPECT_EQ(PrefKeys::ModeSeven.Get(), 5) << "race 5 of the line-up is level 40";
    script.Run(kSceneStartSeconds);
    EXPECT_EQ(FunnelNumber("Start_Multiplayer_"), 5);
    ASSERT_TRUE(script.RunUntil([] { return PrefKeys::ModeSeven.Get() != 5; }, kLineUpRaceSeconds))
        << "the bot did not finish the race";
    EXPECT_EQ(PrefKeys::ModeSeven.Get(), 6) << "the next line-up race is race 6";
}

}  // namespace
