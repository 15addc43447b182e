// The result screens in a real gameplay scene: the coin count-up, the victory-chest bar and claim,
// Next by mode, Restart, level selection, the PvP cups, the fail screen, the line-up results, and
// the rewarded rewards 2, 4 and 13 through the reward table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ads/AdmobController.h"
#include "ads/AdsController.h"
#include "ads/RewardDispatch.h"
#include "animation/Animation.h"
#include "animation/SkeletonAnimation.h"
#include "bike/Bike_Body_script.h"
#include "bike/CameraFollow2D.h"
#include "bike/LevelManager.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "home/SceneLoader.h"
#include "level_objects/shaterObjects.h"
#include "opponents/Bike_Controller_enemy.h"
#include "physics/BoxCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "race/Checkpoint.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "race/LeaderBoardComplete.h"
#include "race/LeaderBoardFinishCup.h"
#include "race/LevelCompleteScript.h"
#include "race/LevelFailScript.h"
#include "rewards/ChestRewards.h"
#include "scenes/ResultScreens.h"
#include "scenes/Scenes.h"
#include "services/Device.h"
#include "services/Random.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"
#include "support/CasePrinter.h"
#include "support/EngineFixture.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace {

using testing_support::PrintTo;  // table cases print as their names

using engine::GameObject;
using Selection = MainManager::Selection;

/// Frames a result screen needs to settle: the count-up (the chest bar climbs one step a frame to
/// its end, 10, then the total takes a frame) and the level-complete entry animation (0.4 s).
constexpr int kResultCountUpFrames = 30;

// Runs the result screens inside a loaded gameplay scene. A test calls Open to start a race, then
// Finish, Complete, CompleteLineUp or Failed to end it, and then presses buttons on the screen it
// gets back. Progress and selection live in preferences and statics that outlast a scene load, so
// tests that loop over cases set them again in each round.
class ResultScreenTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Open loads scenes by number, so they have to be registered first.
        content::RegisterScenes(runtime());
        // Made once per test and kept through each scene load, which is why tests can compare
        // balances across several calls of Open with the same pointer.
        data = &GameObject::Create("DataManager").AddComponent<DataManager>();
    }

    /// Gameplay scene `scene` (with its result screens) as the launcher leaves it for `mode` and
    /// `level`: the level loaded and its race under way. A bare canvas stands in for the line-up
    /// screen, and its hook only counts (the versus screen's own tests run its draw).
    GameplayManager& Open(int mode, int scene, int level) {
        // Mode, level and event values are written before the load, because the scene is built
        // from them.
        PrefKeys::Mode.Set(mode);
        PrefKeys::CurrentMultiplayer.Set(1);
        PrefKeys::OpponentNumber.Set(0);
        MainManager::CurrentLevel = level;
        MainManager::EventChanger = mode == 7 ? 5 : 3;
        runtime().LoadSceneImmediately(scene);
        race = GameplayManager::Instance.ptr();
        // The hook counts calls in this fixture, so a test can tell that Next prepared a line-up
        // exactly once. It is set again with each Open.
        ResultScreen::Links::lineUpSetData = [this] { ++lineUpsSet; };
        lineUpCanvas = &GameObject::Create("LineUpCanvas").AddComponent<engine::Canvas>();
        // Starts hidden, so that finding it enabled later proves a button opened it.
        lineUpCanvas->SetEnabled(false);
        race->multiplayerSelectionCanvas = lineUpCanvas;
        // Gives the start routine time to release the race. Before that the clock is not running
        // and a finish would not follow a real race.
        Seconds(3.0);
        return *race;
    }

    /// The player crosses the finish with `wooden` and `fruit` crates broken and `clockSeconds` on
    /// the clock, and the race controller ends the race (pays it and opens its result screen).
    void Finish(int wooden, int fruit, float clockSeconds) {
        // Crates and clock are set before LevelCompleted, which works out the reward from them: 10
        // for a wooden crate, 20 for a fruit crate and 10 for each second left.
        for (int i = 0; i < wooden; ++i) race->BreakWoodenBox();
        for (int i = 0; i < fruit; ++i) race->BreakFruitBox();
        CameraFollow2D::instance->timeRemaining[0] = clockSeconds;
        LevelManager::instance->Comp = true;
        Checkpoint::ResetLastPoint();
        race->LevelCompleted();
    }

    /// Finish, and the complete screen (level complete, or PvP race result) counting up.
    /// `strayClock` starts a clock routine that nobody stopped, the worst case for the next level.
    LevelCompleteScript& Complete(int wooden, int fruit, float clockSeconds, bool strayClock = false) {
        Finish(wooden, fruit, clockSeconds);
        // Ending the race has stopped it, so both flags go back to the running state first;
        // otherwise the extra clock routine would have no race to count for.
        if (strayClock) {
            race->raceHasStarted = true;
            race->timeIsPaused = false;
            race->StartTimer();
        }
        return *LevelCompleteScript::Instance.ptr();
    }

    /// A line-up race finished, and its results up after the cup (3 s).
    LeaderBoardComplete& CompleteLineUp(int wooden, int fruit, float clockSeconds) {
        Finish(wooden, fruit, clockSeconds);
        // Slightly more than the 3 s of the cup, so the results screen is already counting when it
        // is returned.
        Seconds(3.2);
        return *LeaderBoardComplete::Instance.ptr();
    }

    /// The race given up on the revive panel, and the fail screen up.
    LevelFailScript& Failed() {
        // Repeats the state a race is in once it is given up: stopped, its last gate forgotten,
        // its level and opponents released. Just then is the fail screen opened.
        race->raceHasStarted = false;
        Checkpoint::ResetLastPoint();
        race->ReleaseAllDataForLevel();
        race->ReleaseAllEnemyFromMemory();
        race->LevelFailed();
        Frames(1);
        return *race->failPanel->GetComponent<LevelFailScript>();
    }

    /// The ad layer, offline (so it asks no network for anything), with its replay gate.
    AdmobController& AdLayer() {
        // Set before the ad components exist, so their start-up already finds the device offline.
        engine::Services::Get<engine::Device>().reachability = engine::Device::Reachability::NotReachable;
        GameObject& ads = GameObject::Create("Ads");
        auto& admob = ads.AddComponent<AdmobController>();
        // The two components must be linked, as the buttons find the replay gate through the ad
        // layer. The caller gets the AdmobController in order to switch canDoNextReplay.
        ads.AddComponent<AdsController>().admobController = &admob;
        return admob;
    }

    // Slot 0 holds the running clock, while the slots after it hold limits by level, as the
    // restart test uses for level 5.
    static float Clock() { return CameraFollow2D::instance->timeRemaining[0]; }
    bool CoverOn() const { return race->loadingPanel->enabled(); }
    // Reads the file and not the live balance, so a test can prove that a reward was saved and not
    // just added in memory.
    std::string SavedCurrency() const {
        return engine::Services::Get<engine::DataFolder>().ReadAllText(DataManager::kCurrencyFile).text;
    }

    GameplayManager* race = nullptr;
    DataManager* data = nullptr;
    engine::Canvas* lineUpCanvas = nullptr;
    // Grows through the whole test, so looping tests compare it with a copy taken at the start of
    // the round.
    int lineUpsSet = 0;
};

