// The command line: the options a run takes, every number checked against its bounds, folders the
// game must not use refused, and --autostart checked against the mode table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/HeadlessRunner.h"
#include "services/Log.h"
#include "storage/DataFolder.h"

namespace {

/// Parses `args` expecting it to be refused; returns what was printed on standard error.
std::string RefusedWith(const std::vector<std::string>& args) {
    // Only the parsing is captured; the capture ends before the check below, so the check's own
    // failure message still reaches the console.
    testing::internal::CaptureStderr();
    const app::CommandLine line = app::ParseCommandLine(args);
    const std::string printed = testing::internal::GetCapturedStderr();
    // An exit status of 0 does not count as a refusal, so a run that merely ended early with
    // success would fail here. The message reads the first and last argument, so the list must not
    // be empty.
    EXPECT_TRUE(line.exitStatus && *line.exitStatus != 0) << args[0] << " " << args.back() << " was accepted";
    return printed;
}

TEST(CommandLineTest, AutostartTakesAModeAndOneOfItsLevels) {
    // The first and last levels of modes 1 and 7 are here, so a bound that is off by one would
    // refuse one of them.
    const struct Case {
        const char* value;
        app::Autostart race;
    } cases[] = {{"1:1", {1, 1}}, {"1:60", {1, 60}}, {"7:36", {7, 36}}, {"7:55", {7, 55}}, {"4:29", {4, 29}}};
    for (const Case& c : cases) {
        const app::CommandLine line = app::ParseCommandLine({"--autostart", c.value});
        // An empty exit status means that the run goes ahead; even a status of 0 would fail this.
        ASSERT_FALSE(line.exitStatus) << c.value;
        // Ends the test before the optional is dereferenced below.
        ASSERT_TRUE(line.options.autostart) << c.value;
        EXPECT_EQ(*line.options.autostart, c.race) << c.value;
    }
}

TEST(CommandLineTest, BadAutostartValuesAreRejectedSayingWhatIsWrong) {
    // Three kinds of mistake have their own messages: text of the wrong form, an unknown mode, and
    // a level outside the mode's range. "-1:1" has the right form and fails on its mode, while the
    // blank in "1 :1" already breaks the form.
    const struct Case {
        const char* value;
        const char* message;  // part of what the player is told
    } cases[] = {
        {"9:1", "mode 9 does not exist (modes are 1 to 7)"},
        {"0:1", "mode 0 does not exist"},
        {"1:0", "Campaign (mode 1) has no level 0 (levels 1 to 60)"},
        {"1:61", "has no level 61"},
        {"7:1", "Multiplayer (mode 7) has no level 1 (levels 36 to 55)"},
        {"abc", "\"abc\" is not MODE:LEVEL"},
        {"1:", "is not MODE:LEVEL"},
        {":1", "is not MODE:LEVEL"},
        {"1:1:1", "is not MODE:LEVEL"},
        {"-1:1", "mode -1 does not exist"},
        {"1 :1", "is not MODE:LEVEL"},
    };
    for (const Case& c : cases) {
        // Each value is tried twice: here for the parser's own error text, and below through the
        // whole command line, where the same text must reach standard error along with a failing
        // status.
        const app::AutostartParse parsed = app::ParseAutostart(c.value);
        EXPECT_FALSE(parsed.value) << c.value;
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << c.value << ": " << parsed.error;

        testing::internal::CaptureStderr();
        const app::CommandLine line = app::ParseCommandLine({"--autostart", c.value});
        const std::string printed = testing::internal::GetCapturedStderr();
        // The status is dereferenced on the next line, so it has to be there.
        ASSERT_TRUE(line.exitStatus) << c.value;
        EXPECT_NE(*line.exitStatus, 0) << c.value;
        EXPECT_NE(printed.find(c.message), std::string::npos) << c.value << ": " << printed;
    }
}

TEST(CommandLineTest, ReadsTheRunOptions) {
    // A real folder, because a screenshot path whose folder is missing is refused during parsing.
    engine::DataFolder shots;
    const std::string shot = (shots.Root() / "shot.png").string();
    const app::CommandLine line = app::ParseCommandLine(
        {"--headless", "--bot", "--frames", "120", "--seconds", "2.5", "--seed", "42", "--screenshot", shot,
         "--data-dir", "saves", "--frame-seconds", "0.02", "--log-level", "error"});
    ASSERT_FALSE(line.exitStatus);
    const app::RunOptions& o = line.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.bot);
    EXPECT_EQ(o.frames, 120);
    // 2.5 is exact in binary, so plain equality will do; 0.02 is not, and is compared with a few
    // units of rounding allowed.
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.screenshot, shot);
    EXPECT_EQ(o.dataDir, "saves");
    EXPECT_DOUBLE_EQ(o.frameSeconds, 0.02);
    EXPECT_EQ(o.logLevel, "error");
    // No option above asks for a race, so this has to stay empty.
    EXPECT_FALSE(o.autostart);
}

