// The revive panel after a lost race: the video button selects the revive reward and takes no
// double taps, giving up leads to the fail screen, and the line-up race has no panel.
#include <gtest/gtest.h>

#include "ui/Button.h"

#include "RaceScene.h"
#include "animation/Animation.h"
#include "race/RevivePanel.h"
#include "ui/Canvas.h"

namespace {

using race_test::Funnel;
using race_test::RaceSceneTest;

// Each test loses a race through LostRace, taps the panel by method call or by button press, then
// runs the scene clock past or just short of the panel's own delays and reads the outcome from the
// race controller and the shared static state. Because that state is static, tests set the values
// they depend on before checking them.
class RevivePanelTest : public RaceSceneTest {
protected:
    /// A Campaign race lost on its second crash (after the first gate when `passGate`), with the
    /// revive panel up.
    RevivePanel& LostRace(bool passGate = false) {
        Open(GameModes::kCampaign, 3);
        if (passGate) DriveThrough(*Gates().at(0));
        // With one life left, the single Crash below is the losing one, so no earlier crash has to
        // be played.
        GameplayManager::LivesLeft = 1;
        Crash();
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(race->revivePanel->enabled());
        return *race->revivePanel->gameObject().GetComponent<RevivePanel>();
    }
};

TEST_F(RevivePanelTest, VideoButtonSelectsTheReviveAndIgnoresTapsForAFifthOfASecond) {
    RevivePanel& panel = LostRace();
    panel.GiveReviveFromRewarded();
    EXPECT_EQ(MainManager::RewardNo.get(), GameplayManager::kReviveReward);

    // Cleared so that a second write by an ignored tap would show.
    MainManager::RewardNo = 0;
    panel.GiveReviveFromRewarded();
    panel.GiveUpButtonClicked();
    EXPECT_EQ(MainManager::RewardNo.get(), 0) << "a tap while the request is under way";
    // Outlasts the give-up delay, so a give-up that had been accepted would have opened the fail
    // screen by now.
    Seconds(RevivePanel::kGiveUpSeconds + 0.5);
    EXPECT_FALSE(race->failPanel->enabled()) << "the give-up tap was ignored as well";

    panel.GiveReviveFromRewarded();
    EXPECT_EQ(MainManager::RewardNo.get(), GameplayManager::kReviveReward) << "taps count again";
    EXPECT_TRUE(race->revivePanel->enabled()) << "an unwatched video leaves the offer open";
}

TEST_F(RevivePanelTest, BothButtonsGreyOutAtTheTapAndComeBackWithTheTaps) {
    for (const bool giveUp : {false, true}) {
        SCOPED_TRACE(giveUp ? "give up" : "revive");
        RevivePanel& panel = LostRace();
        const auto pressable = [&] {
            return panel.reviveButton->IsInteractable() && panel.giveUpButton->IsInteractable();
        };
        ASSERT_TRUE(pressable());
        EXPECT_TRUE((giveUp ? panel.giveUpButton : panel.reviveButton)->Press());
        EXPECT_FALSE(panel.reviveButton->IsInteractable()) << "the press shows at once";
        EXPECT_FALSE(panel.giveUpButton->IsInteractable());
        EXPECT_FALSE(panel.reviveButton->Press()) << "and takes no second press";
        // The two taps hold the buttons for different times: giving up until its delay has run,
        // reviving only for the tap block.
        Seconds(giveUp ? RevivePanel::kGiveUpSeconds + 0.1 : RevivePanel::kTapBlockSeconds + 0.1);
        EXPECT_TRUE(pressable()) << "ready for the next time the panel shows";
    }
}

TEST_F(RevivePanelTest, GivingUpOpensTheFailScreenThreeSecondsLater) {
    // The gate moves the last checkpoint off the start; without it the reset checked below would
    // pass unproved.
    RevivePanel& panel = LostRace(true);
    ASSERT_NE(Checkpoint::lastPoint.get(), Checkpoint::kPlayerStart);
    panel.GiveUpButtonClicked();
    Seconds(RevivePanel::kGiveUpSeconds - 0.1);
    EXPECT_FALSE(race->failPanel->enabled());
    EXPECT_TRUE(race->playerObject);

    // Goes from 0.1 s before the delay ends to 0.1 s after it.
    Seconds(0.2);
    EXPECT_TRUE(race->failPanel->enabled());
    EXPECT_FALSE(race->revivePanel->enabled());
    EXPECT_FALSE(race->reviveAnimation->isPlaying());
    EXPECT_FALSE(race->raceHasStarted);
    EXPECT_FALSE(race->playerObject) << "the level and the player are released";
    EXPECT_FALSE(race->currentLevel);
    // LostRace set this to 1, so 2 shows the lives were refilled.
    EXPECT_EQ(GameplayManager::LivesLeft.get(), 2);
    EXPECT_FALSE(Checkpoint::IsCheckpointReached.get());
    EXPECT_EQ(Checkpoint::lastPoint.get(), Checkpoint::kPlayerStart);
    EXPECT_EQ(FunnelEvents().back(), (Funnel{"Fail_Campaign_", 3}));
    EXPECT_FALSE(panel._stopClick);
}

// Uses the base fixture, as LostRace expects a panel to appear.
TEST_F(RaceSceneTest, TheLineUpRaceHasNoRevivePanel) {
    GameplayManager& manager = Open(GameModes::kMultiplayer, 36, 5);
    EXPECT_FALSE(manager.revivePanel);
}

}  // namespace