// --- Count-up ---

TEST_F(ResultScreenTest, EveryResultCountsUpFromZeroToTheFinalScore) {
    // Three results run one after another on the same screen object, each smaller than the one
    // before, so a figure left over from an earlier count shows up as a wrong text.
    struct Result {
        int wooden, fruit;
        float clock;
        const char* shown[4];  // fruit, wood, time, total
    };
    // 2 wooden and 1 fruit crate with 42 s left pay 20 + 20 + 420 = 460; the later, smaller results
    // must not keep anything of the earlier ones.
    const Result results[] = {
        {2, 1, 42.0f, {"20", "20", "420", "460"}},
        {0, 0, 10.0f, {"0", "0", "100", "100"}},
        {1, 0, 0.0f, {"0", "10", "0", "10"}},
    };
    Open(1, 3, 5);
    for (const Result& r : results) {
        SCOPED_TRACE(r.shown[3]);
        // The balance keeps growing over the rounds, so the payment is checked as a difference:
        // 460, then 100, then 10.
        const int coins = data->localCurrency.coins;
        LevelCompleteScript& screen = Complete(r.wooden, r.fruit, r.clock);
        EXPECT_EQ(data->localCurrency.coins - coins, std::stoi(r.shown[3])) << "the race end pays the total";
        // The race end pays at once, while the screen starts its count from 0. The coins are
        // therefore safe to check before a single frame of the count-up has run.
        EXPECT_EQ(screen._scoreValue[3], 0.0f) << "the total starts from 0";
        EXPECT_FALSE(screen._scoreCalculated);
        Frames(kResultCountUpFrames);
        EXPECT_TRUE(screen._scoreCalculated);
        EXPECT_FALSE(screen._scorePartialCalculated);
        EXPECT_EQ(screen.fruitBoxText->text, r.shown[0]);
        EXPECT_EQ(screen.woodBoxText->text, r.shown[1]);
        EXPECT_EQ(screen.timerText->text, r.shown[2]);
        EXPECT_EQ(screen.totalText->text, r.shown[3]);

        // A result already counted is not counted again until a button has cleared it.
        screen.SetScore();
        // Two more frames would be enough for a second count to move the total; it has to stay
        // equal to TotalReward.
        Frames(2);
        EXPECT_EQ(screen._scoreValue[3], static_cast<float>(GameplayManager::TotalReward.get()));
        EXPECT_TRUE(screen._scoreCalculated);

        // Restart clears the counted flag and loads the level again. Without it the next round's
        // result would count as already shown.
        screen.RestartButtonClick();
        Seconds(1.5);  // the same level again, for the next result
    }
}

// Complete is called with no crates here, so the 40 coins for crates can come just from the three
// smashed in the physics world.
TEST_F(ResultScreenTest, CratesBrokenOnTheWayArePaidAtTheFinish) {
    Open(1, 3, 5);
    // Two wooden and one fruit crate, each smashed by a falling "Player" body, far off the track.
    const bool fruit[] = {false, false, true};
    for (int i = 0; i < 3; ++i) {
        // Crates stand 4 units apart, so a falling body half a unit wide can hit its own crate and
        // not a neighbour.
        const engine::Vector2 at{1000.0f + 4.0f * static_cast<float>(i), 1000.0f};
        GameObject& crate = GameObject::Create("Crate");
        crate.transform().SetPosition(at);
        crate.AddComponent<engine::BoxCollider2D>();
        crate.AddComponent<shaterObjects>().Fruits = fruit[i];
        GameObject& hit = GameObject::Create("Hit");
        // The tag makes the falling body count as the player for the crate's collision.
        hit.tag = "Player";
        hit.transform().SetPosition({at.x, at.y + 1.0f});
        hit.AddComponent<engine::Rigidbody2D>();
        hit.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 0.5f});
    }
    Seconds(0.5);
    // The broken crates are checked first, since a wrong count here would make the payment below
    // fail for a reason that has nothing to do with the finish.
    ASSERT_EQ(GameplayManager::WoodenBoxBroken.get(), 2);
    ASSERT_EQ(GameplayManager::FruitBoxBroken.get(), 1);

    const int coins = data->localCurrency.coins;
    LevelCompleteScript& screen = Complete(0, 0, 42.0f);
    Frames(kResultCountUpFrames);
    EXPECT_EQ(data->localCurrency.coins - coins, 460);  // 20 + 20 + 420
    EXPECT_EQ(screen.woodBoxText->text, "20");
    EXPECT_EQ(screen.fruitBoxText->text, "20");
    EXPECT_EQ(screen.timerText->text, "420");
    EXPECT_EQ(screen.totalText->text, "460");
}

// --- Victory chest ---

