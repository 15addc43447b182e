// The bot driver: its decision rules, riding a bumpy course the throttle alone cannot, and a whole
// headless Campaign level 1 from the count-down to the finish.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>

#include "BikeTestScene.h"
#include "app/BotDriver.h"
#include "app/HeadlessRunner.h"
#include "bike/Bike_Controller.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "core/Statics.h"
#include "physics/Rigidbody2D.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"

namespace {

using app::BotDriver;

// One situation and the buttons it should give. The view is a plain value, so the rules can be
// tested without a scene, a bike or a frame.
struct DecideCase {
    const char* name;
    BotDriver::View view;
    BotDriver::Buttons expected;
};

// GoogleTest finds this overload through the argument's type. Without it a failing case would be
// printed as raw bytes and not by name.
void PrintTo(const DecideCase& c, std::ostream* os) {
    *os << c.name;
}

class BotDecideTest : public ::testing::TestWithParam<DecideCase> {};

TEST_P(BotDecideTest, HoldsTheButtonsASteadyRiderWould) {
    const DecideCase& c = GetParam();
    EXPECT_EQ(BotDriver::Decide(c.view), c.expected);
}

// View: body angle, ground angle, ground below, rear / front wheel down, speed x, height.
// Buttons: accelerate, rotate back, rotate forward.
BotDriver::View OnGround(float body, float ground, float speed = 15.0f) {
    // The default speed of 15 stays out of the steep-descent rule, which the table triggers at 25.
    return {body, ground, true, true, true, speed, 0.5f};
}
// Both wheels up at height 4, with the ground still known, so the bot can line up with the slope
// it will land on.
BotDriver::View InAir(float body, float ground, float speed = 25.0f) {
    return {body, ground, true, false, false, speed, 4.0f};
}
// The front wheel down alone. The two wheel flags follow in the order rear, front, and swapping
// them would turn this into the wheelie case.
BotDriver::View FrontDown(float body, float ground) {
    return {body, ground, true, false, true, 10.0f, 0.5f};
}
BotDriver::View RearDown(float body, float ground) {
    return {body, ground, true, true, false, 10.0f, 0.5f};
}

// The neighbouring rows fence in the thresholds. With both wheels down an error of 20° is left
// alone and 30° is corrected; on the rear wheel 10° is left and 20° corrected; in the air 10° is
// left and 25° corrected. With just the front down, being 4° below the slope already rotates back.
// On a -30° slope the throttle is released at speed 25 but held at 10.
INSTANTIATE_TEST_SUITE_P(
    Rules, BotDecideTest,
    ::testing::Values(
        DecideCase{"LevelOnTheFlat", OnGround(2.0f, 0.0f), {true, false, false}},
        DecideCase{"UphillMatchingTheSlope", OnGround(24.0f, 25.0f), {true, false, false}},
        DecideCase{"BothWheelsDownSmallErrorLeftToTheWheels", OnGround(20.0f, 0.0f), {true, false, false}},
        DecideCase{"BothWheelsDownNoseHigh", OnGround(30.0f, 0.0f), {true, false, true}},
        DecideCase{"BothWheelsDownNoseLow", OnGround(-30.0f, 0.0f), {true, true, false}},
        DecideCase{"OnlyTheFrontDownPlantsTheRear", FrontDown(28.0f, 32.0f), {true, true, false}},
        DecideCase{"OnlyTheFrontDownAndHighEnough", FrontDown(41.0f, 32.0f), {true, false, false}},
        DecideCase{"SmallWheelieIsLeftAlone", RearDown(10.0f, 0.0f), {true, false, false}},
        DecideCase{"BigWheelieIsBroughtDown", RearDown(20.0f, 0.0f), {true, false, true}},
        DecideCase{"SmallErrorInTheAirIsLeftAlone", InAir(10.0f, 0.0f), {true, false, false}},
        DecideCase{"HighInTheAir", InAir(25.0f, 0.0f), {true, false, true}},
        DecideCase{"NoseDiveInTheAir", InAir(-40.0f, -5.0f), {false, true, false}},
        DecideCase{"SteepDescentAtSpeed", OnGround(-30.0f, -30.0f, 25.0f), {false, false, false}},
        DecideCase{"SteepDescentSlowly", OnGround(-30.0f, -30.0f, 10.0f), {true, false, false}},
        DecideCase{"SteepWallKeepsAManageableAngle", OnGround(36.0f, 55.0f, 5.0f), {true, false, false}},
        DecideCase{
            "NoGroundBelowLevelsOut", {25.0f, 0.0f, false, false, false, 20.0f, 0.0f}, {true, false, true}},
        DecideCase{"UpsideDownWrapsTheAngle", InAir(-170.0f, 0.0f, 5.0f), {false, true, false}}),
    [](const ::testing::TestParamInfo<DecideCase>& param) { return std::string(param.param.name); });

class BotRideTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PrefKeys::Mode.Set(1);
        bike_test::MakeHudAndNoticeBoard();
        // The early Campaign kind of course: a run-up, rolling 17° hills, a 25° kicker over a step
        // down, then more hills.
        bike_test::MakeGround(
            [](float x) {
                // One full turn in radians, so each cosine repeats after its divisor: every 80
                // units for the first hills and every 40 for the last.
                constexpr float kTau = 6.2832f;
                if (x < 20.0f) return 0.0f;
                // The height runs from 0 to 8. The steepest slope is 4 * 6.2832 / 80 = 0.314,
                // which is about 17°.
                if (x < 300.0f) return 4.0f * (1.0f - std::cos((x - 20.0f) * kTau / 80.0f));
                if (x < 310.0f) return (x - 300.0f) * 0.4663f;  // tan 25°
                if (x < 330.0f) return -3.0f;
                // Starts at -3, level with the stretch before it. Half the height over half the
                // length gives the same steepest slope of about 17°.
                return -3.0f + 2.0f * (1.0f - std::cos((x - 330.0f) * kTau / 40.0f));
            },
            -50.0f, 1000.0f, 0.5f);
    }
};

