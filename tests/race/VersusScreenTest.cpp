// The result screens of PvP and the line-up race go on through the scene's versus screen: its draw
// runs over the race, settles, and hands on to the race controller, which loads the next race (the
// drawn opponent in PvP) under its loading cover.
#include <gtest/gtest.h>

#include "bike/LevelManager.h"
#include "home/MultiplayerSeletionScreen.h"
#include "race/Checkpoint.h"
#include "race/LeaderBoardComplete.h"
#include "race/LevelCompleteScript.h"
#include "race/RaceScene.h"
#include "ui/Canvas.h"

namespace {

// The draws with up to a frame more per wait (11 waits in PvP, 56 in the line-up), the race
// controller's 0.5 s before it loads, and the 0.5 s after which the drawn half is put away.
constexpr double kPvpDrawSeconds = 2.25 + 0.3;
constexpr double kLineUpDrawSeconds = 5.75 + 1.0;
constexpr double kNextLoadSeconds = 0.5;
// Long enough for a count-up to end and Next to show.
constexpr double kResultSeconds = 3.5;

class VersusScreenTest : public race_test::RaceSceneTest {
protected:
    /// The player crosses the finish: the finish line takes the opponents away, then the race ends.
    void Finish() {
        race->ReleaseAllEnemyFromMemory();
        LevelManager::instance->Comp = true;
        Checkpoint::ResetLastPoint();
        race->LevelCompleted();
        Seconds(kResultSeconds);
    }

    MultiplayerSeletionScreen& screen() { return *MultiplayerSeletionScreen::Instance.ptr(); }
    bool LineUpShows() const { return race->multiplayerSelectionCanvas->enabled(); }
    bool CoverShows() const { return race->loadingPanel->enabled(); }
};

TEST_F(VersusScreenTest, PvpNextDrawsTheNextOpponentAndRacesIt) {
    Open(GameModes::kPvp, 3);
    ASSERT_TRUE(race->multiplayerSelectionCanvas) << "the PvP scene has its versus screen";
    for (int next = 1; next <= 3; ++next) {
        SCOPED_TRACE(next);
        Finish();
        LevelCompleteScript& results = *LevelCompleteScript::Instance.ptr();
        ASSERT_TRUE(results.canvasReference->enabled());
        results.NextPVP();
        EXPECT_FALSE(results.canvasReference->enabled());
        EXPECT_TRUE(LineUpShows()) << "Next opens the versus screen";
        EXPECT_TRUE(screen().mode2DataHolder->activeSelf());

        Seconds(kPvpDrawSeconds);
        EXPECT_FALSE(LineUpShows()) << "the settled draw hands on to the race controller";
        EXPECT_TRUE(CoverShows());
        Seconds(kNextLoadSeconds + 0.1);
        EXPECT_EQ(MainManager::CurrentLevel.get(), 3 + next);
        ASSERT_EQ(race->enemyBike.size(), 1u) << "one opponent in the next race";
        ASSERT_TRUE(race->enemyBike[0]);
        EXPECT_EQ(race->enemyBike[0]->name, "Opponent " + std::to_string(PrefKeys::OpponentNumber.Get()))
            << "the opponent raced is the one the versus screen drew";
        EXPECT_FALSE(screen().mode2DataHolder->activeSelf()) << "the drawn half is put away";
        Seconds(3.0);
        EXPECT_TRUE(race->raceHasStarted) << "the next race is released";
        EXPECT_FALSE(CoverShows());
    }
}

TEST_F(VersusScreenTest, LineUpNextSettlesFiveRivalsThenLoadsTheNextLineUpRace) {
    PrefKeys::ModeSeven.Set(4);
    Open(GameModes::kMultiplayer, 39, MainManager::kLineUpRace);
    ASSERT_TRUE(race->multiplayerSelectionCanvas);
    Finish();
    LeaderBoardComplete& results = *LeaderBoardComplete::Instance.ptr();
    ASSERT_TRUE(results.canvasReference->enabled());
    const size_t drawnBefore = dataManager->enemyBikeName.size();
    results.NextButtonClick();
    EXPECT_TRUE(LineUpShows());
    EXPECT_TRUE(screen().mode7DataHolder->activeSelf());
    EXPECT_FALSE(screen().mode2DataHolder->activeSelf());

    Seconds(kLineUpDrawSeconds);
    EXPECT_EQ(dataManager->enemyBikeName.size(), drawnBefore + 5);
    EXPECT_FALSE(LineUpShows());
    EXPECT_TRUE(CoverShows());
    Seconds(kNextLoadSeconds + 0.1);
    EXPECT_EQ(MainManager::CurrentLevel.get(), PrefKeys::ModeSeven.Get() + 34);
    EXPECT_FALSE(screen().mode7DataHolder->activeSelf());
    Seconds(3.0);
    EXPECT_TRUE(race->raceHasStarted);
}

}  // namespace