TEST_F(ResultScreenTest, TheChestBarCountsToTheVictoriesAndStopsAtItsEnd) {
    // The bar follows the counter up to 10 and stops there: 7 victories show 7/10 with no claim
    // button, while 10 and 23 both show 10/10 with the button.
    struct Case {
        int victories;
        float bar;
        const char* label;
        bool claimShown;
    };
    const Case cases[] = {{7, 7.0f, "7/10", false}, {10, 10.0f, "10/10", true}, {23, 10.0f, "10/10", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.victories);
        // Stores one less than the case names, because finishing a campaign race adds 1: a stored
        // 6 becomes the 7 that the bar shows.
        PrefKeys::VictoryChest.Set(c.victories - 1);  // the race end adds this race
        Open(1, 3, 2);
        LevelCompleteScript& screen = Complete(0, 0, 30.0f);
        Frames(kResultCountUpFrames);
        EXPECT_TRUE(screen._scoreCalculated);
        EXPECT_EQ(screen.chestSlider->value(), c.bar);
        EXPECT_EQ(screen.chestAmountText->text, c.label);
        EXPECT_EQ(screen.chestClaimButton->activeSelf(), c.claimShown);
    }
}

// A claim takes 10 off the counter and leaves the rest: 23 becomes 13, then 3. The button depends
// on what is left, so it survives the first claim and goes with the second.
TEST_F(ResultScreenTest, EachClaimTakesTenVictoriesAndTheButtonGoesBelowTen) {
    PrefKeys::VictoryChest.Set(22);  // 23 with this race
    Open(1, 3, 2);
    LevelCompleteScript& screen = Complete(0, 0, 30.0f);
    Frames(kResultCountUpFrames);
    ASSERT_TRUE(screen.chestClaimButton->activeSelf());

    screen.ClaimVictoryChest();
    EXPECT_EQ(PrefKeys::VictoryChest.Get(), 13);
    EXPECT_TRUE(screen.chestClaimButton->activeSelf());
    // After a claim the label shows the true counter, 13/10, while the count-up before it stopped
    // at 10/10.
    EXPECT_EQ(screen.chestAmountText->text, "13/10");

    screen.ClaimVictoryChest();
    EXPECT_EQ(PrefKeys::VictoryChest.Get(), 3);
    EXPECT_FALSE(screen.chestClaimButton->activeSelf());
    EXPECT_EQ(screen.chestAmountText->text, "3/10");
    EXPECT_EQ(screen.chestSlider->value(), 3.0f);
    // The first chest opens on the scene's chest screen; the second waits until it is done.
    const ChestRewards& chests = *ChestRewards::Instance.ptr();
    EXPECT_TRUE(chests.IsShowing());
    EXPECT_EQ(chests._tempChestId, ChestRewards::kVictoryChest);
    EXPECT_EQ(chests.chest[ChestRewards::kVictoryChest].amountLeft, 1);
}

TEST_F(ResultScreenTest, WithoutAChestScreenTheClaimIsLoggedAndStillCounted) {
    PrefKeys::VictoryChest.Set(11);
    Open(1, 3, 2);
    LevelCompleteScript& screen = Complete(0, 0, 30.0f);
    Frames(kResultCountUpFrames);
    // The chest screen goes after the count-up and before the claim, so the claim itself has to
    // cope with a missing ChestRewards.
    runtime().DestroyImmediate(ChestRewards::Instance->gameObject());
    engine::LogCapture log;
    screen.ClaimVictoryChest();
    EXPECT_TRUE(log.Contains("no chest screen"));
    // The stored 11 became 12 with this race, and the claim took 10 even though no chest could
    // open.
    EXPECT_EQ(PrefKeys::VictoryChest.Get(), 2);
}

// --- Next ---

struct NextCase {
    // One row for Next: the race to finish, whether it leads home, and the level expected
    // afterwards. The level is raised even past the last one, so campaign 60 ends at 61; the
    // challenge mode is the exception and keeps 30.
    const char* name;
    int mode, scene, level;
    bool home;
    int levelAfter;
};

class NextByMode : public ResultScreenTest, public testing::WithParamInterface<NextCase> {};

TEST_P(NextByMode, GoesOnOrHome) {
    const NextCase& c = GetParam();
    Open(c.mode, c.scene, c.level);
    // Starts from a selection other than MainMenu, so the check in the home branch proves that
    // Next changed it.
    MainManager::CurrentSelect = Selection::Levels;
    LevelCompleteScript& screen = Complete(1, 1, 20.0f);
    Frames(kResultCountUpFrames);
    // Next appears with the end of the entry animation, so pressing it before the frames above
    // would not match what a player can do.
    ASSERT_TRUE(screen.NextBtn->activeSelf()) << "the entry animation reveals Next";

    screen.NextButtonClick();
    EXPECT_EQ(MainManager::CurrentLevel.get(), c.levelAfter);
    EXPECT_FALSE(screen.canvasReference->enabled());
    // Clearing this flag is what lets the next result on the same screen be counted again.
    EXPECT_FALSE(screen._scoreCalculated);
    EXPECT_TRUE(CoverOn());
    if (c.home) {
        EXPECT_EQ(SceneLoader::sceneToLoad.get(), SceneLoader::Home);
        EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::MainMenu);
    } else {
        EXPECT_NE(SceneLoader::sceneToLoad.get(), SceneLoader::Home);
        // The next level loads in a routine behind the cover. The wait lets it finish, after which
        // "LevelChk" names the new level and the cover is gone.
        Seconds(1.2);
        EXPECT_EQ(PrefKeys::LevelChk.Get(), c.levelAfter);
        EXPECT_TRUE(race->currentLevel);
        EXPECT_FALSE(CoverOn());
    }
}

// Each mode appears at its own last level, 60, 50, 30, 35 and 30, and two rows sit one level below
// the end to show that play goes on there.
INSTANTIATE_TEST_SUITE_P(
    Modes, NextByMode,
    testing::Values(NextCase{"CampaignGoesOn", 1, 3, 59, false, 60},
                    NextCase{"CampaignLastLevelGoesHome", 1, 3, 60, true, 61},
                    NextCase{"FunLastLevelGoesHome", 3, 5, 50, true, 51},
                    NextCase{"SkyHighLastLevelGoesHome", 4, 6, 30, true, 31},
                    NextCase{"MissileAttackLastLevelGoesHome", 5, 7, 35, true, 36},
                    NextCase{"ChallengeGoesOn", 6, 8, 29, false, 30},
                    NextCase{"ChallengeLastLevelGoesHomeKeepingTheLevel", 6, 8, 30, true, 30}),
    [](const testing::TestParamInfo<NextCase>& param) { return std::string(param.param.name); });

