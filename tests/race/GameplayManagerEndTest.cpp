// The race controller's end side in a real gameplay scene: what a crash costs (respawn or a lost
// race, by mode), what a completed race pays and unlocks, the line-up cup, the race clock after a
// completion, and the two rewarded rewards it pays (3 the revive, 5 the pause menu's coins).
#include <gtest/gtest.h>

#include <string>

#include "RaceScene.h"
#include "ads/RewardDispatch.h"
#include "animation/Animation.h"
#include "animation/SkeletonAnimation.h"
#include "bike/Bike_Body_script.h"
#include "bike/LevelManager.h"
#include "bike/Rider.h"
#include "opponents/Bike_Controller_enemy.h"
#include "physics/BoxCollider2D.h"
#include "race/GamePlayAudioManager.h"
#include "race/LevelCompleteScript.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"
#include "storage/PlayerPrefs.h"
#include "support/CasePrinter.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace {

using testing_support::PrintTo;  // table cases print as their names

using race_test::Funnel;
using race_test::RaceSceneTest;

/// Frames the complete screen's count-up needs before Restart is taken.
constexpr int kCountUpFrames = 30;

// A panel reference that is unset counts as not showing, so an EXPECT_FALSE on it also passes in
// scenes where the mode has no such panel.
bool Showing(const engine::Ref<engine::Canvas>& canvas) {
    return canvas && canvas->enabled();
}

// Reads the balance from the currency file and not from the running data manager, so it proves
// that a payment was written out. A failed read gives -1, which cannot be mistaken for a balance
// that a payment has just raised.
int SavedCoins() {
    const auto text = engine::Services::Get<engine::DataFolder>().ReadAllText(DataManager::kCurrencyFile);
    return text.ok() ? engine::Json::parse(text.text).at("coins").get<int>() : -1;
}

// Compares x and y to within a thousandth of a unit. Depth is left out, so a wrong z does not fail
// a test that uses this.
void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// --- Crash to verdict ---

struct RespawnCase {
    // One crash that must end in a respawn. `finished` marks the level complete before the crash,
    // which is what lets the case with one life left respawn instead of losing the race.
    const char* name;
    int livesBefore;
    bool passGate;
    bool finished;
};

class CrashRespawns : public RaceSceneTest, public testing::WithParamInterface<RespawnCase> {};

// Starts the verdict by hand, by flagging the rider dead and calling CallDelayCheckIfFailed, so
// that the test can look at the state just before the delay runs out as well as after it.
TEST_P(CrashRespawns, AtTheLastGateOrTheStartWithTheLevelRebuilt) {
    const RespawnCase& c = GetParam();
    GameplayManager& manager = Open(GameModes::kCampaign, 2);
    GameplayManager::LivesLeft = c.livesBefore;
    engine::Vector3 expected = Checkpoint::kPlayerStart;
    if (c.passGate) {
        Checkpoint& gate = *Gates().at(0);
        DriveThrough(gate);
        // The position is copied now because the respawn replaces the whole level. `gate` belongs
        // to the old instance and must not be used after the verdict, which is why the later loop
        // asks Gates() again.
        expected = gate.transform().GetChild(Checkpoint::kPlayerRespawnChild).position();
        // Passing a gate switches its collider off. Without this check, the later expectation that
        // the gates are enabled could pass even if nothing had been rebuilt.
        ASSERT_FALSE(gate.GetComponent<engine::BoxCollider2D>()->enabled());
    }
    if (c.finished) Bike_Body_script::instance->islevelComplete = true;
    const engine::ObjectId oldLevel = manager.currentLevel->id();
    // The table is indexed by level number, so slot 2 is the time limit of the level opened above.
    const float limit = CameraFollow2D::instance->timeRemaining[2];
    Rider::isPlayerDead = true;

    manager.CallDelayCheckIfFailed();
    // Stops a tenth of a second short of the verdict. The respawn then has 0.3 s to happen, so it
    // must come within about 0.2 s after the delay ends.
    Seconds(GameplayManager::kCrashVerdictSeconds - 0.1);
    EXPECT_EQ(GameplayManager::LivesLeft.get(), c.livesBefore) << "the verdict waits 4 s";
    ExpectNear(RunUntilRespawn(0.3), expected, "respawn point");

    // Each starting value ends at 1: a run that begins with 0 is set to 1, 2 goes down to 1, and
    // the finished race that had 1 keeps it.
    EXPECT_EQ(GameplayManager::LivesLeft.get(), 1) << "the next crash fails";
    EXPECT_FALSE(Rider::isPlayerDead.get());
    EXPECT_FALSE(Showing(manager.revivePanel));
    EXPECT_NE(manager.currentLevel->id(), oldLevel) << "a fresh level instance";
    for (Checkpoint* gate : Gates())
        EXPECT_TRUE(gate->GetComponent<engine::BoxCollider2D>()->enabled()) << "gates are back";
    // The wait for the verdict alone takes about 4 s of race time. A clock put back to the limit
    // by the respawn would read close to `limit` here and fail.
    EXPECT_LT(Clock(), limit - 5.0f) << "the clock keeps its time";
    const float clock = Clock();
    Seconds(2.0);
    // The clock moves in whole steps of one second, so two seconds take off exactly 2. A second
    // clock routine started by the respawn would take off 4.
    EXPECT_FLOAT_EQ(Clock(), clock - 2.0f) << "and keeps running";
}

