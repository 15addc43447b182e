// Races started from the menus are recorded as autostarted ones are: from the frame their scene
// begins to load, with what the menus left behind (preferences, progress, the random source, the
// clocks, the game's statics), so that their replay reproduces them after any menu activity, and a
// finish keeps the level's best-time replay.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/MenuScript.h"
#include "app/ReplayFile.h"
#include "app/ReplaySession.h"
#include "home/MainManager.h"
#include "race/GameplayManager.h"
#include "services/Log.h"
#include "state/DataManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "storage/DataFolder.h"

namespace {

using app::MenuScript;

constexpr double kMenuFrameSeconds = 1.0 / 30.0;
// Longest waits (seconds of frame time), as the home journey allows: the start-up with its ad, a
// panel's move with an ad that may come over it, a launch with its loading screen and interstitial,
// a bot's whole race.
constexpr double kStartupSeconds = 20.0;
constexpr double kPanelSeconds = 18.0;
constexpr double kLaunchSeconds = 30.0;
constexpr double kRaceSeconds = 300.0;
// Seconds of the recorded race ridden before the run ends.
constexpr double kRideSeconds = 4.0;

const std::vector<std::string_view> kCampaignGrid = {"PLAY", "PLAY", "MORE MODES", "CAMPAIGN"};

bool Racing() {
    const GameplayManager* race = GameplayManager::Instance.ptr();
    return race && race->raceHasStarted && !race->timeIsPaused;
}

bool Home() {
    return MainManager::instance.ptr() != nullptr;
}

/// What a run printed that starts with `head`, without its line break.
std::string LineOf(const std::string& out, std::string_view head) {
    const size_t at = out.find(head);
    if (at == std::string::npos) return {};
    return out.substr(at, out.find('\n', at) - at);
}

struct Played {
    int status = 0;
    std::string out;
};

Played PlayCaptured(const app::RunOptions& options) {
    testing::internal::CaptureStdout();
    const int status = app::RunHeadless(options);
    return {status, testing::internal::GetCapturedStdout()};
}

class MenuReplayTest : public testing::Test {
public:
    void SetUp() override {
        engine::Log::SetConsoleLevel("off");
        app::RunOptions options = MenuScript::FromLaunch(data.Root(), kMenuFrameSeconds);
        options.bot = true;
        options.record = data.Root() / "menus.replay";
        script = std::make_unique<MenuScript>(options);
        ASSERT_TRUE(script->RunUntil([] { return Home() && MenuScript::ButtonCaptioned("PLAY"); },
                                     kStartupSeconds + kPanelSeconds))
            << "no main menu after the splash";
        // As after the first race: Campaign opens its grid.
        PrefKeys::firsttimelaunch.Set(1);
    }

    [[nodiscard]] bool Press(std::string_view caption) {
        return (MenuScript::ButtonCaptioned(caption) ||
                script->RunUntil([caption] { return MenuScript::ButtonCaptioned(caption) != nullptr; },
                                 kPanelSeconds)) &&
               script->PressCaptioned(caption);
    }

    [[nodiscard]] bool PressAll(const std::vector<std::string_view>& captions) {
        for (std::string_view caption : captions)
            if (!Press(caption)) {
                ADD_FAILURE() << "no " << caption << " to press";
                return false;
            }
        return true;
    }

    /// Starts Campaign level `level` from the grid the `presses` lead to and waits for its
    /// race, with no ad over it.
    [[nodiscard]] bool RaceFromGrid(int level, std::vector<std::string_view> presses = kCampaignGrid) {
        const std::string slot = "Level" + std::to_string(level);
        presses.push_back(slot);
        return PressAll(presses) &&
               script->RunUntil([] { return Racing() && !MenuScript::AdShowing(); }, kLaunchSeconds);
    }

    /// Ends the run; the replay file it wrote plays back to the hash the run printed.
    void ExpectTheLastRaceReplays(const app::Autostart& race) {
        testing::internal::CaptureStdout();
        const int status = script->Finish();
        const std::string recorded = LineOf(testing::internal::GetCapturedStdout(), "replay ");
        ASSERT_EQ(status, 0);
        ASSERT_NE(recorded.find("hash="), std::string::npos);
        const app::ReplayRead read = app::ReadReplayFile(data.Root() / "menus.replay");
        ASSERT_TRUE(read.replay) << read.error;
        EXPECT_EQ(read.replay->race, race);
        script.reset();

        app::RunOptions replay;
        replay.headless = true;
        replay.replay = data.Root() / "menus.replay";
        replay.logLevel = "off";
        const Played played = PlayCaptured(replay);
        EXPECT_EQ(played.status, 0) << played.out;
        EXPECT_EQ(LineOf(played.out, "replay "), recorded);
    }

