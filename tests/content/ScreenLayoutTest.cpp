// Every screen a race can show, walked as the player sees it (the check is in
// support/game/ScreenLayout). The ads run over simulated networks whose full-screen ads end at once,
// so the banners come and go as the game asks and no full-screen ad hides the screen under test.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "animation/Animator.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/Services.h"
#include "race/LeaderBoardComplete.h"
#include "race/LevelCompleteScript.h"
#include "race/RaceScene.h"
#include "rewards/ChestRewards.h"
#include "sdk/AdNetworks.h"
#include "support/game/ScreenLayout.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using testing_support::MediumRectangleShows;

// Real seconds for an interstitial the screen asked for to come and go: its 4 s count-down, then
// the show (a tenth of a second here), after which the banners come back.
constexpr double kInterstitialSeconds = 4.5;

class ScreenLayoutTest : public race_test::RaceSceneTest {
protected:
    /// The race of `mode` at `level` under way, with the ads running.
    void Race(int mode, int level, int flipControls = 0) {
        PrefKeys::flipControls.Set(flipControls);
        Open(mode, level, mode == GameModes::kMultiplayer ? 5 : 3);
        engine::SimulatedAdConfig ads;
        ads.completeSeconds = 0.1;  // a full-screen ad the screen asks for is gone at once
        BuildAds(ads);
    }

    void Finish() {
        LevelManager::instance->Comp = true;
        Checkpoint::ResetLastPoint();
        race->LevelCompleted();
    }

    void ExpectClearLayout(const std::string& screen) {
        EXPECT_TRUE(testing_support::ClearLayout()) << screen;
    }
};

class EveryScreen;