TEST(CommandLineTest, NumbersAreAcceptedUpToTheirBoundsAndRefusedPastThem) {
    // As a double this is about 7.8e299, still finite, so --seconds refuses it for its range and
    // not as an infinity.
    const std::string longNumber(300, '7');
    // Range errors and form errors are told apart. "1e400" and "1e-400" do not fit a double but
    // are numbers, so they are out of range, whereas "nan" and "inf" are not finite. A minus sign
    // is a range error for --frames but a form error for --seed, whose largest value is 2^64 - 1.
    const struct Case {
        const char* option;
        std::string value;
        const char* message;  // part of what the player is told; nullptr: accepted
    } cases[] = {
        {"--frame-seconds", "0.0001", nullptr},
        {"--frame-seconds", "1", nullptr},
        {"--frame-seconds", "0.00009", "out of range (0.0001 to 1)"},
        {"--frame-seconds", "1.01", "out of range (0.0001 to 1)"},
        {"--frame-seconds", "0", "out of range"},
        {"--frame-seconds", "-0.01", "out of range"},
        {"--frame-seconds", "nan", "\"nan\" is not a finite number"},
        {"--frame-seconds", "inf", "not a finite number"},
        {"--frame-seconds", "1e-400", "out of range"},
        {"--frame-seconds", "0.01s", "\"0.01s\" is not a number"},
        {"--seconds", "0.0001", nullptr},
        {"--seconds", "86400", nullptr},
        {"--seconds", "0", "out of range (0.0001 to 86400)"},
        {"--seconds", "86400.5", "out of range"},
        {"--seconds", "NaN", "not a finite number"},
        {"--seconds", "-inf", "not a finite number"},
        {"--seconds", "1e400", "out of range"},
        {"--seconds", "", "\"\" is not a number"},
        {"--frames", "1", nullptr},
        {"--frames", "100000000", nullptr},
        {"--frames", "0", "out of range (1 to 100000000)"},
        {"--frames", "100000001", "out of range"},
        {"--frames", "-1", "out of range"},
        {"--frames", "1.5", "\"1.5\" is not a whole number"},
        {"--frames", "99999999999999999999999", "out of range"},
        {"--seed", "0", nullptr},
        {"--seed", "18446744073709551615", nullptr},
        {"--seed", "18446744073709551616", "out of range (0 to 18446744073709551615)"},
        {"--seed", "-1", "\"-1\" is not a whole number"},
        {"--seed", "0x10", "is not a whole number"},
        // A long number is quoted by its start and length, not in full.
        {"--seconds", longNumber, "\"7777777777777777...\" (300 characters) is out of range"},
        {"--frames", longNumber, "(300 characters) is out of range"},
        {"--seed", longNumber + "x", "(301 characters) is not a whole number"},
    };
    for (const Case& c : cases) {
        // Cut to 30 characters so that the long values do not flood a failure message.
        const std::string what = std::string(c.option) + " " + c.value.substr(0, 30);
        // A null message marks a value that must be accepted, so there is no printed text to look
        // at.
        if (!c.message) {
            const app::CommandLine line = app::ParseCommandLine({c.option, c.value});
            EXPECT_FALSE(line.exitStatus) << what;
            continue;
        }
        const std::string printed = RefusedWith({c.option, c.value});
        // The message must name the option too, so the player knows which of several numbers was
        // wrong.
        EXPECT_NE(printed.find(c.option), std::string::npos) << what << ": " << printed;
        EXPECT_NE(printed.find(c.message), std::string::npos) << what << ": " << printed;
        // The shortened quote has fewer than 40 sevens in a row, so such a run means the whole
        // number was printed. Values without sevens pass this trivially.
        EXPECT_EQ(printed.find(std::string(40, '7')), std::string::npos) << what << ": quoted in full";
    }
}