INSTANTIATE_TEST_SUITE_P(FirstCrash, CrashRespawns,
                         testing::Values(RespawnCase{"FirstRaceOfTheRun", 0, false, false},
                                         RespawnCase{"PastAGate", 2, true, false},
                                         RespawnCase{"AfterTheFinishEvenOnTheLastLife", 1, false, true}),
                         [](const testing::TestParamInfo<RespawnCase>& param) {
                             return std::string(param.param.name);
                         });

// What a crash on the last life shows in one mode. `revivePanel` also stands for the paused clock
// and the playing revive animation, since the test expects all three to agree.
struct LossCase {
    const char* name;
    int mode;
    int level;
    bool revivePanel;
    bool voice;  // "WeMustKeepGoing"
};

class SecondCrash : public RaceSceneTest, public testing::WithParamInterface<LossCase> {};

// With LivesLeft at 1 the crash goes to the loss branch instead of the respawn. PvP is not in the
// table because its second crash ends on the race result screen, which has its own test below.
TEST_P(SecondCrash, LosesTheRaceTheModesWay) {
    const LossCase& c = GetParam();
    GameplayManager& manager = Open(c.mode, c.level, c.mode == GameModes::kMultiplayer ? 5 : 3);
    GameplayManager::LivesLeft = 1;
    // A respawn would put a new player object in the scene, so an unchanged id after the crash
    // shows that none took place.
    const engine::ObjectId player = manager.playerObject->id();
    Crash();

    EXPECT_EQ(Showing(manager.revivePanel), c.revivePanel);
    // The animation reference is tested first, so a mode that has none counts as not playing and
    // matches a case without a panel.
    EXPECT_EQ(manager.reviveAnimation && manager.reviveAnimation->isPlaying(), c.revivePanel);
    EXPECT_EQ(GamePlayAudioManager::instance->Playing("WeMustKeepGoing"), c.voice);
    EXPECT_EQ(manager.timeIsPaused, c.revivePanel) << "the clock holds while the offer stands";
    EXPECT_EQ(GameplayManager::LivesLeft.get(), 1);
    EXPECT_EQ(manager.playerObject->id(), player) << "no respawn";
    EXPECT_FALSE(Showing(manager.failPanel));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SecondCrash,
    testing::Values(LossCase{"Campaign", 1, 1, true, true}, LossCase{"Fun", 3, 1, true, false},
                    LossCase{"SkyHigh", 4, 1, true, false}, LossCase{"MissileAttack", 5, 1, true, false},
                    LossCase{"Challenge", 6, 1, true, true},
                    LossCase{"LineUpRaceDoesNothing", 7, 36, false, false}),
    [](const testing::TestParamInfo<LossCase>& param) { return std::string(param.param.name); });