TEST_F(BotRideTest, TheBotRidesHillsAndAJumpAtPaceWithoutNearingAFlip) {
    Bike_Controller& bike = bike_test::SpawnBike({0.0f, 2.0f, 0.0f});
    // Lets the bike drop from height 2 and settle before the bot takes the controls.
    Seconds(0.5);
    engine::GameObject::Create("Bot").AddComponent<BotDriver>();
    double t = 0.0;
    float worst = 0.0f;
    // The time limit ends the loop for a bike that is stuck, so the test then fails on the time
    // check below and does not hang.
    while (t < 60.0 && bike.rb->position().x < 800.0f) {
        Seconds(0.1);
        t += 0.1;
        // The angle is wrapped to within ±180° before its size is taken, and sampling ten times a
        // second catches a steep lean that is corrected again later.
        worst = std::max(worst, std::fabs(engine::Mathf::DeltaAngle(0.0f, bike.rb->rotation())));
    }
    // 800 units at the 30.5 units/s top speed take 26 s.
    EXPECT_LT(t, 40.0);
    EXPECT_LT(worst, 45.0f);
    std::printf("hills and a jump, 800 units: %.1f s, steepest body angle %.0f°\n", t, worst);
}

TEST_F(BotRideTest, OnceTheRaceIsFinishedTheBotLetsGoOfEverything) {
    bike_test::SpawnBike({0.0f, 2.0f, 0.0f});
    engine::GameObject::Create("Bot").AddComponent<BotDriver>();
    Seconds(1.0);
    // Shows that the bot was holding the throttle. Without this, the release check would also pass
    // for a bot that had never pressed a button.
    ASSERT_TRUE(GamePlay::ins->isForward);
    LevelManager::instance->Comp = true;
    Frames(1);
    EXPECT_FALSE(GamePlay::ins->isForward || GamePlay::ins->isLeft || GamePlay::ins->isRight);
}

// A whole game run: the start-up scenes, straight into Campaign level 1, the bot on the bike.
TEST(BotRaceTest, TheBotFinishesCampaignLevelOneHeadless) {
    // This test has no fixture, so it clears the global state itself: before the run, against
    // leftovers of earlier tests, and after it for later ones.
    engine::Statics::ResetAll();
    engine::Services::Reset();
    // The clock count in the name gives each run its own directory, so saved progress from another
    // run cannot influence this one.
    const auto data =
        std::filesystem::temp_directory_path() /
        ("rr-bot-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    app::RunOptions options;
    options.headless = true;
    options.dataDir = data;
    // Mode 1, level 1, the same pair the result line is searched for below.
    options.autostart = app::Autostart{1, 1};
    options.bot = true;
    options.logLevel = "error";
    ::testing::internal::CaptureStdout();
    // The status and output are stored first, and the clean-up is done before the checks, because
    // a failing ASSERT would return early and leave the directory and global state behind.
    const int status = app::RunHeadless(options);
    const std::string out = ::testing::internal::GetCapturedStdout();
    std::filesystem::remove_all(data);
    engine::Services::Reset();
    engine::Statics::ResetAll();

    EXPECT_EQ(status, 0);
    std::smatch line;
    // The first group captures the outcome and the second the clock. The line must be found before
    // line[1] is read, hence ASSERT.
    ASSERT_TRUE(
        std::regex_search(out, line, std::regex(R"(race mode=1 level=1 outcome=(\w+) clock=([0-9.]+))")))
        << out;
    EXPECT_EQ(line[1].str(), "finished") << out;
    std::printf("Campaign level 1 with the bot: %s", out.c_str());
}

}  // namespace
