// Whole headless races through the real runner: the bot finishes Campaign level 1, and a level that
// cannot be loaded ends the run as failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#include "content/LevelCatalogue.h"
#include "storage/DataFolder.h"
#include "services/Log.h"
#include "core/Services.h"

namespace {

app::RunOptions RaceOptions(const engine::DataFolder& data) {
    app::RunOptions options;
    options.dataDir = data.Root();
    options.headless = true;
    options.autostart = app::Autostart{1, 1};
    options.logLevel = "off";
    return options;
}

TEST(HeadlessRaceTest, TheBotFinishesCampaignLevelOne) {
    engine::DataFolder data;
    app::RunOptions options = RaceOptions(data);
    options.bot = true;
    engine::Log::SetConsoleLevel("off");
    testing::internal::CaptureStdout();
    const int status = app::RunHeadless(options);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("race mode=1 level=1 outcome=finished clock="), std::string::npos) << out;
    EXPECT_EQ(out.find("race ", out.find("race ") + 1), std::string::npos) << "one line per race: " << out;
}

TEST(HeadlessRaceTest, ARunCutOffMidRaceReportsATimeout) {
    engine::DataFolder data;
    app::RunOptions options = RaceOptions(data);
    options.seconds = 4.0;
    engine::Log::SetConsoleLevel("off");
    testing::internal::CaptureStdout();
    const int status = app::RunHeadless(options);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    const std::string head = "race mode=1 level=1 outcome=timeout clock=";
    const size_t at = out.find(head);
    ASSERT_NE(at, std::string::npos) << out;
    // Campaign counts down from the level's time limit once the count-down is over: 4 s in, the line
    // carries the race clock, below the limit by at most the seconds that passed.
    const double clock = std::stod(out.substr(at + head.size()));
    const auto level = engine::Services::Get<content::LevelCatalogue>().Load("Levels/Campaign/", 0);
    ASSERT_TRUE(level) << level.ErrorText();
    EXPECT_LT(clock, level.level->timeLimit);
    EXPECT_GE(clock, level.level->timeLimit - 4.0f);
}

TEST(HeadlessRaceTest, ALevelThatCannotBeLoadedEndsTheRunAsFailed) {
    engine::DataFolder data, levels;
    std::filesystem::create_directories(levels.Root() / "Campaign");
    std::ofstream(levels.Root() / "Campaign" / "0.json") << "{ \"format\": 1, \"terrain\": [";
    const app::RunOptions options = RaceOptions(data);
    engine::Log::SetConsoleLevel("off");

    engine::LogCapture log;
    testing::internal::CaptureStdout();
    std::optional<int> status;
    {
        app::GameBoot boot(options);
        // The gameplay scene is built at the end of the first frame, from this catalogue.
        engine::Services::Provide(std::make_unique<content::LevelCatalogue>(levels.Root()));
        app::RunMonitor monitor(options, true);
        for (int frame = 0; frame < 600 && !status; ++frame) {
            boot.runtime().Frame(1.0 / 60.0);
            status = monitor.AfterFrame(boot.runtime());
        }
    }
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(status) << "the run did not end";
    EXPECT_EQ(*status, app::kFailedRaceStatus);
    EXPECT_NE(out.find("race mode=1 level=1 outcome=failed"), std::string::npos) << out;
    EXPECT_TRUE(log.ContainsError("Campaign/0.json")) << "the error names the file";
}

}  // namespace
