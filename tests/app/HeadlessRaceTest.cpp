// Whole headless races through the real runner: the bot finishes Campaign level 1, a level that
// cannot be loaded ends the run as failed, and progress that cannot be saved is said so on the race
// line and in the exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BotDriver.h"
#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#include "content/LevelCatalogue.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "services/Log.h"
#include "state/DataManager.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"
#include "support/FileFingerprint.h"

namespace {

// Races are run in two ways, both from these options: Campaign level 1, headless, in a data folder
// of the test's own and without a bot unless the test adds one. RunCaptured hands the options to
// the real runner and judges the exit status and the printed text. The other tests boot the game
// themselves, step it frame by frame and pass each frame to a RunMonitor, which lets them replace
// a service, make a save fail or look at live objects between frames.
app::RunOptions RaceOptions(const engine::DataFolder& data) {
    app::RunOptions options;
    options.dataDir = data.Root();
    options.headless = true;
    options.autostart = app::Autostart{1, 1};
    options.logLevel = "off";
    return options;
}

struct HeadlessRun {
    int status;
    std::string out;
};

/// The whole headless run, its log silenced and its standard output captured.
HeadlessRun RunCaptured(const app::RunOptions& options) {
    engine::Log::SetConsoleLevel("off");
    testing::internal::CaptureStdout();
    const int status = app::RunHeadless(options);
    // The initialisers run from left to right and the run is already over, so the captured text is
    // complete. Reading it also ends the capture.
    return {status, testing::internal::GetCapturedStdout()};
}

TEST(HeadlessRaceTest, TheBotFinishesCampaignLevelOne) {
    engine::DataFolder data;
    app::RunOptions options = RaceOptions(data);
    options.bot = true;
    const auto [status, out] = RunCaptured(options);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("race mode=1 level=1 outcome=finished clock="), std::string::npos) << out;
    // The second search starts one character after the first match, so it finds only another race
    // line.
    EXPECT_EQ(out.find("race ", out.find("race ") + 1), std::string::npos) << "one line per race: " << out;
    // The saved= field belongs to races whose progress could not be saved, so a good run has none.
    EXPECT_EQ(out.find("saved="), std::string::npos) << out;
}

TEST(HeadlessRaceTest, TheBotIsAttachedOncePerRaceAndAgainAfterTheSceneIsLoadedAnew) {
    engine::DataFolder data;
    app::RunOptions options = RaceOptions(data);
    options.bot = true;
    engine::Log::SetConsoleLevel("off");
    app::GameBoot boot(options);
    engine::Runtime& runtime = boot.runtime();
    app::RunMonitor monitor(options, false);
    // A driver that was replaced in mid-race would add a second id here, even if there was one
    // driver in every frame.
    std::vector<engine::ObjectId> drivers;  // every driver seen, in the order they came
    int framesWithoutOneDriver = 0;
    const auto play = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            runtime.Frame(1.0 / 60.0);
            (void)monitor.AfterFrame(runtime);
            const auto live = runtime.FindObjectsOfType<app::BotDriver>();
            // No driver and two drivers are both wrong. Such a frame is counted and skipped, so
            // front() below is read only when there is exactly one.
            if (live.size() != 1) {
                ++framesWithoutOneDriver;
                continue;
            }
            // Adds an id only when it differs from the last one, so 120 frames with the same
            // driver leave one entry.
            if (drivers.empty() || drivers.back() != live.front()->id())
                drivers.push_back(live.front()->id());
        }
    };
    // 120 frames of 1/60 s are two game seconds.
    play(120);
    EXPECT_EQ(framesWithoutOneDriver, 0) << "one driver in every frame of the race";
    EXPECT_EQ(drivers.size(), 1u) << "the driver stays the same through the race";
    // The next level, a retry or another race: the gameplay scene is built again.
    runtime.LoadScene(runtime.activeSceneIndex());
    // The count of bad frames is not reset, so a single frame without a driver right after the
    // reload would show.
    play(120);
    EXPECT_EQ(framesWithoutOneDriver, 0) << "the new scene has its driver from its first frame";
    EXPECT_EQ(drivers.size(), 2u) << "a new driver for the new scene, and only one";
}

TEST(HeadlessRaceTest, ARunCutOffMidRaceReportsATimeout) {
    engine::DataFolder data;
    app::RunOptions options = RaceOptions(data);
    // Without a bot nobody finishes the race in this time, so the limit is what ends the run.
    options.seconds = 4.0;
    const auto [status, out] = RunCaptured(options);
    // Reaching the time limit is a normal end, not a failure.
    EXPECT_EQ(status, 0);
    // Ends right before the number, so the clock's text begins at the match plus this length.
    const std::string head = "race mode=1 level=1 outcome=timeout clock=";
    const size_t at = out.find(head);
    // Without a match the position below would be meaningless.
    ASSERT_NE(at, std::string::npos) << out;
    // Campaign counts down from the level's time limit once the count-down is over: 4 s in, the line
    // carries the race clock, below the limit by at most the seconds that passed.
    const double clock = std::stod(out.substr(at + head.size()));
    // Levels are counted from 1 in the options but from 0 in the catalogue, so level 1 is index 0.
    const auto level = engine::Services::Get<content::LevelCatalogue>().Load("Levels/Campaign/", 0);
    ASSERT_TRUE(level) << level.ErrorText();
    // Strictly below the limit, so the clock must have started; with a limit of 60 s, anything
    // from 56 up to but not including 60 passes.
    EXPECT_LT(clock, level.level->timeLimit);
    EXPECT_GE(clock, level.level->timeLimit - 4.0f);
}