// A lost PvP race goes straight to the result screen with no revive offer. The test separates what
// the loss does change, such as the lives going back to 2, from the coins and progress keys that
// must stay as they were.
TEST_F(RaceSceneTest, SecondPvpCrashLosesTheRaceWithoutPaying) {
    GameplayManager& manager = Open(GameModes::kPvp, 5);
    const int coins = dataManager->localCurrency.coins;
    GameplayManager::LivesLeft = 1;
    // One broken crate tells the two endings apart: after a loss the counter still reads 1, while
    // a completed race turns it into its coin value, which would be 10.
    manager.BreakWoodenBox();
    Crash();

    EXPECT_TRUE(Showing(manager.levelRaceComplete));
    EXPECT_TRUE(GamePlayAudioManager::instance->Playing("YouLose"));
    const LevelCompleteScript& screen = *LevelCompleteScript::Instance.ptr();
    EXPECT_TRUE(screen.raceResultCup[1]->activeSelf()) << "the loser's cup";
    EXPECT_FALSE(screen.raceResultCup[0]->activeSelf());
    EXPECT_FALSE(manager.raceHasStarted);
    EXPECT_TRUE(manager.timeIsPaused);
    EXPECT_EQ(GameplayManager::LivesLeft.get(), 2);
    EXPECT_EQ(PrefKeys::RaceFailAd.Get(), 1);
    EXPECT_FALSE(manager.playerObject) << "the level, the player and the opponent are released";
    EXPECT_FALSE(manager.currentLevel);
    EXPECT_TRUE(manager.enemyBike.empty());
    // Nothing is paid or unlocked for a lost race.
    EXPECT_EQ(dataManager->localCurrency.coins, coins);
    EXPECT_EQ(PrefKeys::VictoryChest.Get(), 0);
    EXPECT_EQ(PrefKeys::CurrentMultiplayer.Get(), 5);
    EXPECT_EQ(GameplayManager::WoodenBoxBroken.get(), 1) << "the crates show as they stand";
    // The size is tested before the element is read, so an empty event list fails the expectation
    // instead of reading past the end.
    EXPECT_TRUE(FunnelEvents().size() == 1 && FunnelEvents()[0].name == "Start_PVP_") << "no end event";
}

// --- Respawned opponents ---

struct OpponentCase {
    const char* name;
    int mode;
    bool passGate;
    int gateChild;  // the gate child it comes back at; -1: its start point
};

class RespawnedOpponent : public RaceSceneTest, public testing::WithParamInterface<OpponentCase> {};

// Crashes with a life to spare and checks that the respawn also replaces the opponent: one new
// object, at the point its mode uses, with the race result open again.
TEST_P(RespawnedOpponent, ComesBackAtItsModesPoint) {
    const OpponentCase& c = GetParam();
    GameplayManager& manager = Open(c.mode, 1);
    ASSERT_EQ(manager.enemyBike.size(), 1u);
    const engine::ObjectId first = manager.enemyBike[0]->id();
    engine::Vector3 expected = Checkpoint::kEnemyStart;
    if (c.passGate) {
        Checkpoint& gate = *Gates().at(0);
        DriveThrough(gate);
        // Copied before the crash, because the gate goes away with the old level when the respawn
        // rebuilds it.
        expected = gate.transform().GetChild(c.gateChild).position();
    }
    // Stands for a race already decided. The reset to 2 checked at the end would prove little if
    // the value had been 2 all along.
    Bike_Controller_enemy::RaceResult = 1;
    // Two lives make this the free crash. With 1 left the race would be lost and no opponent would
    // come back.
    GameplayManager::LivesLeft = 2;
    Crash();

    ASSERT_EQ(manager.enemyBike.size(), 1u) << "the old opponent was released";
    EXPECT_NE(manager.enemyBike[0]->id(), first);
    ExpectNear(manager.enemyBike[0]->transform().position(), expected, "opponent respawn point");
    EXPECT_EQ(Bike_Controller_enemy::RaceResult.get(), 2) << "the race is open again";
}

// The same first gate serves two modes with different children: PvP puts the opponent at a point
// of its own, SkyHigh at the child the player also uses. Without a passed gate the opponent's
// start point applies and the -1 is not used as an index.
INSTANTIATE_TEST_SUITE_P(
    Modes, RespawnedOpponent,
    testing::Values(OpponentCase{"PvpAtItsOwnPoint", 2, true, Checkpoint::kOpponentRespawnChild},
                    OpponentCase{"SkyHighAtThePlayersPoint", 4, true, Checkpoint::kPlayerRespawnChild},
                    OpponentCase{"NoGatePassedAtItsStart", 2, false, -1}),
    [](const testing::TestParamInfo<OpponentCase>& param) { return std::string(param.param.name); });

// --- A completed race ---