TEST(CommandLineTest, AcceptedNumbersKeepTheirValue) {
    const app::CommandLine line =
        app::ParseCommandLine({"--seed", "18446744073709551615", "--frames", "100000000", "--frame-seconds",
                               "0.0001", "--seconds", "86400"});
    ASSERT_FALSE(line.exitStatus);
    // Fails if the seed is ever read through a double, which has 53 significant bits and would
    // round this value up to 2^64.
    EXPECT_EQ(line.options.seed, UINT64_MAX);
    EXPECT_EQ(line.options.frames, 100000000L);
    // Exact on purpose: the text must be read to the same double as the literal.
    EXPECT_EQ(line.options.frameSeconds, 0.0001);
    EXPECT_EQ(line.options.seconds, 86400.0);
}

TEST(CommandLineTest, TheFileSystemRootIsRefusedAsTheDataFolder) {
    engine::DataFolder scratch;
    const std::filesystem::path link = scratch.Root() / "root";
    // A link inside the scratch folder that leads to the root, so its path does not look like one.
    std::filesystem::create_directory_symlink("/", link);
    // The same place in several spellings. For the last one, following the link gives /tmp and its
    // parent is the root, so a check of the text alone would miss it.
    for (const std::string& root : std::vector<std::string>{"/", "//", "/.", "/tmp/..", "/./tmp/../",
                                                            link.string(), (link / "tmp" / "..").string()}) {
        const std::string printed = RefusedWith({"--data-dir", root});
        EXPECT_NE(printed.find("is the file-system root"), std::string::npos) << root << ": " << printed;
    }
    // These show that the rule is about where a path ends up and not about its spelling:
    // "/tmp/../tmp" goes through the root but ends in /tmp.
    for (const char* folder : {"/tmp", "saves", "/tmp/../tmp", "./"}) {
        const app::CommandLine line = app::ParseCommandLine({"--data-dir", folder});
        EXPECT_FALSE(line.exitStatus) << folder;
    }
    std::filesystem::remove(link);  // the link only, before the folder is cleared
}

TEST(CommandLineTest, AScreenshotIsRefusedWhenItsFolderIsMissing) {
    engine::DataFolder scratch;
    const std::string missing = (scratch.Root() / "no such folder" / "shot.png").string();
    const std::string printed = RefusedWith({"--screenshot", missing});
    EXPECT_NE(printed.find("does not exist (a screenshot does not create folders)"), std::string::npos)
        << printed;
    // The refusal must leave nothing behind, not even the missing folder.
    EXPECT_FALSE(std::filesystem::exists(scratch.Root() / "no such folder"));
    // A bare file name has an empty parent path, which has to count as the working folder and not
    // as a missing one.
    EXPECT_FALSE(app::ParseCommandLine({"--screenshot", "shot.png"}).exitStatus) << "the working folder";
}