// A clock routine that survived into the next level would take time off twice: about 8 s in the 4
// s measured, well outside the tolerance of 1.
TEST_F(ResultScreenTest, TheNextLevelRunsOneClock) {
    Open(1, 3, 10);
    // The worst case: a clock routine of the finished race is still going when Next is pressed.
    LevelCompleteScript& screen = Complete(0, 0, 50.0f, true);
    Frames(kResultCountUpFrames);
    screen.NextButtonClick();
    Seconds(2.0);
    // The new race must be under way before the clock is sampled, or the measured span would
    // include time in which it stands still.
    ASSERT_TRUE(race->raceHasStarted);
    const float before = Clock();
    Seconds(4.0);
    EXPECT_NEAR(before - Clock(), 4.0f, 1.0f);
}

TEST_F(ResultScreenTest, NextIsHeldBackWhileTheAdLayerSaysSo) {
    Open(1, 3, 4);
    AdmobController& admob = AdLayer();
    LevelCompleteScript& screen = Complete(0, 0, 20.0f);
    Frames(kResultCountUpFrames);
    // While the flag is off the press must change nothing: the level stays 4 and the screen stays
    // open. The same button then works once the flag is on, so the refused press has not used it
    // up.
    admob.canDoNextReplay = false;
    screen.NextButtonClick();
    EXPECT_EQ(MainManager::CurrentLevel.get(), 4);
    EXPECT_TRUE(screen.canvasReference->enabled());

    admob.canDoNextReplay = true;
    screen.NextButtonClick();
    EXPECT_EQ(MainManager::CurrentLevel.get(), 5);
}

struct PvpCase {
    int before;
    bool draws;  // past the last PvP level: a random one into "Index" and "CurrentMultiplayer"
};

// Next compares the counter before raising it: 45 moves on to 46 without a draw, while 46 and 60
// are replaced by a random level. The level stored after a plain step may thus lie past the last
// one until the next start or Next draws.
TEST_F(ResultScreenTest, PvpNextMovesToTheNextOpponentOrDrawsOne) {
    const PvpCase cases[] = {{45, false}, {46, true}, {60, true}};
    Open(2, 4, 1);
    for (const PvpCase& c : cases) {
        SCOPED_TRACE(c.before);
        PrefKeys::CurrentMultiplayer.Set(c.before);
        // A draw gives at least 1, so "Index" still being 0 afterwards proves that none took
        // place.
        PrefKeys::Index.Set(0);
        lineUpCanvas->SetEnabled(false);
        const int lineUpsBefore = lineUpsSet;
        LevelCompleteScript& screen = Complete(0, 0, 20.0f);
        Frames(kResultCountUpFrames);
        // This is a copy of the random service. Drawing from it foretells the number NextPVP will
        // get without moving the real stream on, which works just as long as nothing else draws in
        // between.
        engine::Random stream = engine::Services::Get<engine::Random>();
        const int drawn = stream.RandomInt(1, 45);

        screen.NextPVP();
        if (c.draws) {
            EXPECT_EQ(PrefKeys::Index.Get(), drawn);
            EXPECT_EQ(PrefKeys::CurrentMultiplayer.Get(), drawn);
        } else {
            EXPECT_EQ(PrefKeys::CurrentMultiplayer.Get(), c.before + 1);
            EXPECT_EQ(PrefKeys::Index.Get(), 0);
        }
        EXPECT_EQ(lineUpsSet, lineUpsBefore + 1);
        EXPECT_TRUE(lineUpCanvas->enabled());
        EXPECT_FALSE(screen.canvasReference->enabled());
    }
}

// --- Restart and level selection ---

TEST_F(ResultScreenTest, RestartReplaysTheLevelFromItsStartWithAFreshClock) {
    // Replays after a finish with two things left behind that must not leak into the new run: a
    // clock routine still going and a gate already passed.
    Open(1, 3, 5);
    // The limit for level 5 is read before the race ends, to compare with the clock of the replay.
    const float limit = CameraFollow2D::instance->timeRemaining[5];
    LevelCompleteScript& screen = Complete(0, 0, 33.0f, true);
    Checkpoint::lastPoint = engine::Vector3{180.0f, 25.0f, 0.0f};  // a gate passed on the way
    Frames(kResultCountUpFrames);

    screen.RestartButtonClick();
    EXPECT_FALSE(screen.canvasReference->enabled());
    Seconds(1.5);
    EXPECT_EQ(PrefKeys::LevelChk.Get(), 5);
    ASSERT_TRUE(race->playerObject);
    // If the gate set above had been kept, the bike would come back near x = 180 instead of at the
    // start.
    EXPECT_NEAR(race->playerObject->transform().position().x, Checkpoint::kPlayerStart.x, 2.0f);
    // The clock starts from the full limit and has run for at most the 1.5 s waited, so it lies
    // within 2 s below it.
    EXPECT_GE(Clock(), limit - 2.0f);
    EXPECT_LE(Clock(), limit);
    const float before = Clock();
    Seconds(3.0);
    EXPECT_NEAR(before - Clock(), 3.0f, 1.0f);
}

TEST_F(ResultScreenTest, RestartAndLevelSelectionWaitForTheCountUp) {
    Open(1, 3, 3);
    LevelCompleteScript& screen = Complete(1, 0, 20.0f);
    // Both buttons are pressed before the count has finished and must do nothing: the screen
    // stays, no level load is running and no scene change is requested.
    screen.RestartButtonClick();
    screen.LevelSelectionClick();
    EXPECT_TRUE(screen.canvasReference->enabled());
    EXPECT_FALSE(race->IsRunning("NormalLevelLoad"));
    EXPECT_NE(SceneLoader::sceneToLoad.get(), SceneLoader::Home);

    Frames(kResultCountUpFrames);
    // The same click is accepted now, so it was the unfinished count that held it back.
    screen.LevelSelectionClick();
    EXPECT_FALSE(screen.canvasReference->enabled());
    EXPECT_EQ(SceneLoader::sceneToLoad.get(), SceneLoader::Home);
}