    engine::DataFolder data;
    std::unique_ptr<MenuScript> script;
};

struct ActivityCase {
    const char* name;
    /// What the player does in the menus before the recorded race; true when it went as meant.
    std::function<bool(MenuReplayTest&)> before;
    /// The presses from where that left the player to the Campaign grid.
    std::vector<std::string_view> toGrid = kCampaignGrid;
};

class MenuActivityTest : public MenuReplayTest, public testing::WithParamInterface<ActivityCase> {};

TEST_P(MenuActivityTest, ARaceStartedFromTheGridReplaysToTheSameHash) {
    ASSERT_TRUE(GetParam().before(*this)) << "the menu activity did not go as meant";
    ASSERT_TRUE(RaceFromGrid(1, GetParam().toGrid)) << "the race did not start";
    script->Run(kRideSeconds);
    ExpectTheLastRaceReplays({GameModes::kCampaign, 1});
}

/// Esc until the main menu shows, as a player goes back to it.
bool BackToTheMainMenu(MenuScript& script) {
    const auto shows = [] { return Home() && MenuScript::Showing(MainManager::instance->mainMenuPanel); };
    for (int step = 0; step < 4 && !shows(); ++step) {
        script.Key(SDLK_ESCAPE);
        script.Run(1.0);
    }
    return shows();
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuActivityTest,
    testing::Values(ActivityCase{"FlippedControls",
                                 [](MenuReplayTest& menus) {
                                     if (!menus.Press("SETTINGS") || !menus.Press("STANDARD")) return false;
                                     EXPECT_NE(PrefKeys::flipControls.Get(), 0) << "the controls are flipped";
                                     return BackToTheMainMenu(*menus.script);
                                 }},
                    ActivityCase{"AnotherBikeBought",
                                 [](MenuReplayTest& menus) {
                                     DataManager& progress = *DataManager::Instance.ptr();
                                     progress.localCurrency.gems = 100;
                                     if (!menus.Press("PLAY") ||
                                         !menus.script->Press("GarageRaycast/NextBike") ||
                                         !menus.script->RunUntil([] { return MainManager::BikeSelect == 1; },
                                                                 kPanelSeconds) ||
                                         !menus.Press("BUY") || !menus.Press("OK"))
                                         return false;
                                     EXPECT_TRUE(progress.bikeData.bikeUnlock[1]) << "bike 1 is bought";
                                     return BackToTheMainMenu(*menus.script);
                                 }},
                    ActivityCase{"ARaceBefore",
                                 [](MenuReplayTest& menus) {
                                     if (!menus.RaceFromGrid(1)) return false;
                                     menus.script->Run(kRideSeconds);
                                     menus.script->Key(SDLK_ESCAPE);  // the race's pause
                                     // The home scene reopens the modes list the race was started from.
                                     return menus.Press("LEVELS") &&
                                            menus.script->RunUntil(Home, kLaunchSeconds);
                                 },
                                 {"CAMPAIGN"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MenuReplayTest, ARaceStartedByNextOnTheResultScreenReplaysToTheSameHash) {
    ASSERT_TRUE(RaceFromGrid(1));
    ASSERT_TRUE(
        script->RunUntil([] { return MenuScript::ButtonCaptioned("NEXT  ►") != nullptr; }, kRaceSeconds))
        << "the bot's race reached no result screen with Next";
    // A full-screen ad the result asks for may take the first presses: Next is pressed until it takes.
    const auto nextRace = [] { return Racing() && MainManager::CurrentLevel == 2; };
    for (int attempt = 0; attempt < 5 && !nextRace(); ++attempt) {
        if (MenuScript::ButtonCaptioned("NEXT  ►")) script->PressCaptioned("NEXT  ►");
        script->RunUntil(nextRace, kLaunchSeconds);
    }
    ASSERT_TRUE(nextRace()) << "Next took the player into no race of level 2";
    script->Run(kRideSeconds);
    ExpectTheLastRaceReplays({GameModes::kCampaign, 2});
}

TEST_F(MenuReplayTest, AFinishFromTheMenusKeepsItsBestTimeAndItIsWatchedToTheSameRace) {
    const app::Autostart race{GameModes::kCampaign, 1};
    ASSERT_FALSE(std::filesystem::exists(data.Root() / app::BestReplayName(race)));
    testing::internal::CaptureStdout();
    const bool raced = RaceFromGrid(1) && script->RunUntil(
                                              [] {
                                                  const GameplayManager* live =
                                                      GameplayManager::Instance.ptr();
                                                  return live && MenuScript::Showing(live->levelComplete);
                                              },
                                              kRaceSeconds);
    script->Run(1.0);
    const std::string raceLine = LineOf(testing::internal::GetCapturedStdout(), "race ");
    ASSERT_TRUE(raced) << "the bot did not finish";
    ASSERT_NE(raceLine.find("outcome=finished"), std::string::npos) << raceLine;
    ASSERT_TRUE(std::filesystem::exists(data.Root() / app::BestReplayName(race)));
    script.reset();

    app::RunOptions watch;
    watch.headless = true;
    watch.dataDir = data.Root();
    watch.watchBest = race;
    watch.logLevel = "off";
    const Played watched = PlayCaptured(watch);
    EXPECT_EQ(watched.status, 0) << watched.out;
    EXPECT_EQ(LineOf(watched.out, "race "), raceLine);
}

}  // namespace
