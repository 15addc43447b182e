// A full-screen ad holds the race as a phone does: the interstitial the pause menu asked for lands
// after Resume, a couple of seconds into the live race, and costs its clock nothing; under the ad no
// physics step, routine or clock moves, and the ad still counts down to its end on real time.
#include <gtest/gtest.h>

#include "ads/AdsController.h"
#include "audio/AudioSystem.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/Services.h"
#include "race/RaceScene.h"
#include "sdk/AdNetworks.h"
#include "ui/Button.h"

namespace {

// How long the simulated interstitial stays up by itself (real seconds).
constexpr double kAdSeconds = 3.0;

class AdPauseTest : public race_test::RaceSceneTest {
protected:
    void SetUp() override {
        RaceSceneTest::SetUp();
        adConfig.completeSeconds = kAdSeconds;
    }

    static engine::AudioBackend& Backend() { return engine::Services::Get<engine::AudioSystem>().backend(); }
    static bool AdOnScreen() {
        return engine::Services::Get<engine::AdNetworks>().Screen().fullScreen.has_value();
    }

    /// Frames until the ad is up (or down, with `up` false); fails after `seconds` of frames.
    void RunUntilAd(bool up, double seconds) {
        for (double t = 0.0; t < seconds && AdOnScreen() != up; t += frameSeconds) Frames(1);
        ASSERT_EQ(AdOnScreen(), up) << "within " << seconds << " s";
    }

    engine::SimulatedAdConfig adConfig;
};

TEST_F(AdPauseTest, APauseInterstitialThatLandsAfterResumeCostsTheRaceClockNothing) {
    Open(GameModes::kCampaign, 1);
    BuildAds(adConfig);
    ASSERT_FALSE(AdOnScreen());

    GamePlay::ins->buttonsArgs("Pause");  // the first pause asks for an interstitial after a 4 s count-down
    Seconds(2.0);
    GamePlay::ins->buttonsArgs("Resume");
    ASSERT_NO_FATAL_FAILURE(RunUntilAd(true, 2.5));  // about 2 s into the live race
    Frames(1);
    ASSERT_TRUE(runtime().paused());
    EXPECT_TRUE(Backend().masterPaused()) << "the sound is held";

    const float clock = Clock();
    const engine::Vector3 bike = race->playerObject->transform().position();
    const auto& c = runtime().clock();
    const long fixedSteps = c.fixedStepCount;
    const double time = c.time, unscaled = c.unscaledTime;
    Seconds(kAdSeconds - 0.5);
    EXPECT_TRUE(AdOnScreen());
    EXPECT_EQ(Clock(), clock) << "the race clock stood still under the ad";
    EXPECT_EQ(c.fixedStepCount, fixedSteps) << "no physics step";
    EXPECT_EQ(race->playerObject->transform().position(), bike);
    EXPECT_EQ(c.time, time);
    EXPECT_EQ(c.unscaledTime, unscaled) << "no real-time routine moves either";

    ASSERT_NO_FATAL_FAILURE(RunUntilAd(false, 1.0));  // it ends by itself, on its own real seconds
    Frames(3);
    EXPECT_FALSE(runtime().paused());
    EXPECT_FALSE(Backend().masterPaused());
    EXPECT_EQ(Clock(), clock) << "the ad cost the race nothing";
    EXPECT_GT(c.fixedStepCount, fixedSteps) << "the race runs on";
}

TEST_F(AdPauseTest, FocusAndAnAdEachHoldThePauseUntilBothAreGone) {
    Open(GameModes::kCampaign, 1);
    BuildAds(adConfig);
    GamePlay::ins->buttonsArgs("Pause");
    GamePlay::ins->buttonsArgs("Resume");
    ASSERT_NO_FATAL_FAILURE(RunUntilAd(true, 5.0));

    runtime().SetFocus(false);
    runtime().SetFocus(true);  // focus back while the ad shows
    Frames(1);
    EXPECT_TRUE(runtime().paused()) << "the ad still holds the game";

    runtime().SetFocus(false);
    ASSERT_NO_FATAL_FAILURE(RunUntilAd(false, kAdSeconds));  // the ad ends while the window is away
    const long fixedSteps = runtime().clock().fixedStepCount;
    Frames(10);
    EXPECT_TRUE(runtime().paused()) << "no focus: still paused";
    EXPECT_EQ(runtime().clock().fixedStepCount, fixedSteps);

    runtime().SetFocus(true);
    Frames(2);
    EXPECT_FALSE(runtime().paused());
    EXPECT_GT(runtime().clock().fixedStepCount, fixedSteps);
}

TEST_F(AdPauseTest, ThePauseCoinsButtonStaysPressedUntilItsVideoIsOver) {
    Open(GameModes::kCampaign, 1);
    BuildAds(adConfig);
    engine::Button& button = *LevelManager::instance->freeCoinsButton;
    ASSERT_TRUE(button.Press());
    EXPECT_FALSE(button.IsInteractable()) << "the press shows at once";
    EXPECT_FALSE(button.Press()) << "and takes no second one";
    ASSERT_NO_FATAL_FAILURE(RunUntilAd(true, 4.5));  // after the 4 s count-down
    EXPECT_FALSE(button.IsInteractable());
    ASSERT_NO_FATAL_FAILURE(RunUntilAd(false, kAdSeconds + 0.1));
    Seconds(AdsController::kRewardSettleSeconds + 0.1);
    EXPECT_TRUE(button.IsInteractable()) << "offered again once the video is over";
}

}  // namespace