// Where the home scene reopens depends on the selection and the depth reached in it: Levels at
// depth 4 goes back to SubMode, at depth 3 to Mode, and EventLevels is kept as it is.
TEST_F(ResultScreenTest, LevelSelectionReopensTheHomePanelTheRaceCameFrom) {
    struct Case {
        Selection before;
        int traversing;
        Selection after;
    };
    const Case cases[] = {{Selection::Levels, 4, Selection::SubMode},
                          {Selection::Levels, 3, Selection::Mode},
                          {Selection::EventLevels, 3, Selection::EventLevels}};
    for (const Case& c : cases) {
        // Packs both inputs into one number for the trace: the selection times 10 plus the depth.
        SCOPED_TRACE(static_cast<int>(c.before) * 10 + c.traversing);
        Open(1, 3, 3);
        MainManager::CurrentSelect = c.before;
        MainManager::LevelOfTraversing = c.traversing;
        // The target scene outlives a round, so it is moved off Home first; otherwise the second
        // and third rows would pass on the first one's result.
        SceneLoader::sceneToLoad = SceneLoader::Splash;
        LevelCompleteScript& screen = Complete(0, 0, 20.0f);
        Frames(kResultCountUpFrames);
        screen.LevelSelectionClick();
        EXPECT_EQ(MainManager::CurrentSelect.get(), c.after);
        EXPECT_EQ(SceneLoader::sceneToLoad.get(), SceneLoader::Home);
        EXPECT_TRUE(CoverOn());
    }
}

// --- PvP result ---

TEST_F(ResultScreenTest, ThePvpResultShowsTheWinnersOrTheLosersCup) {
    // Result 1 is a win and 2 a loss. Cup 0, the shine and the sound belong to the win and cup 1
    // to the loss, so each check also proves that the other side stays off.
    for (const int result : {1, 2}) {
        SCOPED_TRACE(result);
        Open(2, 4, 1);
        Bike_Controller_enemy::RaceResult = result;
        LevelCompleteScript& screen = *LevelCompleteScript::Instance.ptr();
        screen.CheckRaceResult();
        const bool won = result == 1;
        EXPECT_EQ(screen.raceResultCup[0]->activeSelf(), won);
        EXPECT_EQ(screen.raceResultCup[1]->activeSelf(), !won);
        EXPECT_EQ(screen.shine->activeSelf(), won);
        EXPECT_EQ(GamePlayAudioManager::instance->Playing("Sheild"), won);
        EXPECT_EQ(Bike_Body_script::instance->islevelComplete, !won) << "after a loss a crash only respawns";
    }
}

// --- Rewards 2, 4 and 13 ---

struct DoubleCase {
    const char* name;
    int mode, scene, level;
    // The reward number the screen must request: 2 on the level-complete screen, 13 on the line-up
    // results.
    int reward;
};

class DoubleCoins : public ResultScreenTest, public testing::WithParamInterface<DoubleCase> {};

// Asks for the video on either screen, then lets the reward table pay it. The race has already
// paid 460, so doubling adds just the missing half: 1000 becomes 1460 and then 1920, while the
// total shown goes from 460 to 920.
TEST_P(DoubleCoins, DoublesTheTotalAndPaysTheSecondHalfAtOnce) {
    const DoubleCase& c = GetParam();
    Open(c.mode, c.scene, c.level);
    data->localCurrency.coins = 1000;
    // Holds the total of whichever screen the case uses, so the checks after the branch serve
    // both.
    engine::Ref<engine::Text> total;
    if (c.reward == LevelCompleteScript::kDoubleCoinsReward) {
        LevelCompleteScript& screen = Complete(2, 1, 42.0f);
        Frames(kResultCountUpFrames);
        screen.RewardedVideo();
        total = screen.totalText;
    } else {
        LeaderBoardComplete& screen = CompleteLineUp(2, 1, 42.0f);
        Frames(kResultCountUpFrames);
        screen.DoubleCoinRewarded();
        total = screen.totalText;
    }
    ASSERT_EQ(data->localCurrency.coins, 1460) << "the race end paid 460";
    // Pressing the button just records which reward is due; nothing is paid until Dispatch runs.
    ASSERT_EQ(MainManager::RewardNo.get(), c.reward);
    ASSERT_EQ(total->text, "460");

    EXPECT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Paid);
    // A paid reward clears its number, so another Dispatch finds nothing to pay again.
    EXPECT_EQ(MainManager::RewardNo.get(), 0);
    EXPECT_EQ(GameplayManager::TotalReward.get(), 920);
    EXPECT_EQ(total->text, "920");
    EXPECT_EQ(data->localCurrency.coins, 1920);
    EXPECT_NE(SavedCurrency().find("1920"), std::string::npos) << "saved at once: " << SavedCurrency();
    EXPECT_EQ(race->acknowledgementText->text, "YOU HAVE \"DOUBLED YOUR COINS\" SUCCESSFULLY");
    EXPECT_TRUE(race->acknowledgementPanel->enabled());
}

INSTANTIATE_TEST_SUITE_P(Screens, DoubleCoins,
                         testing::Values(DoubleCase{"LevelComplete", 1, 3, 5, 2},
                                         DoubleCase{"LineUpResults", 7, 7, 36, 13}),
                         [](const testing::TestParamInfo<DoubleCase>& param) {
                             return std::string(param.param.name);
                         });