struct ScreenCase {
    const char* name;
    int mode, level, flipControls;
    std::function<void(EveryScreen&)> show;
    /// The screen shows the medium rectangle: the check is only as strong as that is true.
    bool withMediumRectangle = false;
    /// The race released from its count-down before `show` (else `show` sees the scene just loaded).
    bool released = true;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryScreen : public ScreenLayoutTest, public testing::WithParamInterface<ScreenCase> {
public:
    void Show() { GetParam().show(*this); }
    using ScreenLayoutTest::Finish;
    using ScreenLayoutTest::Frames;
    using ScreenLayoutTest::Seconds;
    GameplayManager* Game() { return race; }
};

TEST_P(EveryScreen, KeepsEveryControlAndTextOnScreenApartAndClearOfTheBanner) {
    const ScreenCase& c = GetParam();
    if (c.released)
        Race(c.mode, c.level, c.flipControls);
    else
        Load(c.mode, c.level);
    Show();
    EXPECT_EQ(MediumRectangleShows(), c.withMediumRectangle);
    ExpectClearLayout(c.name);
}

void Hud(EveryScreen&) {}

void Banners(EveryScreen& test) {
    LevelManager& board = *LevelManager::instance.get();
    board.VoiceOverText->text = "BOOST!";
    board.MainNotificationPopUP();
    board.CPText->SetTrigger("CP");
    board.FlipTextPopUp(2);
    test.Seconds(0.5);  // every banner grown in
}

void Pause(EveryScreen&) {
    GamePlay::ins->buttonsArgs("Pause");
}

/// The second pause of a race, which asks for no interstitial, so the medium rectangle stays up
/// (the first one's interstitial lands after Resume).
void PauseAgain(EveryScreen& test) {
    Pause(test);
    GamePlay::ins->buttonsArgs("Resume");
    test.Seconds(kInterstitialSeconds + GamePlay::kPauseCooldown);
    Pause(test);
}

void HomeConfirm(EveryScreen& test) {
    PauseAgain(test);
    test.Game()->pausePanel->transform().Find("HomeConfirm")->gameObject().SetActive(true);
}

void PauseCoinsPaid(EveryScreen& test) {
    PauseAgain(test);
    LevelManager::instance->PauseReward();  // the acknowledgement pop-up over the pause menu
}

void Revive(EveryScreen& test) {
    GameplayManager::LivesLeft = 1;  // the last life: the crash offers the revive
    test.Game()->CheckIfFailed();
}

void CountDown(EveryScreen& test) {
    for (int frame = 0; frame < 180 && !test.Game()->countDown->activeInHierarchy(); ++frame) test.Frames(1);
    ASSERT_TRUE(test.Game()->countDown->activeInHierarchy());
    test.Seconds(0.5);
}

void Complete(EveryScreen& test) {
    test.Finish();
    test.Seconds(kInterstitialSeconds);  // counted up, the entry animation over, Next showing
}

/// The victory chest claimed on the level-complete screen, its coin card dealt.
void VictoryChest(EveryScreen& test) {
    PrefKeys::VictoryChest.Set(ResultScreen::kVictoriesPerChest);
    Complete(test);
    LevelCompleteScript::Instance->ClaimVictoryChest();
    test.Seconds(2.0);
    ASSERT_EQ(ChestRewards::Instance->_rewardNumber, 1);
}

void Failed(EveryScreen& test) {
    test.Game()->LevelFailed();
    test.Seconds(kInterstitialSeconds);
}

void LineUpResults(EveryScreen& test) {
    test.Finish();
    test.Seconds(3.5);  // the cup first, then the results
}

void LineUpCup(EveryScreen& test) {
    test.Finish();
    test.Seconds(0.5);
}

/// The versus screen a result's Next opens, its draw settled: the PvP rival or the five line-up slots.
void Versus(EveryScreen& test) {
    test.Finish();
    test.Seconds(kInterstitialSeconds);
    if (PrefKeys::Mode.Get() == GameModes::kPvp)
        LevelCompleteScript::Instance->NextPVP();
    else
        LeaderBoardComplete::Instance->NextButtonClick();
    ASSERT_TRUE(test.Game()->multiplayerSelectionCanvas->enabled());
    // Just before the draw hands on: every slot has settled, the screen still shows.
    test.Seconds(PrefKeys::Mode.Get() == GameModes::kPvp ? 2.1 : 5.5);
    ASSERT_TRUE(test.Game()->multiplayerSelectionCanvas->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Race, EveryScreen,
    testing::Values(ScreenCase{"HudRightHanded", GameModes::kCampaign, 1, 0, Hud},
                    ScreenCase{"HudLeftHanded", GameModes::kCampaign, 1, 1, Hud},
                    ScreenCase{"HudWithMissilesAndBoost", GameModes::kMultiplayer, 36, 0, Hud},
                    ScreenCase{"CountDown", GameModes::kPvp, 1, 0, CountDown, false, false},
                    ScreenCase{"Banners", GameModes::kCampaign, 1, 0, Banners},
                    ScreenCase{"FirstPause", GameModes::kCampaign, 1, 0, Pause},
                    ScreenCase{"SecondPause", GameModes::kCampaign, 1, 0, PauseAgain, true},
                    ScreenCase{"HomeConfirm", GameModes::kCampaign, 1, 0, HomeConfirm, true},
                    ScreenCase{"Acknowledgement", GameModes::kCampaign, 1, 0, PauseCoinsPaid},
                    ScreenCase{"Revive", GameModes::kCampaign, 1, 0, Revive},
                    ScreenCase{"Complete", GameModes::kCampaign, 1, 0, Complete, true},
                    ScreenCase{"Failed", GameModes::kCampaign, 1, 0, Failed},
                    ScreenCase{"VictoryChest", GameModes::kCampaign, 1, 0, VictoryChest},
                    ScreenCase{"PvpResult", GameModes::kPvp, 1, 0, Complete, true},
                    ScreenCase{"LineUpCup", GameModes::kMultiplayer, 36, 0, LineUpCup},
                    ScreenCase{"LineUpResults", GameModes::kMultiplayer, 36, 0, LineUpResults},
                    ScreenCase{"PvpVersus", GameModes::kPvp, 1, 0, Versus},
                    ScreenCase{"LineUpVersus", GameModes::kMultiplayer, 36, 0, Versus}),
    [](const testing::TestParamInfo<ScreenCase>& param) { return std::string(param.param.name); });

TEST_F(EveryScreen, APopUpTakesThePressesMeantForTheButtonsBehindIt) {
    Race(GameModes::kCampaign, 1);
    PauseCoinsPaid(*this);
    ASSERT_TRUE(race->acknowledgementPanel->enabled());
    for (engine::Button* behind : race->pausePanel->gameObject().GetComponentsInChildren<engine::Button>()) {
        SCOPED_TRACE(behind->gameObject().name);
        EXPECT_NE(engine::Canvas::ButtonAt(engine::RectTransform::WorldRectOf(behind->gameObject()).center()),
                  behind);
    }
    const engine::Transform* close = race->acknowledgementPanel->transform().Find("Box/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(engine::Canvas::ButtonAt(engine::RectTransform::WorldRectOf(close->gameObject()).center()),
              close->gameObject().GetComponent<engine::Button>());
}

}  // namespace
