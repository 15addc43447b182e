// The command line: the options a run takes, and --autostart checked against the mode table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"

namespace {

TEST(CommandLineTest, AutostartTakesAModeAndOneOfItsLevels) {
    const struct Case {
        const char* value;
        app::Autostart race;
    } cases[] = {{"1:1", {1, 1}}, {"1:60", {1, 60}}, {"7:36", {7, 36}}, {"7:55", {7, 55}}, {"4:29", {4, 29}}};
    for (const Case& c : cases) {
        const app::CommandLine line = app::ParseCommandLine({"--autostart", c.value});
        ASSERT_FALSE(line.exitStatus) << c.value;
        ASSERT_TRUE(line.options.autostart) << c.value;
        EXPECT_EQ(*line.options.autostart, c.race) << c.value;
    }
}

TEST(CommandLineTest, BadAutostartValuesAreRejectedSayingWhatIsWrong) {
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
        const app::AutostartParse parsed = app::ParseAutostart(c.value);
        EXPECT_FALSE(parsed.value) << c.value;
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << c.value << ": " << parsed.error;

        testing::internal::CaptureStderr();
        const app::CommandLine line = app::ParseCommandLine({"--autostart", c.value});
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(line.exitStatus) << c.value;
        EXPECT_NE(*line.exitStatus, 0) << c.value;
        EXPECT_NE(printed.find(c.message), std::string::npos) << c.value << ": " << printed;
    }
}

TEST(CommandLineTest, ReadsTheRunOptions) {
    const app::CommandLine line = app::ParseCommandLine(
        {"--headless", "--bot", "--frames", "120", "--seconds", "2.5", "--seed", "42", "--screenshot",
         "out/shot.png", "--data-dir", "saves", "--frame-seconds", "0.02", "--log-level", "error"});
    ASSERT_FALSE(line.exitStatus);
    const app::RunOptions& o = line.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.bot);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.screenshot, "out/shot.png");
    EXPECT_EQ(o.dataDir, "saves");
    EXPECT_DOUBLE_EQ(o.frameSeconds, 0.02);
    EXPECT_EQ(o.logLevel, "error");
    EXPECT_FALSE(o.autostart);
}

TEST(CommandLineTest, RejectsValuesOutOfRange) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--frames", "-1"},
                                               {"--seconds", "-2"},
                                               {"--frame-seconds", "0"},
                                               {"--log-level", "loud"},
                                               {"--nope"}}) {
        testing::internal::CaptureStderr();
        const app::CommandLine line = app::ParseCommandLine(args);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(line.exitStatus) << args[0];
        EXPECT_NE(*line.exitStatus, 0) << args[0];
    }
}

}  // namespace