// Runs three payments in a row, race, doubling and pause coins, from balances near the int limit.
// Each must stop at the limit, both in memory and in the saved file.
TEST_F(ResultScreenTest, RewardsAndTheVictoryCounterStopAtTheLimitInsteadOfWrapping) {
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr int kRace = 460, kPauseCoinsReward = 5;
    // The last start is chosen to land exactly on the limit: the race's 460 brings it to kIntMax,
    // and the payments after it must leave it there.
    for (const int before : {kIntMax, kIntMax - 1, kIntMax - kRace}) {
        SCOPED_TRACE(before);
        // Works out the expected balance in long long, where the sum cannot overflow, and then
        // cuts it at kIntMax.
        const auto after = [before](long long paid) {
            return static_cast<int>(std::min<long long>(before + paid, kIntMax));
        };
        Open(1, 3, 5);
        data->localCurrency.coins = before;
        PrefKeys::VictoryChest.Set(before);
        LevelCompleteScript& screen = Complete(2, 1, 42.0f);
        EXPECT_EQ(data->localCurrency.coins, after(kRace));
        // The chest counter has the same limit but gains 1 per race, so from kIntMax − 460 it ends
        // at kIntMax − 459 while the coins are already full.
        EXPECT_EQ(PrefKeys::VictoryChest.Get(), after(1));

        Frames(kResultCountUpFrames);
        screen.RewardedVideo();
        EXPECT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Paid);
        EXPECT_EQ(data->localCurrency.coins, after(2 * kRace));

        MainManager::RewardNo = kPauseCoinsReward;
        EXPECT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Paid);
        const int total = after(2 * kRace + LevelManager::kPauseRewardCoins);
        EXPECT_EQ(data->localCurrency.coins, total);
        EXPECT_EQ(engine::Json::parse(SavedCurrency()).at("coins").get<int>(), total);
    }
}

// Follows one offer through its life: pressed and locked, paid and hidden, refused a second time,
// and offered again with the next result.
TEST_F(ResultScreenTest, TheCoinsAreDoubledOncePerResultWithTheBalanceShownAndTheOfferComesBackWithTheNext) {
    Open(1, 3, 5);
    data->localCurrency.coins = 1000;
    LevelCompleteScript& screen = Complete(2, 1, 42.0f);
    Frames(kResultCountUpFrames);
    engine::Button& button = *screen.doubleCoins.button;
    ASSERT_TRUE(button.Press());
    EXPECT_FALSE(button.IsInteractable()) << "the press shows at once, the video still to come";
    const engine::Transform* balance = screen.canvasReference->transform().Find("Panel/Balance/Coins");
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->gameObject().GetComponent<engine::Text>()->text, "1 460") << "the race paid";
    ASSERT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Paid);
    ASSERT_EQ(data->localCurrency.coins, 1920);
    EXPECT_FALSE(button.gameObject().activeInHierarchy()) << "the offer goes once taken";
    // The balance text is refreshed in a frame update, so it may lag behind the payment by one
    // frame.
    Frames(1);
    EXPECT_EQ(balance->gameObject().GetComponent<engine::Text>()->text, "1 920") << "the balance follows";

    // A second video for the same result (a reward delivered twice, a stale request) pays nothing.
    MainManager::RewardNo = LevelCompleteScript::kDoubleCoinsReward;
    RewardDispatch::Dispatch();
    // The screen's own request is tried as well as the direct dispatch before it, so neither way
    // may pay the same result twice.
    screen.RewardedVideo();
    EXPECT_EQ(GameplayManager::TotalReward.get(), 920);
    EXPECT_EQ(screen.totalText->text, "920");
    EXPECT_EQ(data->localCurrency.coins, 1920);

    // The panel thanking for the reward is closed first, as a player would do, before Next loads
    // the following level.
    race->AcknowledgementPanelClose();
    screen.NextButtonClick();
    Seconds(3.0);
    Complete(0, 0, 42.0f);
    EXPECT_TRUE(button.gameObject().activeInHierarchy()) << "the next result offers it again";
    EXPECT_TRUE(button.IsInteractable());
}

TEST_F(ResultScreenTest, AnUnwatchedDoubleCoinsVideoLeavesTheOfferOpen) {
    Open(1, 3, 5);
    AdLayer();  // offline: no video comes
    LevelCompleteScript& screen = Complete(2, 1, 42.0f);
    Frames(kResultCountUpFrames);
    engine::Button& button = *screen.doubleCoins.button;
    ASSERT_TRUE(button.Press());
    EXPECT_FALSE(button.Press()) << "one request at a time";
    // The button stays locked until the ad layer gives the request up; the extra 0.1 s steps past
    // that moment.
    Seconds(AdsController::kRewardSettleSeconds + 0.1);
    EXPECT_TRUE(button.IsInteractable());
    EXPECT_TRUE(button.gameObject().activeInHierarchy());
}

TEST_F(ResultScreenTest, TheNextLevelsCompleteScreenHasItsStarsToo) {
    Open(1, 3, 5);
    // Finishes two levels without reopening the scene. The second round relies on Next having
    // moved from 5 to 6, which the first check in the loop confirms.
    for (const int level : {5, 6}) {
        SCOPED_TRACE(level);
        ASSERT_EQ(MainManager::CurrentLevel.get(), level);
        LevelCompleteScript& screen = Complete(0, 0, 42.0f);
        Frames(kResultCountUpFrames);
        ASSERT_EQ(screen.starsOnCompleteObject.size(), 3u);
        // Checks the whole hierarchy and not just the star's own flag, so a star under a hidden
        // parent would fail too.
        for (const auto& star : screen.starsOnCompleteObject) EXPECT_TRUE(star->activeInHierarchy());
        screen.NextButtonClick();
        Seconds(3.0);
    }
}

TEST_F(ResultScreenTest, AVideoForAScreenNotInTheSceneStaysPending) {
    Open(7, 7, 36);  // the line-up race: the level-complete screen removed itself
    data->localCurrency.coins = 100;
    GameplayManager::TotalReward = 460;
    MainManager::RewardNo = LevelCompleteScript::kDoubleCoinsReward;
    // The reward finds no screen to pay, so it reports Failed and keeps its number. Total and
    // balance must stay untouched, with no half of the payment made.
    EXPECT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Failed);
    EXPECT_EQ(MainManager::RewardNo.get(), LevelCompleteScript::kDoubleCoinsReward);
    EXPECT_EQ(GameplayManager::TotalReward.get(), 460);
    EXPECT_EQ(data->localCurrency.coins, 100);
}