TEST_F(RaceSceneTest, CompletedRacePaysCratesAndClockAndSavesAtOnce) {
    struct Case {
        int wooden;
        int fruit;
        float clock;
        int coins;
    };
    // The reward is 10 per wooden crate, 20 per fruit crate and 10 per second on the clock, with
    // the fraction cut after multiplying. The first case gives 20 + 20 + 420 = 460. In the second,
    // 42.95 s gives 429.5, paid as 429; cutting the seconds first would give 420.
    for (const Case& c : {Case{2, 1, 42.0f, 460}, Case{0, 0, 42.95f, 429}, Case{3, 2, 0.0f, 70}}) {
        SCOPED_TRACE(c.coins);
        GameplayManager& manager = Open(GameModes::kCampaign, 1);
        const int before = dataManager->localCurrency.coins;
        for (int i = 0; i < c.wooden; ++i) manager.BreakWoodenBox();
        for (int i = 0; i < c.fruit; ++i) manager.BreakFruitBox();
        // Set directly before the race ends, with no frame between, so no tick can change the time
        // that is paid out.
        Clock() = c.clock;
        manager.RaceHasEnded();

        // Completion replaces the crate counts with their coin values, so 2 wooden crates read 20
        // from here on. Code that needs the counts has to read them before RaceHasEnded.
        EXPECT_EQ(GameplayManager::WoodenBoxBroken.get(), c.wooden * 10);
        EXPECT_EQ(GameplayManager::FruitBoxBroken.get(), c.fruit * 20);
        EXPECT_EQ(GameplayManager::TotalReward.get(), c.coins);
        EXPECT_EQ(dataManager->localCurrency.coins, before + c.coins);
        EXPECT_EQ(SavedCoins(), before + c.coins);
        EXPECT_TRUE(Showing(manager.levelComplete));
        EXPECT_EQ(GameplayManager::LivesLeft.get(), 2);
        // The objects are released in the call but are gone only once a frame has run.
        Frames(1);
        EXPECT_FALSE(manager.playerObject) << "the level and the player are released";
    }
    // The chest counter carries over from one race to the next, one step for each of the three
    // completions above.
    EXPECT_EQ(PrefKeys::VictoryChest.Get(), 3);
}

TEST_F(RaceSceneTest, CompletionRaisesTheModesProgressKeyAndNeverLowersIt) {
    struct Case {
        int mode;
        int level;
        int eventChanger;
        IntPref key;
        int stored;
        int after;
    };
    // The key ends at the higher of the stored value and the finished level: level 7 over 5 gives
    // 7, level 3 under 5 leaves 5. Featured events count from 26, so level 28 is stored as 3,
    // which replaces 2 but not 4.
    const Case cases[] = {
        {1, 7, 3, PrefKeys::levels, 5, 7},
        {1, 3, 3, PrefKeys::levels, 5, 5},
        {3, 4, 3, PrefKeys::levelsmode3, 4, 4},
        {4, 2, 3, PrefKeys::levelsmode4, 1, 2},
        {5, 3, 3, PrefKeys::levelsmode5, 0, 3},
        {6, 3, 3, PrefKeys::levelsmode6, 2, 3},
        {6, 28, 0, PrefKeys::FeaturedChallenge, 2, 3},
        {6, 28, 0, PrefKeys::FeaturedChallenge, 4, 4},
        {2, 5, 3, PrefKeys::CurrentMultiplayer, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " level " << c.level << " stored " << c.stored);
        // Stored before the scene opens, so that both loading and completion work from this value.
        c.key.Set(c.stored);
        Open(c.mode, c.level, c.eventChanger).RaceHasEnded();
        EXPECT_EQ(c.key.Get(), c.after);
        // The expected 3 was written by the mode 6 row just before the featured ones, since the
        // keys are not cleared between rows. Moving or removing that row breaks this check.
        if (c.mode == GameModes::kChallenge && c.eventChanger == 0) {
            EXPECT_EQ(PrefKeys::levelsmode6.Get(), 3) << "a featured event leaves the ladder alone";
        }
    }
}