TEST(CommandLineTest, AScreenshotThatCannotBeWrittenEndsTheRunWithAFailure) {
    engine::DataFolder data, shots;
    // Both folders existed when the command line was read; a directory where the file should go, and a
    // folder removed since, both make the write fail.
    std::filesystem::create_directory(shots.Root() / "taken.png");
    // Made and removed again, which leaves a path whose folder existed once.
    std::filesystem::create_directory(shots.Root() / "gone");
    const std::filesystem::path gone = shots.Root() / "gone" / "shot.png";
    std::filesystem::remove(shots.Root() / "gone");
    for (const std::filesystem::path& shot : {shots.Root() / "taken.png", gone}) {
        // The options are filled in by hand, so the parser's check of the screenshot folder does
        // not run and the failure comes from the write itself.
        app::RunOptions options;
        options.dataDir = data.Root();
        options.headless = true;
        options.frames = 2;
        options.logLevel = "off";
        options.screenshot = shot;
        engine::Log::SetConsoleLevel("off");
        // Console output is off, yet the capture still receives the error that is looked for
        // below.
        engine::LogCapture log;
        testing::internal::CaptureStdout();
        const int status = app::RunHeadless(options);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, app::kScreenshotFailedStatus) << shot;
        EXPECT_TRUE(log.ContainsError("screenshot: cannot write")) << shot;
        // Checked after both shots, so neither run may bring the removed folder back.
        EXPECT_FALSE(std::filesystem::exists(shots.Root() / "gone")) << "no folder is made for it";
    }
}

TEST(CommandLineTest, OtherBadOptionsAreRefused) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--log-level", "loud"}, {"--nope"}}) {
        // The check is inside RefusedWith; the printed text is not compared, so the wording of
        // these two messages is free to change.
        RefusedWith(args);
    }
}

}  // namespace

TEST(CommandLineTest, ReplayOptionsComeOnlyWithWhatTheyCanUse) {
    // A recording needs a race started from the command line; a replay brings its own seed, frames
    // and player.
    const struct Case {
        // Every list has at least two entries, since the failure message below reads the first
        // two.
        std::vector<std::string> args;
        const char* message;  // part of what the player is told
    } refused[] = {
        {{"--record", "run.replay"}, "--record requires --autostart"},
        {{"--replay", "run.replay", "--bot"}, "excludes"},
        {{"--replay", "run.replay", "--seed", "7"}, "excludes"},
        {{"--replay", "run.replay", "--record", "again.replay", "--autostart", "1:1"}, "excludes"},
        {{"--watch-best", "1:1", "--autostart", "1:1"}, "excludes"},
        {{"--watch-best", "1:1", "--replay", "run.replay"}, "excludes"},
        {{"--watch-best", "1:1", "--frames", "10"}, "excludes"},
        {{"--watch-best", "9:1"}, "mode 9 does not exist"},
    };
    // "excludes" is matched without the option names around it, so these cases hold for any
    // wording that keeps the word. The value of --watch-best goes through the same mode check as
    // that of --autostart.
    for (const Case& c : refused) {
        const std::string printed = RefusedWith(c.args);
        EXPECT_NE(printed.find(c.message), std::string::npos)
            << c.args[0] << " " << c.args[1] << ": " << printed;
    }
    const app::CommandLine watch = app::ParseCommandLine({"--watch-best", "4:29", "--headless"});
    ASSERT_FALSE(watch.exitStatus);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(watch.options.watchBest, (app::Autostart{4, 29}));
    // --replay is accepted beside --autostart, although --watch-best with --autostart is refused
    // above.
    const app::CommandLine replay = app::ParseCommandLine({"--replay", "run.replay", "--autostart", "1:2"});
    ASSERT_FALSE(replay.exitStatus);
    EXPECT_EQ(replay.options.replay, "run.replay");
    const app::CommandLine record = app::ParseCommandLine({"--autostart", "1:1", "--record", "run.replay"});
    ASSERT_FALSE(record.exitStatus);
    EXPECT_EQ(record.options.record, "run.replay");
}