struct SkipCase {
    const char* name;
    int mode, scene, level;
    // True when skipping the last level leads to the main menu. Campaign 60 then leaves the level
    // at 61, while challenge 30 stays at 30, just as Next does.
    bool home;
    int levelAfter;
};

class SkipLevel : public ResultScreenTest, public testing::WithParamInterface<SkipCase> {};

// Gives the race up, asks for the skip video and dispatches its reward. The level must have
// changed as soon as Dispatch returns, since no frames run between the call and the checks.
TEST_P(SkipLevel, PlaysTheNextLevelOrGoesHomeAfterTheLast) {
    const SkipCase& c = GetParam();
    Open(c.mode, c.scene, c.level);
    LevelFailScript& fail = Failed();
    fail.RewardedVideoSkipFail();
    ASSERT_EQ(MainManager::RewardNo.get(), LevelCompleteScript::kSkipLevelReward);

    EXPECT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Paid);
    EXPECT_EQ(MainManager::RewardNo.get(), 0);
    EXPECT_EQ(MainManager::CurrentLevel.get(), c.levelAfter);
    EXPECT_FALSE(race->failPanel->enabled());
    EXPECT_EQ(race->acknowledgementText->text, "YOU HAVE \"SKIPPED LEVEL\" SUCCESSFULLY");
    EXPECT_EQ(SceneLoader::sceneToLoad.get() == SceneLoader::Home, c.home);
    if (!c.home) {
        EXPECT_EQ(PrefKeys::LevelChk.Get(), c.levelAfter);
        EXPECT_TRUE(race->currentLevel);
    } else {
        EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::MainMenu);
        EXPECT_FALSE(race->currentLevel) << "nothing past the last level is loaded";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SkipLevel,
                         testing::Values(SkipCase{"CampaignGoesOn", 1, 3, 12, false, 13},
                                         SkipCase{"CampaignLastLevelGoesHome", 1, 3, 60, true, 61},
                                         SkipCase{"ChallengeLastLevelGoesHome", 6, 8, 30, true, 30}),
                         [](const testing::TestParamInfo<SkipCase>& param) {
                             return std::string(param.param.name);
                         });

// --- Fail screen ---

TEST_F(ResultScreenTest, FailRestartAfterGivingUpReplaysTheLevelFromItsStart) {
    Open(1, 3, 8);
    AdmobController& admob = AdLayer();
    LevelFailScript& fail = Failed();
    // With the gate shut, Restart has to leave the fail panel up; the second press, with it open,
    // goes through.
    admob.canDoNextReplay = false;
    fail.RestartButtonClick();
    EXPECT_TRUE(race->failPanel->enabled()) << "held back by the ad layer";

    admob.canDoNextReplay = true;
    // Hidden on purpose, so that finding it active after the restart proves the restart brought it
    // back.
    race->PauseBtnWithBg->SetActive(false);
    fail.RestartButtonClick();
    EXPECT_FALSE(race->failPanel->enabled());
    EXPECT_TRUE(race->PauseBtnWithBg->activeSelf());
    // The screen must accept clicks again, since the same fail screen serves the next failure.
    EXPECT_TRUE(fail._clickAble);
    Seconds(1.5);
    EXPECT_EQ(PrefKeys::LevelChk.Get(), 8);
    EXPECT_TRUE(race->currentLevel);
    EXPECT_TRUE(race->raceHasStarted);
}

TEST_F(ResultScreenTest, FailHomeLeavesForTheMainMenu) {
    Open(3, 5, 6);
    // Set away from MainMenu, so the change made by the home button can be seen.
    MainManager::CurrentSelect = Selection::Levels;
    LevelFailScript& fail = Failed();
    fail.HomeButtonClick();
    // The button locks the screen at once, which keeps a second click from starting the way home
    // again during the one-second wait.
    EXPECT_FALSE(fail._clickAble);
    EXPECT_FALSE(race->failPanel->enabled());
    EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::MainMenu);
    Seconds(1.2);  // the HUD's home path waits a second
    EXPECT_EQ(SceneLoader::sceneToLoad.get(), SceneLoader::Home);
}

TEST_F(ResultScreenTest, FailLevelSelectionHidesThePanelAndLeaves) {
    Open(1, 3, 8);
    LevelFailScript& fail = Failed();
    // Unlike the home button, this one asks for the home scene at once, so no time has to pass
    // before the checks.
    fail.LevelSelectionClick();
    EXPECT_FALSE(race->failPanel->enabled());
    EXPECT_EQ(SceneLoader::sceneToLoad.get(), SceneLoader::Home);
    EXPECT_TRUE(CoverOn());
}

// --- Layout ---

struct LayoutCase {
    const char* name;
    int mode, scene, level;
    // Points to the canvas member of GameplayManager, so one test body can look at five different
    // screens once the scene has filled that member.
    engine::Ref<engine::Canvas> GameplayManager::*screen;
};

class ScreenLayout : public ResultScreenTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(ScreenLayout, EveryButtonIsLargeClearOfTheEdgesAndTakesItsPress) {
    const LayoutCase& c = GetParam();
    Open(c.mode, c.scene, c.level);
    engine::Canvas& canvas = *(race->*c.screen);
    canvas.SetEnabled(true);
    // The argument true takes in inactive children as well; buttons that show up later, such as
    // Next, would otherwise go unchecked.
    const std::vector<engine::Button*> buttons =
        canvas.gameObject().GetComponentsInChildren<engine::Button>(true);
    // Shown together even if play would not do so, so that overlaps between buttons come to light.
    for (engine::Button* button : buttons) button->gameObject().SetActive(true);  // Next, claim
    Seconds(0.5);                                                                 // the entry animation

