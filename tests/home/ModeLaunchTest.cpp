// Launching the modes: the hand-off every launcher shares, and each launcher's choice of level as the
// player reaches it from the menus, down to the scene that loads.
#include "home/ModeLaunch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HomeControllerFixture.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "storage/PlayerPrefs.h"

using Selection = MainManager::Selection;

namespace {

// Seconds from a PvP or line-up launch to its race scene: the versus screen's draw, its hand-on
// delay and the loader's wait. Each of the draw's waits ends on the frame after it is over, so the
// scene comes up to a frame per wait later (11 waits in PvP, 56 in the line-up).
constexpr double kPvpLineUpSeconds = 2.25 + 0.1 + 2.0;
constexpr double kLineUpSeconds = 5.75 + 0.2 + 2.0;
// Margin for the negative checks. PvP is looked at 4.35 - 0.05 = 4.30 seconds after the press and
// the line-up at 7.95 - 0.05 = 7.90, when the race must still not have loaded.
constexpr double kEarly = 0.05;
// The allowance has to cover one frame for each wait: 0.4 over 11 waits leaves about 36 ms per
// frame. Adding waits to the draw or lengthening the frame step uses this up.
constexpr double kPvpDrift = 0.4;
// The tighter of the two, since 1.2 seconds over 56 waits leaves only about 21 ms per frame.
constexpr double kLineUpDrift = 1.2;

// Adds the menu walks to the fixture, so the launch tests press the same buttons in the same order
// as a player and start from a checked screen.
class ModeLaunchTest : public home_testing::HomeControllerFixture {
public:
    /// From a fresh main menu to the mode list or the sub-mode list, the way a player goes.
    void ToModeList() {
        // CurrentSelect is static and keeps whatever screen an earlier walk ended on, so it is put
        // back before the home scene is entered. Tests that walk the menus several times in one
        // body depend on this.
        MainManager::CurrentSelect = Selection::MainMenu;
        EnterHome();
        manager().ForwardBtnClick(MainManager::kGarageMove);
        manager().ForwardBtnClick(MainManager::kGaragePlay);
        Seconds(1.4);
        // A fatal assertion in a helper returns from the helper only. The calling test carries on,
        // so after a failure here the later failures are usually just its consequences.
        ASSERT_EQ(MainManager::CurrentSelect.get(), Selection::Mode);
    }
    // Builds on the mode list walk, so it also resets the selection and enters home afresh on each
    // call.
    void ToSubModeList() {
        ToModeList();
        manager().ForwardBtnClick(MainManager::kSubModesMove);
        Seconds(0.4);
        ASSERT_EQ(MainManager::CurrentSelect.get(), Selection::SubMode);
    }
};

// Calls HandOff directly, without any menus, and compares every value it leaves behind. Each row
// gives the stored values before the call and the ones expected after it.
TEST_F(ModeLaunchTest, HandOffSetsWhatTheModesSceneReads) {
    using Race = ModeLaunch::ChallengeRace;
    struct Case {
        const char* what;
        int mode, level;
        Race challenge;
        // Both are seeded before the call. The first goes from 0 to 1 on a PvP hand-off and
        // otherwise stays, as with 4. The second is cut from 9 to 4 by a featured event, while 2
        // is kept.
        int fbAnalyticsStart, featuredBefore;
        scene::SceneIndex scene;
        int eventChanger;
        int fbAnalyticsAfter, featuredAfter;
    };
    constexpr int kOrdinary = MainManager::kOrdinaryPlay;
    constexpr int kFeatured = MainManager::kFeaturedEvent;
    // Level 27 appears with all three challenge kinds because the level alone does not decide
    // EventChanger: Ladder gives ordinary play, FeaturedEvent gives the featured value, and
    // ByLevel gives featured for 27 but ordinary for 12.
    const Case cases[] = {
        {"campaign", GameModes::kCampaign, 7, Race::Ladder, 0, 0, scene::Campaign, kOrdinary, 0, 0},
        {"first pvp race", GameModes::kPvp, 12, Race::Ladder, 0, 0, scene::Pvp, kOrdinary, 1, 0},
        {"later pvp race", GameModes::kPvp, 12, Race::Ladder, 4, 0, scene::Pvp, kOrdinary, 4, 0},
        {"fun", GameModes::kFun, 9, Race::Ladder, 0, 0, scene::Fun, kOrdinary, 0, 0},
        {"sky high", GameModes::kSkyHigh, 3, Race::Ladder, 0, 0, scene::SkyHigh, kOrdinary, 0, 0},
        {"missile attack", GameModes::kMissileAttack, 2, Race::Ladder, 0, 0,
         scene::MissileAttackAndMultiplayer, kOrdinary, 0, 0},
        {"challenge ladder top", GameModes::kChallenge, 27, Race::Ladder, 0, 9, scene::Challenge, kOrdinary,
         0, 9},
        {"featured event", GameModes::kChallenge, 27, Race::FeaturedEvent, 0, 9, scene::Challenge, kFeatured,
         0, 4},
        {"featured event, count in range", GameModes::kChallenge, 28, Race::FeaturedEvent, 0, 2,
         scene::Challenge, kFeatured, 0, 2},
        {"scripted challenge above 25", GameModes::kChallenge, 27, Race::ByLevel, 0, 0, scene::Challenge,
         kFeatured, 0, 0},
        {"scripted challenge 12", GameModes::kChallenge, 12, Race::ByLevel, 0, 0, scene::Challenge, kOrdinary,
         0, 0},
        {"line-up race", GameModes::kMultiplayer, 40, Race::Ladder, 0, 0, scene::MissileAttackAndMultiplayer,
         MainManager::kLineUpRace, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wipes what the previous row stored. Without it a PvP row's counter or level could
        // satisfy or spoil the next row.
        engine::PlayerPrefs::DeleteAll();
        PrefKeys::FBAnalyticsStart.Set(c.fbAnalyticsStart);
        PrefKeys::FeaturedChallenge.Set(c.featuredBefore);
        MainManager::EventChanger = -1;  // so a value left alone shows
        // The scene is both returned and written to sceneToLoad, and the two must agree because
        // the loader works from the stored one.
        EXPECT_EQ(ModeLaunch::HandOff(c.mode, c.level, c.challenge), c.scene);
        EXPECT_EQ(SceneLoader::sceneToLoad.get(), c.scene);
        EXPECT_EQ(PrefKeys::Mode.Get(), c.mode);
        EXPECT_EQ(MainManager::CurrentLevel.get(), c.level);
        EXPECT_EQ(MainManager::EventChanger.get(), c.eventChanger);
        EXPECT_EQ(PrefKeys::FBAnalyticsStart.Get(), c.fbAnalyticsAfter);
        EXPECT_EQ(PrefKeys::FeaturedChallenge.Get(), c.featuredAfter);
        if (c.mode == GameModes::kPvp) {
            EXPECT_EQ(PrefKeys::CurrentMultiplayer.Get(), c.level);
        }
        // Line-up races are stored by race number but played by level, 35 apart: level 40 is
        // stored as race 40 - 35 = 5.
        if (c.mode == GameModes::kMultiplayer) {
            EXPECT_EQ(PrefKeys::ModeSeven.Get(), 5) << "race 5 is level 40";
        }
        EXPECT_EQ(scene(), scene::Loading) << "the hand-off loads nothing";
    }
}

// The firsttimelaunch preference decides between the two outcomes for campaign and missile attack:
// 0 starts level 1 at once, 1 opens the level grid. Fun opens its grid even with 0 stored.
TEST_F(ModeLaunchTest, BeforeTheFirstRaceCampaignAndMissileAttackStartLevelOneWithoutTheGrid) {
    struct Case {
        const char* what;
        int move;
        int firstRunDone;
        std::optional<scene::SceneIndex> loads;  // none: the grid opens
        int mode;
    };
    const Case cases[] = {
        {"first campaign press", MainManager::kCampaignMove, 0, scene::Campaign, GameModes::kCampaign},
        {"later campaign press", MainManager::kCampaignMove, 1, std::nullopt, GameModes::kCampaign},
        {"first missile attack press", MainManager::kMissileAttackMove, 0, scene::MissileAttackAndMultiplayer,
         GameModes::kMissileAttack},
        {"later missile attack press", MainManager::kMissileAttackMove, 1, std::nullopt,
         GameModes::kMissileAttack},
        {"fun press", MainManager::kFunMove, 0, std::nullopt, GameModes::kFun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::DeleteAll();
        PrefKeys::firsttimelaunch.Set(c.firstRunDone);
        // An arbitrary level other than 1, so the check for level 1 passes only if the launch
        // wrote it.
        MainManager::CurrentLevel = 17;
        ToSubModeList();
        manager().ForwardBtnClick(c.move);
        Seconds(0.6);
        EXPECT_EQ(PrefKeys::Mode.Get(), c.mode);
        if (c.loads) {
            EXPECT_EQ(scene(), *c.loads);
            EXPECT_EQ(MainManager::CurrentLevel.get(), 1);
            EXPECT_EQ(MainManager::EventChanger.get(), MainManager::kOrdinaryPlay);
        } else {
            // Fatal on purpose: the checks below read the home scene's panels and grid, which mean
            // nothing once another scene has loaded.
            ASSERT_EQ(scene(), scene::Home);
            EXPECT_TRUE(manager().levelSelection->enabled());
            EXPECT_FALSE(manager().subModeSelectionPanel->enabled());
            EXPECT_EQ(grid->totalUnlockedLevels, 1) << "the grid opened on the mode's progress";
            EXPECT_EQ(grid->Levelslimit, GameModes::Find(c.mode)->levelGridCap);
            // The input lock must be released once the grid is open, or the next press would be
            // ignored.
            EXPECT_FALSE(manager()._stopClick);
        }
    }
}

TEST_F(ModeLaunchTest, TheFirstChallengePressShowsAnInterstitialAndStartsLevelOne) {
    Build();
    ToModeList();
    manager().ForwardBtnClick(MainManager::kChallengeMove);
    Seconds(0.4);
    EXPECT_EQ(scene(), scene::Challenge);
    EXPECT_EQ(MainManager::CurrentLevel.get(), 1);
    EXPECT_EQ(MainManager::EventChanger.get(), MainManager::kOrdinaryPlay);
    // This stored 1 is what makes the second half differ. The preferences are not cleared in
    // between, so the same button press then takes the other branch.
    EXPECT_EQ(PrefKeys::firsttimelaunch.Get(), 1);
    EXPECT_TRUE(admob->IsCountingDown()) << "the interstitial is on its way";

    // From then on the Challenge button opens its grid.
    ToModeList();
    manager().ForwardBtnClick(MainManager::kChallengeMove);
    Seconds(0.4);
    EXPECT_EQ(scene(), scene::Home);
    EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::Levels);
    EXPECT_TRUE(manager().levelSelection->enabled());
    EXPECT_FALSE(manager().modeSelectionPanel->enabled());
}

// The level is the saved count plus one, and 29 + 1 = 30 wraps to 1. The two entry points differ
// in what they store: from a fresh start both play level 1, but only the mode list raises the
// saved 0 to 1.
TEST_F(ModeLaunchTest, SkyHighPlaysTheNextLevelAndWrapsAtThirty) {
    struct Case {
        const char* what;
        bool fromMainMenu;
        int saved;
        int level;
        int savedAfter;
    };
    const Case cases[] = {
        {"main menu, 29 saved", true, 29, 1, 29},   {"main menu, fresh", true, 0, 1, 0},
        {"main menu, 5 saved", true, 5, 6, 5},      {"mode list, fresh", false, 0, 1, 1},
        {"mode list, 28 saved", false, 28, 29, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::DeleteAll();
        PrefKeys::levelsmode4.Set(c.saved);
        if (c.fromMainMenu) {
            MainManager::CurrentSelect = Selection::MainMenu;
            EnterHome();
            manager().SkyDelay();
        } else {
            ToSubModeList();
            manager().ForwardBtnClick(MainManager::kSkyHighMove);
        }
        // One frame is enough, as this launch does not go through the versus screen or the
        // loader's wait.
        Frames(1);
        EXPECT_EQ(scene(), scene::SkyHigh);
        EXPECT_EQ(MainManager::CurrentLevel.get(), c.level);
        EXPECT_EQ(PrefKeys::Mode.Get(), GameModes::kSkyHigh);
        EXPECT_EQ(PrefKeys::levelsmode4.Get(), c.savedAfter);
    }
}

// The same call without the lock reaches the race after one frame, so still being home after one
// frame shows that the lock stopped it.
TEST_F(ModeLaunchTest, SkyHighFromHomeIsHeldByTheInputLock) {
    EnterHome();
    manager()._stopClick = true;
    manager().SkyDelay();
    Frames(1);
    EXPECT_EQ(scene(), scene::Home);
}

TEST_F(ModeLaunchTest, PvpPicksItsLevelAndNumbersItsFunnel) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        int fbAnalyticsStart;
        int fbAnalyticsAfter;
    };
    const Case cases[] = {
        {"first pvp start", std::nullopt, 0, 1},
        {"level 12", 12, 3, 3},
        {"past the last level", 46, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::DeleteAll();
        PrefKeys::firsttimelaunch.Set(1);
        // With no stored value the key stays absent instead of being set to 0, so the launcher's
        // own default is tested.
        if (c.stored) PrefKeys::CurrentMultiplayer.Set(*c.stored);
        PrefKeys::FBAnalyticsStart.Set(c.fbAnalyticsStart);
        ToSubModeList();
        manager().ForwardBtnClick(MainManager::kPvpMove);
        EXPECT_TRUE(manager().multiplayerPanel->enabled());
        // The draw (2.25 s), the start button's 0.1 s and the loader's 2 s hold the race scene.
        Seconds(kPvpLineUpSeconds - kEarly);
        EXPECT_EQ(scene(), scene::Home) << "the race waits for the versus screen's draw";
        // Runs on to 4.35 + 0.4 = 4.75 seconds after the press, past the latest moment the drift
        // allows.
        Seconds(kEarly + kPvpDrift);
        EXPECT_EQ(scene(), scene::Pvp);
        // Read back rather than taken from the table, because past level 45 the launcher picks a
        // level that the test cannot predict. Only its range and its agreement with Index and
        // CurrentLevel can be checked.
        const int level = PrefKeys::CurrentMultiplayer.Get();
        if (!c.stored) {
            EXPECT_EQ(level, 1);
        } else if (*c.stored > 45) {
            EXPECT_GE(level, 1);
            EXPECT_LE(level, 45);
            EXPECT_EQ(PrefKeys::Index.Get(), level);
        } else {
            EXPECT_EQ(level, *c.stored);
        }
        EXPECT_EQ(MainManager::CurrentLevel.get(), level);
        EXPECT_EQ(PrefKeys::FBAnalyticsStart.Get(), c.fbAnalyticsAfter);
        EXPECT_EQ(PrefKeys::Mode.Get(), GameModes::kPvp);
    }
}

TEST_F(ModeLaunchTest, MultiplayerPlaysTheNextLineUpRaceOnceTheVersusScreenHasSettled) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        int level;
        int storedAfter;
    };
    // Races 1 to 20 map to levels 36 to 55, so race 5 is level 35 + 5 = 40. Race 21 and a missing
    // value both fall back to race 1, which is level 36, and that 1 is stored.
    const Case cases[] = {{"race 5", 5, 40, 5},
                          {"race 20", 20, 55, 20},
                          {"past the last race", 21, 36, 1},
                          {"first start", std::nullopt, 36, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::DeleteAll();
        PrefKeys::firsttimelaunch.Set(1);
        if (c.stored) PrefKeys::ModeSeven.Set(*c.stored);
        ToModeList();
        manager().ForwardBtnClick(MainManager::kMultiplayerMove);
        EXPECT_TRUE(manager().multiplayerPanel->enabled());
        EXPECT_FALSE(manager().modeSelectionPanel->enabled());
        // The five slots' draw (5.75 s), the hand-on's 0.2 s and the loader's 2 s.
        Seconds(kLineUpSeconds - kEarly);
        EXPECT_EQ(scene(), scene::Home) << "the race waits for the versus screen's draw";
        Seconds(kEarly + kLineUpDrift);
        EXPECT_EQ(scene(), scene::MissileAttackAndMultiplayer);
        // The rival list outlives both the scene change and the wiped preferences, so it grows
        // through the loop: 5, 10, 15, then 20 names. The pointer difference gives the row's
        // index, which needs c to be a reference into the array.
        EXPECT_EQ(DataManager::Instance->enemyBikeName.size(), 5u * static_cast<size_t>(&c - cases + 1))
            << "each draw adds its five rivals";
        EXPECT_EQ(MainManager::CurrentLevel.get(), c.level);
        EXPECT_EQ(PrefKeys::ModeSeven.Get(), c.storedAfter);
        EXPECT_EQ(MainManager::EventChanger.get(), MainManager::kLineUpRace);
        EXPECT_EQ(PrefKeys::Mode.Get(), GameModes::kMultiplayer);
    }
}

// Bike 6 is selected but marked as locked, so the launch has to fall back to bike 0 before the
// race loads.
TEST_F(ModeLaunchTest, AFeaturedLevelIsPlayedAsAnEventOnAnOwnedBike) {
    EnterHome();
    MainManager::BikeSelect = 6;
    manager()._isBikeLocked = true;
    manager().LoadFeatureLevels(27);
    EXPECT_TRUE(manager().loading->enabled());
    Frames(1);
    EXPECT_EQ(scene(), scene::Challenge);
    EXPECT_EQ(MainManager::CurrentLevel.get(), 27);
    EXPECT_EQ(MainManager::EventChanger.get(), MainManager::kFeaturedEvent);
    EXPECT_EQ(MainManager::BikeSelect.get(), 0) << "the bike the garage showed is not owned";
    const std::vector<std::string> events = EngineEvents();
    // Must be fatal, since calling back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    // The event carries the featured number, not the level: 27 is reported as 2.
    EXPECT_EQ(events.back(), "Featured_Level_/2");
}

// Unlike the Fun button in the sub-mode list, which opens the grid, this one goes straight to
// level 1 and records FirstFun.
TEST_F(ModeLaunchTest, TheFunAdButtonMarksFunAndStartsLevelOneOnAFirstRun) {
    ToSubModeList();
    manager().delModernAd();
    // Checked before any frame runs, so the image has to be hidden by the call itself.
    EXPECT_FALSE(manager().ImageOnFun->activeSelf());
    Frames(1);
    EXPECT_EQ(scene(), scene::Fun);
    EXPECT_EQ(MainManager::CurrentLevel.get(), 1);
    EXPECT_EQ(PrefKeys::FirstFun.Get(), 1);
}

TEST_F(ModeLaunchTest, TheModeListsPlayTheirClipsAndCoverThemselvesOnAChoice) {
    ToModeList();
    for (size_t i = 0; i < modeList->animationClip.size(); ++i)
        EXPECT_TRUE(modeList->animationClip[i]->IsPlaying(ModeSelectionScript::kEntryClips[i])) << i;
    // The third entry of the list: its choice clip is index 2, and it leads to the sub-mode list
    // just as the sub-modes move does.
    modeList->ModeFusionClick();
    EXPECT_TRUE(modeList->coverImage->activeSelf());
    EXPECT_TRUE(modeList->animationClip[2]->IsPlaying(ModeSelectionScript::kChoiceClips[2]));
    Seconds(0.4);
    for (size_t i = 0; i < subModeList->animationClip.size(); ++i)
        EXPECT_TRUE(subModeList->animationClip[i]->IsPlaying(SubModeSelectionScript::kEntryClips[i])) << i;
    // Going back acts at once, with no wait before the checks. The cover raised by the choice has
    // to come off here, or the mode list would return still covered.
    subModeList->BackButtonClick();
    EXPECT_FALSE(modeList->coverImage->activeSelf()) << "back takes the cover away";
    EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::Mode);
}

}  // namespace