TEST_F(RaceSceneTest, LineUpRaceShowsTheCupOfTheFinishingPositionThenTheResults) {
    for (int position : {1, 3}) {
        SCOPED_TRACE(position);
        // Clears what the previous pass stored. Otherwise the victory counted for position 1 would
        // still be there when position 3 expects 0. ModeSeven has to be set after this, or it
        // would be wiped too.
        engine::PlayerPrefs::DeleteAll();
        PrefKeys::ModeSeven.Set(1);
        GameplayManager& manager = Open(GameModes::kMultiplayer, 36, 5);
        LevelManager::playerPosition = position;
        manager.RaceHasEnded();

        ASSERT_TRUE(manager.cupObjectOnDisplayPanel);
        // The reference is kept because the same cup is checked again after the delay, when it
        // must have been switched off along with its panel.
        engine::SkeletonAnimation& cup = *manager.cupObjectOnDisplayPanel.get();
        EXPECT_TRUE(cup.gameObject().activeSelf());
        // The skin is chosen by the finishing position written as text, so third place needs a
        // skin named "3".
        EXPECT_EQ(cup.skeleton().skinName(), std::to_string(position));
        EXPECT_TRUE(Showing(manager.cupDisplayPanel));
        EXPECT_FALSE(Showing(manager.multiplayerRaceComplete));
        EXPECT_TRUE(GamePlayAudioManager::instance->Playing("leaderBoard"));
        EXPECT_EQ(PrefKeys::PvpVictories.Get(), position == 1 ? 1 : 0);
        EXPECT_EQ(PrefKeys::VictoryChest.Get(), 0) << "line-up races do not count towards the chest";
        EXPECT_EQ(PrefKeys::ModeSeven.Get(), 2);
        EXPECT_EQ(FunnelEvents().back(), (Funnel{"End_Multiplayer_", 1}));
        Frames(1);
        EXPECT_FALSE(manager.playerObject);

        // The cup panel gives way to the results only after the delay; the extra tenth of a second
        // puts the check safely past the switch.
        Seconds(GameplayManager::kLeaderBoardDelay + 0.1);
        EXPECT_TRUE(Showing(manager.multiplayerRaceComplete));
        EXPECT_FALSE(Showing(manager.cupDisplayPanel));
        EXPECT_FALSE(cup.gameObject().activeSelf());
    }
}

// --- The clock after a completed race ---

TEST_F(RaceSceneTest, WonRaceStopsItsClockSoTheCountDownCannotFailIt) {
    GameplayManager& manager = Open(GameModes::kCampaign, 1);
    // Two seconds are left and the test then waits five, so a clock that kept running would reach
    // zero, cost a life and raise the revive panel behind the result screen.
    Clock() = 2.0f;
    // Left running as if the finish had not cleared it: the completion itself must stop the clock.
    manager.raceHasStarted = true;
    manager.RaceHasEnded();
    Seconds(5.0);
    EXPECT_FLOAT_EQ(Clock(), 2.0f);
    EXPECT_FALSE(Showing(manager.revivePanel));
    EXPECT_FALSE(manager.playerObject) << "no respawn behind the result screen";
    EXPECT_EQ(GameplayManager::LivesLeft.get(), 2);
    EXPECT_TRUE(Showing(manager.levelComplete));

    // The next level runs one clock: one second per second.
    MainManager::CurrentLevel = 2;
    manager.NormalNextClick();
    // Gives the start routine time to release the race, so that the next three seconds measure a
    // running clock only.
    Seconds(3.0);
    ASSERT_TRUE(manager.raceHasStarted);
    const float before = Clock();
    Seconds(3.0);
    // If the first race's clock routine were still alive next to the new one, this stretch would
    // take off 6 seconds instead of 3.
    EXPECT_FLOAT_EQ(Clock(), before - 3.0f);
}

TEST_F(RaceSceneTest, RestartOnTheCompleteScreenReplaysFromTheStartWithAFreshClock) {
    GameplayManager& manager = Open(GameModes::kCampaign, 2);
    DriveThrough(*Gates().at(0));
    // Makes sure the gate really moved the respawn point. Without that, a restart that forgot to
    // reset it would still land at the start and pass.
    ASSERT_NE(Checkpoint::lastPoint.get(), Checkpoint::kPlayerStart);
    Clock() = 5.0f;
    manager.RaceHasEnded();
    // The Restart button is not taken while the coins are still counting up, so the click has to
    // wait for these frames.
    Frames(kCountUpFrames);

    LevelCompleteScript::Instance->RestartButtonClick();
    ExpectNear(RunUntilRespawn(2.0), Checkpoint::kPlayerStart, "the level's start");
    Seconds(1.0);
    ASSERT_TRUE(manager.raceHasStarted);
    const float limit = CameraFollow2D::instance->timeRemaining[2];
    const float started = Clock();
    // One second has passed since the respawn, which allows for one tick at most. The 5 s left
    // over from the finished race would fail here.
    EXPECT_GE(started, limit - 1.0f) << "the clock starts again at the level's limit";
    Seconds(3.0);
    EXPECT_FLOAT_EQ(Clock(), started - 3.0f) << "one clock";
    EXPECT_EQ(GameplayManager::LivesLeft.get(), 2);
}