TEST(HeadlessRaceTest, ALevelThatCannotBeLoadedEndsTheRunAsFailed) {
    engine::DataFolder data, levels;
    std::filesystem::create_directories(levels.Root() / "Campaign");
    // The JSON breaks off inside an array, so the file exists but does not parse. The temporary
    // stream is closed at the end of the statement, which puts the text on disk before the game
    // reads it.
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
        // Up to ten game seconds; the loop ends as soon as the monitor returns a status.
        for (int frame = 0; frame < 600 && !status; ++frame) {
            boot.runtime().Frame(1.0 / 60.0);
            status = monitor.AfterFrame(boot.runtime());
        }
    }
    // Read after the block, so text printed while the monitor and the game are torn down is
    // included.
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(status) << "the run did not end";
    EXPECT_EQ(*status, app::kFailedRaceStatus);
    EXPECT_NE(out.find("race mode=1 level=1 outcome=failed"), std::string::npos) << out;
    EXPECT_TRUE(log.ContainsError("Campaign/0.json")) << "the error names the file";
}

TEST(HeadlessRaceTest, ABalanceFileThatCannotBeReadIsLeftAsItIsAndTheRunSaysSo) {
    struct Case {
        const char* label;
        std::function<void(const std::filesystem::path&)> make;
    };
    // Each case defeats a plain read in its own way: a fifo without a writer blocks, /dev/zero
    // never ends, a folder is not a file, and the last one exceeds the size limit.
    const Case cases[] = {
        {"fifo", [](const std::filesystem::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
        {"link to /dev/zero",
         [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
        {"too large",
         [](const std::filesystem::path& path) {
             // The balance is valid JSON and blanks after it are allowed, so the size alone is
             // wrong: the padding equals the limit and the text before it goes past it.
             std::ofstream(path) << R"({"coins":777777,"gems":7})"
                                 << std::string(engine::DataFolder::kMaxReadBytes, ' ');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::DataFolder data;
        const std::filesystem::path path = data.Combine(DataManager::kCurrencyFile);
        c.make(path);
        // Taken before the run and compared after it, so a save that replaced the unreadable file
        // would be noticed.
        const std::string before = testing_support::FileFingerprint(path);
        app::RunOptions options = RaceOptions(data);
        options.bot = true;
        const auto [status, out] = RunCaptured(options);
        // The race itself finishes, so the status reports only the lost progress.
        EXPECT_EQ(status, app::kUnsavedProgressStatus);
        EXPECT_NE(out.find("outcome=finished"), std::string::npos) << out;
        // The line break in the search text pins the field to the end of the race line.
        EXPECT_NE(out.find(" saved=no\n"), std::string::npos) << out;
        EXPECT_EQ(testing_support::FileFingerprint(path), before);
    }
}

TEST(HeadlessRaceTest, AFailedSaveIsOnTheRaceLineAndTriedAgainAtTheEndOfTheRun) {
    engine::DataFolder data;
    app::RunOptions options = RaceOptions(data);
    options.bot = true;
    engine::Log::SetConsoleLevel("off");
    testing::internal::CaptureStdout();
    std::optional<int> status;
    {
        app::GameBoot boot(options);
        // The game's own folder object, not the test's `data`, which only supplies the path; a
        // fault set on `data` would not touch the game's saves.
        auto& folder = engine::Services::Get<engine::DataFolder>();
        // The hook returns an errno value to make a step fail, or 0 to let it go on. Only writes
        // fail here, as on a full disk.
        folder.faultForTesting = [](engine::FileStep step, std::string_view) {
            return step == engine::FileStep::Write ? ENOSPC : 0;
        };
        app::RunMonitor monitor(options, true);
        // At most 18000 frames, which is 300 game seconds.
        for (int frame = 0; frame < 60 * 300 && !status; ++frame) {
            boot.runtime().Frame(1.0 / 60.0);
            status = monitor.AfterFrame(boot.runtime());
        }
        ASSERT_TRUE(status) << "the race did not end";
        // Finish tries the save again and changes the status it is given when that fails too.
        EXPECT_EQ(app::RunMonitor::Finish(*status), app::kUnsavedProgressStatus) << "the disk is still full";

        // An empty function takes the fault away, so the next attempt can write.
        folder.faultForTesting = {};
        // Getting its own argument back means that the retry succeeded and there is nothing more
        // to report.
        EXPECT_EQ(app::RunMonitor::Finish(*status), *status) << "the disk has room again";
        const int coins = DataManager::Instance->localCurrency.coins;
        // The file must match the balance in memory character for character. This is done inside
        // the block, while the game and its DataManager are still alive.
        EXPECT_EQ(folder.ReadAllText(DataManager::kCurrencyFile).text,
                  engine::DumpCompact(DataManager::Instance->localCurrency.ToJson()));
        // Rules out an empty balance, which would match its file without showing that the race's
        // reward was saved.
        EXPECT_GT(coins, 0);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("outcome=finished"), std::string::npos) << out;
    // The race line was printed when the first save failed, so it still says no after the later
    // success.
    EXPECT_NE(out.find(" saved=no\n"), std::string::npos) << out;
}

}  // namespace