    // The margin in canvas units. On the 1280 by 720 canvas a button must lie between 24 and 1256
    // across and between 24 and 696 down.
    constexpr float kEdge = 24.0f;
    for (engine::Button* button : buttons) {
        SCOPED_TRACE(button->gameObject().name);
        const engine::Rect r = engine::RectTransform::WorldRectOf(button->gameObject());
        EXPECT_GE(r.height, 64.0f);
        EXPECT_GE(r.x, kEdge);
        EXPECT_GE(r.y, kEdge);
        EXPECT_LE(r.x + r.width, 1280.0f - kEdge);
        EXPECT_LE(r.y + r.height, 720.0f - kEdge);
        // Asks the canvas which button a press at the centre reaches. A different one, or none,
        // means that something lies on top.
        EXPECT_EQ(engine::Canvas::ButtonAt(r.center()), button) << "something covers it";
    }
    for (const engine::Text* text : canvas.gameObject().GetComponentsInChildren<engine::Text>(true))
        EXPECT_GE(text->fontSize, 22);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLayout,
    testing::Values(LayoutCase{"LevelComplete", 1, 3, 1, &GameplayManager::levelComplete},
                    LayoutCase{"RaceComplete", 2, 4, 1, &GameplayManager::levelRaceComplete},
                    LayoutCase{"Fail", 1, 3, 1, &GameplayManager::failPanel},
                    LayoutCase{"MultiplayerResult", 7, 7, 36, &GameplayManager::multiplayerRaceComplete},
                    LayoutCase{"CupDisplay", 7, 7, 36, &GameplayManager::cupDisplayPanel}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

// --- Which screens a mode keeps ---

TEST_F(ResultScreenTest, EachScreenRemovesItselfWhereItDoesNotApply) {
    for (const int mode : {5, 7}) {
        SCOPED_TRACE(mode);
        // Both modes load scene 7, so the mode alone decides which screens remain.
        Open(mode, 7, mode == 7 ? 36 : 3);
        const bool lineUp = mode == 7;
        // A reference to a removed object converts to false, so this tells whether the screen is
        // still in the scene.
        EXPECT_EQ(static_cast<bool>(race->levelComplete), !lineUp);
        EXPECT_EQ(static_cast<bool>(race->failPanel), !lineUp);
        EXPECT_EQ(static_cast<bool>(race->multiplayerRaceComplete), lineUp);
        EXPECT_EQ(static_cast<bool>(race->cupDisplayPanel), lineUp);
        EXPECT_EQ(static_cast<bool>(LeaderBoardComplete::Instance), lineUp);
    }
}

// --- Line-up results ---

TEST_F(ResultScreenTest, TheLineUpCupShowsThePlayersPosition) {
    Open(7, 7, 36);
    LevelManager::playerPosition = 3;
    GameObject& camera = *CameraFollow2D::instance->camera_orthographic;
    // The camera position is noted before the cup, because x and y must stay put while z alone
    // moves to the cup's distance.
    const engine::Vector3 at = camera.transform().position();
    LeaderBoardComplete& screen = *LeaderBoardComplete::Instance.ptr();
    screen.CorvelCupShow();
    EXPECT_TRUE(screen.cup->activeSelf());
    // The skin's name is the finishing position written as text, so third place selects "3".
    EXPECT_EQ(screen.corvelCup->skeleton().skinName(), "3");
    const auto track = screen.corvelCup->state().GetCurrent(0);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->animationName(), content::kCupClip);
    // The clip plays once, so the cup comes to rest and does not repeat its entrance.
    EXPECT_FALSE(track->loop);
    const engine::Vector3 moved = camera.transform().position();
    EXPECT_FLOAT_EQ(moved.x, at.x);
    EXPECT_FLOAT_EQ(moved.y, at.y);
    EXPECT_FLOAT_EQ(moved.z, LeaderBoardComplete::kCupCameraZ);
}

TEST_F(ResultScreenTest, LineUpNextTakesTheLevelFromTheRaceCounter) {
    struct Case {
        int races;
        int level;
        int racesAfter;
    };
    // The level is 34 plus the race counter: 5 gives 39 and 20 gives 54. Past 20 the counter
    // returns to 1 first, so 21 gives level 35.
    const Case cases[] = {{5, 39, 5}, {20, 54, 20}, {21, 35, 1}};
    Open(7, 7, 36);
    LeaderBoardComplete& screen = *LeaderBoardComplete::Instance.ptr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.races);
        PrefKeys::ModeSeven.Set(c.races);
        lineUpCanvas->SetEnabled(false);
        // Next hides this canvas, so it is shown again in each round for the check at the end to
        // mean something.
        screen.canvasReference->SetEnabled(true);
        const int lineUpsBefore = lineUpsSet;
        screen.NextButtonClick();
        EXPECT_EQ(MainManager::CurrentLevel.get(), c.level);
        EXPECT_EQ(PrefKeys::ModeSeven.Get(), c.racesAfter);
        EXPECT_EQ(lineUpsSet, lineUpsBefore + 1);
        EXPECT_TRUE(lineUpCanvas->enabled());
        EXPECT_FALSE(screen.canvasReference->enabled());
    }
}

TEST_F(ResultScreenTest, TheLineUpResultsCountUpAndClaimByTheSameRule) {
    PrefKeys::VictoryChest.Set(23);  // line-up races do not count towards the chest
    Open(7, 7, 36);
    LeaderBoardComplete& screen = CompleteLineUp(2, 1, 42.0f);
    Frames(kResultCountUpFrames);
    EXPECT_EQ(screen.totalText->text, "460");
    // The counter is still 23, as this race adds nothing, yet the bar stops at 10/10 just as on
    // the level-complete screen.
    EXPECT_EQ(screen.chestAmountText->text, "10/10");
    ASSERT_TRUE(screen.chestClaimButton->activeSelf());
    screen.ClaimVictoryChest();
    EXPECT_EQ(PrefKeys::VictoryChest.Get(), 13);
    EXPECT_TRUE(screen.chestClaimButton->activeSelf());
    // The second claim leaves 3, fewer than the 10 a chest costs, and so the button goes.
    screen.ClaimVictoryChest();
    EXPECT_EQ(PrefKeys::VictoryChest.Get(), 3);
    EXPECT_FALSE(screen.chestClaimButton->activeSelf());
}

}  // namespace