// --- Rewards paid through the dispatch ---

TEST_F(RaceSceneTest, ReviveRewardRespawnsAndKeepsTheLastLife) {
    GameplayManager& manager = Open(GameModes::kCampaign, 1);
    GameplayManager::LivesLeft = 1;
    Crash();
    ASSERT_TRUE(Showing(manager.revivePanel));

    // RewardNo tells the dispatch which reward is due. A paid reward sets it back to 0, so the
    // same one cannot be paid twice by a second dispatch.
    MainManager::RewardNo = GameplayManager::kReviveReward;
    EXPECT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Paid);
    EXPECT_EQ(MainManager::RewardNo.get(), 0);
    EXPECT_FALSE(Showing(manager.revivePanel));
    EXPECT_FALSE(manager.reviveAnimation->isPlaying());
    EXPECT_FALSE(manager.timeIsPaused);
    EXPECT_EQ(manager.failedCount, 1);
    // The revive gives back the race but no life. LivesLeft stays at 1, so the next crash skips
    // the free respawn and comes straight to the offer again.
    EXPECT_EQ(GameplayManager::LivesLeft.get(), 1);
    ExpectNear(manager.playerObject->transform().position(), Checkpoint::kPlayerStart, "respawned");

    Crash();
    EXPECT_TRUE(Showing(manager.revivePanel)) << "the next crash offers the revive again";
}

// Pays from the dispatch into both the running balance and the saved file, then confirms on a
// panel that stays up until it is closed.
TEST_F(RaceSceneTest, PauseCoinsRewardPaysAndConfirms) {
    GameplayManager& manager = Open(GameModes::kFun, 1);
    const int before = dataManager->localCurrency.coins;
    MainManager::RewardNo = 5;
    EXPECT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Paid);
    EXPECT_EQ(MainManager::RewardNo.get(), 0);
    EXPECT_EQ(dataManager->localCurrency.coins, before + LevelManager::kPauseRewardCoins);
    EXPECT_EQ(SavedCoins(), before + LevelManager::kPauseRewardCoins);
    EXPECT_TRUE(Showing(manager.acknowledgementPanel));
    // The balance is checked through the constant but this sentence spells out 2500, so a new
    // reward amount means looking at this line as well.
    EXPECT_EQ(manager.acknowledgementText->text, "YOU HAVE GOT \"2500 COINS\" SUCCESSFULLY");

    manager.AcknowledgementPanelClose();
    EXPECT_FALSE(Showing(manager.acknowledgementPanel));
}

TEST_F(RaceSceneTest, RewardsWhoseComponentIsGoneStayPending) {
    struct Case {
        int rewardNo;
        // A function and not a pointer, because the component exists only after the scene is
        // opened inside the loop. The casts in the table give both lambdas the exact return type
        // this function pointer needs.
        engine::Object* (*owner)();
    };
    const Case cases[] = {
        {GameplayManager::kReviveReward,
         [] { return static_cast<engine::Object*>(GameplayManager::Instance.ptr()); }},
        {5, [] { return static_cast<engine::Object*>(LevelManager::instance.ptr()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewardNo);
        Open(GameModes::kCampaign, 1);
        GameplayManager::LivesLeft = 1;
        Crash();
        const int coins = dataManager->localCurrency.coins;
        // Removes the component that would pay the reward. The frame that follows lets the
        // destruction take effect before the dispatch looks for it.
        engine::Destroy(*c.owner());
        Frames(1);
        MainManager::RewardNo = c.rewardNo;
        EXPECT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Failed);
        // A failed dispatch leaves the number in place, in contrast to a paid one, which clears
        // it. The unchanged coins show that nothing was paid halfway.
        EXPECT_EQ(MainManager::RewardNo.get(), c.rewardNo) << "kept for a later try";
        EXPECT_EQ(dataManager->localCurrency.coins, coins);
    }
}

}  // namespace
