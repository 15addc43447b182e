// The home controller: the forward and back moves between panels, the input lock, the way back from
// the shop and from a race, the interstitial every second return, the victory chest, the quit
// buttons, the rewards that end on the home screen and the events the moves send.
#include "home/MainManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "HomeControllerFixture.h"
#include "ads/RewardDispatch.h"
#include "home/MainMenuPanel.h"
#include "race/GameplayManager.h"
#include "services/Device.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "storage/DataFolder.h"
#include "storage/PlayerPrefs.h"

using Selection = MainManager::Selection;

namespace {

/// Long enough for every delayed move (the garage bike leaves in 1.3 s).
constexpr double kSettle = 1.5;

// The helpers below turn a walk through the panels into single calls. Move numbers are read
// against the panel that is current at the press, so a path has to make its moves in order.
class MainManagerTest : public home_testing::HomeControllerFixture {
public:
    // The home scene is not entered here, so each test can still change preferences and static
    // state that start-up reads.
    void SetUp() override {
        HomeControllerFixture::SetUp();
        // Past the first run: the grid modes open their grids instead of starting level 1.
        PrefKeys::firsttimelaunch.Set(1);
    }

    // The wait outlasts the slowest move, so afterwards both the state and the canvases are final.
    // Tests that need to look at a move in progress press ForwardBtnClick directly instead.
    void Forward(int move) {
        manager().ForwardBtnClick(move);
        Seconds(kSettle);
    }
    // One frame is enough because the back moves checked here finish without the delay that the
    // garage bike adds to a forward move.
    void Back() {
        manager().backButtonClick();
        Frames(1);
    }
    // The mode list lies behind the garage, so two moves are needed and the depth ends at 2. The
    // second one passes only while the selected bike is unlocked.
    void ToModeList() {
        Forward(MainManager::kGarageMove);
        Forward(MainManager::kGaragePlay);
    }
    void ToSubModeList() {
        ToModeList();
        Forward(MainManager::kSubModesMove);
    }
    // Canvases are found by name because the tables are written before the home scene is loaded
    // again, when pointers to its canvases would be of no use. The result is empty if no object
    // has the name.
    static engine::Ref<engine::Canvas> CanvasNamed(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        return object ? object->GetComponent<engine::Canvas>() : nullptr;
    }
};

/// One path through the panels from the main menu, and where it must end.
struct PathCase {
    const char* name;
    // The path receives the fixture as an argument, so the lambdas in the table need no capture.
    std::function<void(MainManagerTest&)> path;
    Selection state;
    // Depth counts the steps away from the main menu, which is 0. The controller keeps it apart
    // from the selection, so both are checked.
    int depth;
    // The lists name the canvases that matter to a row and need not be complete; a canvas in
    // neither list is not checked.
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
};

}  // namespace

// Forward and back moves share one table, so a back row first repeats the forward path that its
// panel needs.
TEST_F(MainManagerTest, EveryMoveEndsOnItsPanelAtItsDepth) {
    using T = MainManagerTest;
    // Some moves add a step without leaving the main menu panel: power-ups, the play-time reward
    // and coming soon all end at depth 1 with the menu still shown, and coming soon does not even
    // change the selection.
    const std::vector<PathCase> cases = {
        {"garage",
         [](T& t) { t.Forward(MainManager::kGarageMove); },
         Selection::Garage,
         1,
         {"garagePanel", "garagePanelRaycast"},
         {"mainMenuPanel", "mainMenuPanelRaycast"}},
        {"settings",
         [](T& t) { t.Forward(MainManager::kSettingsMove); },
         Selection::Setting,
         1,
         {"settingPanel"},
         {"mainMenuPanel", "mainMenuPanelRaycast"}},
        {"profile",
         [](T& t) { t.Forward(MainManager::kProfileMove); },
         Selection::Profile,
         1,
         {"profilePanel"},
         {"mainMenuPanel", "mainMenuPanelRaycast"}},
        {"events",
         [](T& t) { t.Forward(MainManager::kEventsMove); },
         Selection::Events,
         1,
         {"eventPanel"},
         {"mainMenuPanel", "mainMenuPanelRaycast"}},
        {"gem shop from the main menu",
         [](T& t) { t.Forward(MainManager::kGemShopMove); },
         Selection::Shop,
         1,
         {"shopPanel"},
         {"mainMenuPanel"}},
        {"power-ups",
         [](T& t) { t.Forward(MainManager::kPowerUpMove); },
         Selection::PowerUp,
         1,
         {"mainMenuPanel"},
         {}},
        {"play-time reward",
         [](T& t) { t.Forward(MainManager::kPlaytimeRewardMove); },
         Selection::PlaytimeReward,
         1,
         {"mainMenuPanel"},
         {}},
        {"coming soon",
         [](T& t) { t.Forward(MainManager::kComingSoonMove); },
         Selection::MainMenu,
         1,
         {"mainMenuPanel"},
         {}},
        {"coin shop from the garage",
         [](T& t) {
             t.Forward(MainManager::kGarageMove);
             t.Forward(MainManager::kGarageCoinShop);
         },
         Selection::Shop,
         2,
         {"shopPanel"},
         {"garagePanel", "garagePanelRaycast"}},
        {"gem shop over the garage",
         [](T& t) {
             // The gem shop leaves the garage panel shown beneath it, unlike the coin shop in the
             // row before, which hides it. Both end with the same selection and depth.
             t.Forward(MainManager::kGarageMove);
             t.Forward(MainManager::kGarageGemShop);
         },
         Selection::Shop,
         2,
         {"shopPanel", "garagePanel"},
         {"mainMenuPanel"}},
        {"mode list",
         [](T& t) { t.ToModeList(); },
         Selection::Mode,
         2,
         {"modeSelectionPanel"},
         {"garagePanel", "garagePanelRaycast"}},
        {"sub-mode list",
         [](T& t) { t.ToSubModeList(); },
         Selection::SubMode,
         3,
         {"subModeSelectionPanel", "subModeRaycast"},
         {"modeSelectionPanel"}},
        {"challenge grid",
         [](T& t) {
             // The challenge grid opens straight from the mode list, at depth 3. The other grids
             // come after the sub-mode list and so lie at depth 4.
             t.ToModeList();
             t.Forward(MainManager::kChallengeMove);
         },
         Selection::Levels,
         3,
         {"levelSelection", "levelSelectionRaycast"},
         {"modeSelectionPanel"}},
        {"campaign grid",
         [](T& t) {
             t.ToSubModeList();
             t.Forward(MainManager::kCampaignMove);
         },
         Selection::Levels,
         4,
         {"levelSelection", "levelSelectionRaycast"},
         {"subModeSelectionPanel", "subModeRaycast"}},
        {"missile attack grid",
         [](T& t) {
             t.ToSubModeList();
             t.Forward(MainManager::kMissileAttackMove);
         },
         Selection::Levels,
         4,
         {"levelSelection"},
         {"subModeSelectionPanel"}},
        {"fun grid",
         [](T& t) {
             t.ToSubModeList();
             t.Forward(MainManager::kFunMove);
         },
         Selection::Levels,
         4,
         {"levelSelection"},
         {"subModeSelectionPanel"}},
        {"featured event levels",
         [](T& t) {
             t.Forward(MainManager::kEventsMove);
             t.Forward(MainManager::kFeaturedEventsMove);
         },
         Selection::EventLevels,
         2,
         {"levelSelectionPanelEvents"},
         {"eventPanel"}},
        // Back moves.
        {"back from the garage",
         [](T& t) {
             t.Forward(MainManager::kGarageMove);
             t.Back();
         },
         Selection::MainMenu,
         0,
         {"mainMenuPanel", "mainMenuPanelRaycast"},
         {"garagePanel", "garagePanelRaycast"}},
        {"back from the mode list",
         [](T& t) {
             t.ToModeList();
             t.Back();
         },
         Selection::Garage,
         1,
         {"garagePanel", "garagePanelRaycast"},
         {"modeSelectionPanel"}},
        {"back from the sub-mode list",
         [](T& t) {
             t.ToSubModeList();
             t.Back();
         },
         Selection::Mode,
         2,
         {"modeSelectionPanel"},
         {"subModeSelectionPanel", "subModeRaycast"}},
        {"back from a sub-mode grid",
         [](T& t) {
             // Grids share the Levels selection, so going back must depend on how the grid was
             // reached: this one returns to the sub-mode list, while the challenge grid returns to
             // the mode list.
             t.ToSubModeList();
             t.Forward(MainManager::kFunMove);
             t.Back();
         },
         Selection::SubMode,
         3,
         {"subModeSelectionPanel", "subModeRaycast"},
         {"levelSelection", "levelSelectionRaycast"}},
        {"back from the challenge grid",
         [](T& t) {
             t.ToModeList();
             t.Forward(MainManager::kChallengeMove);
             t.Back();
         },
         Selection::Mode,
         2,
         {"modeSelectionPanel"},
         {"levelSelection", "levelSelectionRaycast"}},
        {"back from the event levels",
         [](T& t) {
             t.Forward(MainManager::kEventsMove);
             t.Forward(MainManager::kFeaturedEventsMove);
             t.Back();
         },
         Selection::Events,
         1,
         {"eventPanel"},
         {"levelSelectionPanelEvents"}},
        {"back from the events list",
         [](T& t) {
             t.Forward(MainManager::kEventsMove);
             t.Back();
         },
         Selection::MainMenu,
         0,
         {"mainMenuPanel", "mainMenuPanelRaycast"},
         {"eventPanel"}},
        {"back from the settings",
         [](T& t) {
             t.Forward(MainManager::kSettingsMove);
             t.Back();
         },
         Selection::MainMenu,
         0,
         {"mainMenuPanel"},
         {"settingPanel"}},
        {"back from the profile",
         [](T& t) {
             t.Forward(MainManager::kProfileMove);
             t.Back();
         },
         Selection::MainMenu,
         0,
         {"mainMenuPanel"},
         {"profilePanel"}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both statics still hold the end of the previous row. They are reset before EnterHome,
        // because start-up opens the panel that the selection names.
        MainManager::CurrentSelect = Selection::MainMenu;
        MainManager::LevelOfTraversing = 0;
        EnterHome();
        c.path(*this);
        EXPECT_EQ(MainManager::CurrentSelect.get(), c.state);
        EXPECT_EQ(MainManager::LevelOfTraversing.get(), c.depth);
        // A lock still held here would mean that the move had not finished, and it would block the
        // next press.
        EXPECT_FALSE(manager()._stopClick) << "the move is complete";
        for (const char* name : c.shown) EXPECT_TRUE(Shown(CanvasNamed(name))) << name << " shows";
        for (const char* name : c.hidden) EXPECT_FALSE(Shown(CanvasNamed(name))) << name << " is hidden";
        EXPECT_EQ(scene(), scene::Home) << "no move of this table leaves the home scene";
    }
}

// The shop can be opened from several panels, so the controller has to remember the origin. Each
// row opens it one step deeper than its panel and expects Back to undo exactly that step.
TEST_F(MainManagerTest, BackFromTheShopReturnsToThePanelItWasOpenedFrom) {
    struct Case {
        const char* from;
        std::function<void(MainManagerTest&)> path;
        int shopMove;
        int depthInShop;
        Selection back;
        int depthBack;
        // The same check is used twice: it must be false while the shop is open and true after
        // Back. Where a panel has a raycast canvas, both have to be on to count as shown.
        std::function<bool(MainManager&)> panelShown;
    };
    const Case cases[] = {
        {"main menu", [](MainManagerTest&) {}, MainManager::kCoinShopMove, 1, Selection::MainMenu, 0,
         [](MainManager& m) { return m.mainMenuPanel->enabled() && m.mainMenuPanelRaycast->enabled(); }},
        {"garage", [](MainManagerTest& t) { t.Forward(MainManager::kGarageMove); },
         MainManager::kGarageCoinShop, 2, Selection::Garage, 1,
         [](MainManager& m) { return m.garagePanel->enabled() && m.garagePanelRaycast->enabled(); }},
        {"mode list", [](MainManagerTest& t) { t.ToModeList(); }, MainManager::kModeCoinShop, 3,
         Selection::Mode, 2, [](MainManager& m) { return m.modeSelectionPanel->enabled(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Depth is not reset here, although the garage row ends at 1. Start-up sets it to fit the
        // reopened panel, so the mode list row still counts from 0 and reaches 3 in the shop.
        MainManager::CurrentSelect = Selection::MainMenu;
        EnterHome();
        c.path(*this);
        Forward(c.shopMove);
        ASSERT_EQ(MainManager::CurrentSelect.get(), Selection::Shop);
        EXPECT_EQ(MainManager::LevelOfTraversing.get(), c.depthInShop);
        EXPECT_FALSE(c.panelShown(manager())) << "the shop covers the panel it came from";
        Back();
        EXPECT_EQ(MainManager::CurrentSelect.get(), c.back);
        EXPECT_EQ(MainManager::LevelOfTraversing.get(), c.depthBack);
        EXPECT_TRUE(c.panelShown(manager()));
        EXPECT_FALSE(manager().shopPanel->enabled());
    }
}

TEST_F(MainManagerTest, TwoPressesInOneFrameMakeOneMove) {
    EnterHome();
    Forward(MainManager::kGarageMove);
    // The second press would take the sub-modes move of the mode list were it not held off.
    manager().ForwardBtnClick(MainManager::kGaragePlay);
    // The lock taken by the first press has to stop both this press and the back press below it.
    // Without it, one frame could carry the player two panels on, or straight back.
    manager().ForwardBtnClick(MainManager::kSubModesMove);
    manager().backButtonClick();
    // The selection changes at the press, while the panels switch later when the bike has left.
    // That gap is the reason for the lock.
    EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::Mode);
    EXPECT_TRUE(manager()._stopClick) << "held until the bike has left";
    Seconds(kSettle);
    EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::Mode);
    EXPECT_EQ(MainManager::LevelOfTraversing.get(), 2);
    EXPECT_TRUE(manager().modeSelectionPanel->enabled());
    EXPECT_FALSE(manager().subModeSelectionPanel->enabled());

    // The same through the mode list's own buttons: only the first choice plays.
    modeList->ModeFusionClick();
    // The challenge choice comes while the first choice is still playing. It must not open the
    // grid, so the grid is checked as well as the final selection.
    modeList->ChallengeButtonClick();
    Seconds(kSettle);
    EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::SubMode);
    EXPECT_FALSE(manager().levelSelection->enabled());
}

TEST_F(MainManagerTest, AMoveThePanelDoesNotHaveLeavesTheButtonsInert) {
    EnterHome();
    manager().ForwardBtnClick(1);  // no main-menu move 1
    EXPECT_TRUE(manager()._stopClick);
    // The unknown move keeps the lock it took, so this otherwise valid press is ignored and the
    // selection stays on the main menu.
    Forward(MainManager::kGarageMove);
    EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::MainMenu);
}

TEST_F(MainManagerTest, GaragePlayOnALockedBikeAsksForTheUnlockVideoInstead) {
    // Build creates the ads objects that admob refers to. Tests that look at ads call it before
    // they enter the home scene.
    Build();
    EnterHome();
    Forward(MainManager::kGarageMove);
    manager()._isBikeLocked = true;
    // The button is pressed without a wait, because the count-down to the video has to be seen
    // right after the press.
    manager().ForwardBtnClick(MainManager::kGaragePlay);
    EXPECT_EQ(MainManager::RewardNo.get(), MainManager::kUnlockBikeReward);
    EXPECT_TRUE(admob->IsCountingDown()) << "the rewarded video is on its way";
    // The lock is free since no panel move began. After the wait the garage is still open, so no
    // delayed move was left behind either.
    EXPECT_FALSE(manager()._stopClick);
    Seconds(kSettle);
    EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::Garage);
    EXPECT_TRUE(manager().garagePanel->enabled());
}

TEST_F(MainManagerTest, ReturningFromARaceReopensThePanelItNames) {
    struct Case {
        const char* race;
        Selection leftWith;  // as the race's buttons leave it
        // The reopened panel can differ from the one the race names: leaving with the event levels
        // reopens the events list, one step above them.
        Selection reopened;
        int depth;
        std::function<bool(MainManagerTest&)> panelShown;
    };
    const Case cases[] = {
        {"campaign level", Selection::SubMode, Selection::SubMode, 3,
         [](MainManagerTest& t) {
             // The list must also play its entry clip as it does when opened by a press; an
             // enabled canvas alone would not show that the buttons came in.
             return t.manager().subModeSelectionPanel->enabled() && t.manager().subModeRaycast->enabled() &&
                    t.subModeList->animationClip[0]->IsPlaying(SubModeSelectionScript::kEntryClips[0]);
         }},
        {"challenge level", Selection::Mode, Selection::Mode, 2,
         [](MainManagerTest& t) {
             return t.manager().modeSelectionPanel->enabled() &&
                    t.modeList->animationClip[1]->IsPlaying(ModeSelectionScript::kEntryClips[1]);
         }},
        {"featured event", Selection::EventLevels, Selection::Events, 1,
         [](MainManagerTest& t) { return t.manager().eventPanel->enabled(); }},
        {"home button", Selection::MainMenu, Selection::MainMenu, 0,
         [](MainManagerTest& t) { return t.manager().mainMenuPanel->enabled(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        // A race scene is loaded first so that the home scene is really left, and the static
        // selection carries the choice back.
        runtime().LoadSceneImmediately(scene::Campaign);
        MainManager::CurrentSelect = c.leftWith;
        // No row expects a depth of 4, so a depth simply left as it was would fail each of them.
        MainManager::LevelOfTraversing = 4;
        EnterHome();
        EXPECT_EQ(MainManager::CurrentSelect.get(), c.reopened);
        EXPECT_EQ(MainManager::LevelOfTraversing.get(), c.depth);
        EXPECT_TRUE(c.panelShown(*this));
        // The menu must be shown in the home-button row and hidden in the others, so no reopened
        // panel lies on top of it.
        EXPECT_EQ(manager().mainMenuPanel->enabled(), c.reopened == Selection::MainMenu);
    }
}

TEST_F(MainManagerTest, EverySecondReturnToTheMainMenuShowsAnInterstitial) {
    Build();
    EnterHome();
    std::vector<bool> shown;
    for (int visit = 1; visit <= 4; ++visit) {
        Forward(MainManager::kSettingsMove);
        Back();
        // The count-down is read straight after the back move. Waiting first would let it run out
        // and hide the result.
        shown.push_back(admob->IsCountingDown());
        // An ad still running from this visit would be counted as the next visit's, so it is given
        // time to finish.
        Seconds(6.5);  // count-down, then the ad ends by itself
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
}

TEST_F(MainManagerTest, VictoryChestNeedsTenWinsAndKeepsTheRest) {
    // The wins are saved before the scene opens because start-up fills the text and the slider
    // from them.
    PrefKeys::VictoryChest.Set(9);
    EnterHome();
    EXPECT_EQ(manager().victoryChestText->text, "9/10");
    EXPECT_FLOAT_EQ(manager().victoryChestSlider->value(), 9.0f);
    manager().CheckVictoryChest();
    EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::PopUp);
    EXPECT_EQ(PopUpHandler::_index.get(), PopUpHandler::PopUpIndex::AcknowledgementPanel);
    EXPECT_EQ(popUps->acknowledgementText->text, MainManager::kVictoryChestNeedsWins);
    // A refused claim takes nothing: nine wins stay nine, and the player gets a pop-up instead.
    EXPECT_EQ(PrefKeys::VictoryChest.Get(), 9);
    EXPECT_EQ(manager().victoryChestText->text, "9/10");
    EXPECT_FALSE(manager()._stopClick);

    popUps->ClosePanel();
    PrefKeys::VictoryChest.Set(23);
    // The refused claim left the selection on the pop-up, so it is set back before the home scene
    // is loaded again.
    MainManager::CurrentSelect = Selection::MainMenu;
    EnterHome();
    manager().CheckVictoryChest();
    // One claim takes the price of one chest: 23 - 10 = 13. The remaining 13 would pay for
    // another, but that needs a second claim.
    EXPECT_EQ(PrefKeys::VictoryChest.Get(), 13);
    EXPECT_EQ(MainManager::_victoryCount.get(), 13);
    // The text shows the real number of wins and is not capped at the ten that a chest costs.
    EXPECT_EQ(manager().victoryChestText->text, "13/10");
    EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::MainMenu);
    EXPECT_EQ(PopUpHandler::_index.get(), PopUpHandler::PopUpIndex::None);
    EXPECT_FALSE(manager()._stopClick) << "the chest claim releases the lock";

    // This is the boundary case: exactly ten wins open the chest and leave 10 - 10 = 0.
    PrefKeys::VictoryChest.Set(10);
    EnterHome();
    manager().CheckVictoryChest();
    EXPECT_EQ(PrefKeys::VictoryChest.Get(), 0) << "ten wins are enough";
    EXPECT_FLOAT_EQ(manager().victoryChestSlider->value(), 0.0f);
}

TEST_F(MainManagerTest, StartUpShowsTheSavedNameFaceAndBalance) {
    struct Case {
        const char* what;
        // An empty optional leaves the preference unset, which is different from saving an empty
        // name, and gives the guest name.
        std::optional<std::string> name;
        int picture;
        const char* shownName;
        const char* face;
    };
    const Case cases[] = {
        {"fresh install", std::nullopt, 0, "GUEST", "face_0"},
        {"named, face 3", "Ana Lu", 3, "Ana Lu", "face_3"},
        {"face index from elsewhere", "Bo", 42, "Bo", "face_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::DeleteAll();
        // Clearing the preferences also removes the mark that SetUp made, so it is set again to
        // stay past the first run.
        PrefKeys::firsttimelaunch.Set(1);
        if (c.name) PrefKeys::NameText.Set(*c.name);
        PrefKeys::Picture.Set(c.picture);
        DataManager::Instance->localCurrency = {1234, 56};
        // The lives are emptied first so that the refill at start-up can be seen.
        GameplayManager::LivesLeft = 0;
        EnterHome();
        EXPECT_EQ(manager().nameText->text, c.shownName);
        EXPECT_EQ(manager().profileFaceImage->sprite.name, c.face);
        // The face's name is also handed to the data manager, which outlives the home scene.
        EXPECT_EQ(DataManager::Instance->playerFaceImage, c.face);
        // The loop holds the addresses of the controller's references, hence the double step from
        // pointer to reference to text.
        for (auto* text : {&manager().coinMainMenu, &manager().coinsGarage, &manager().coinsModes})
            EXPECT_EQ((*text)->text, "1234");
        for (auto* text : {&manager().gemsMainMenu, &manager().gemsGarage, &manager().gemsModes})
            EXPECT_EQ((*text)->text, "56");
        EXPECT_EQ(GameplayManager::LivesLeft.get(), GameplayManager::kFreshLives);
        EXPECT_TRUE(manager().smallBanner->activeSelf());
        EXPECT_FALSE(manager().mediumBanner->activeSelf());
    }
}

TEST_F(MainManagerTest, FirstRunPointerAndFunMarker) {
    // This undoes the mark made in SetUp, and it must come before EnterHome because start-up
    // decides whether the pointer shows.
    PrefKeys::firsttimelaunch.Set(0);
    EnterHome();
    EXPECT_TRUE(manager().tutorial->activeSelf()) << "first run: the pointer shows";
    EXPECT_TRUE(manager().ImageOnFun->activeSelf());
    Forward(MainManager::kProfileMove);
    EXPECT_FALSE(manager().tutorial->activeSelf()) << "a visit elsewhere takes it away";

    PrefKeys::firsttimelaunch.Set(1);
    PrefKeys::FirstFun.Set(1);
    // The profile visit changed the selection. Without this reset, start-up would not begin from
    // the main menu.
    MainManager::CurrentSelect = Selection::MainMenu;
    EnterHome();
    EXPECT_FALSE(manager().tutorial->activeSelf());
    EXPECT_FALSE(manager().ImageOnFun->activeSelf());
}

TEST_F(MainManagerTest, TheMainMenuBikeStartsMovingHalfASecondIn) {
    EnterHome();
    auto* animation = manager().bikeAnimated->GetComponent<engine::Animation>();
    // One frame has passed by now, so the animation is not enabled as part of start-up itself but
    // by a later step.
    EXPECT_FALSE(animation->enabled());
    Seconds(0.6);
    EXPECT_TRUE(animation->enabled());
    EXPECT_TRUE(Playing(MenuSounds::push)) << "on the main menu the bike revs";
}

TEST_F(MainManagerTest, TrunCanvasSwitchesTheCanvasAndItsFirstChildren) {
    // Children switched for a canvas object with 0–4 children: 1 → child 0; 2 → 0, 1; more → 0, 1, 2.
    const std::vector<std::vector<bool>> expected = {
        {}, {true}, {true, true}, {true, true, true}, {true, true, true, false}};
    // The row index is also the number of children, so row 0 covers a canvas object with none,
    // where no child may be asked for.
    for (size_t count = 0; count < expected.size(); ++count) {
        SCOPED_TRACE(count);
        auto& object = engine::GameObject::Create("Panel");
        auto& canvas = object.AddComponent<engine::Canvas>();
        canvas.SetEnabled(false);
        for (size_t i = 0; i < count; ++i)
            engine::GameObject::Create("Child", &object.transform()).SetActive(false);
        // Everything starts switched off, so what is on afterwards was switched by this call. The
        // fourth child of the last row has to stay off.
        MainManager::TrunCanvasOn(object);
        EXPECT_TRUE(canvas.enabled());
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(object.transform().GetChild(static_cast<int>(i)).gameObject().activeSelf(),
                      expected[count][i])
                << "child " << i;
        // Switching off has to reach the same children that were switched on, or part of a closed
        // panel would stay active.
        MainManager::TrunCanvasOff(object);
        EXPECT_FALSE(canvas.enabled());
        for (size_t i = 0; i < count; ++i)
            EXPECT_FALSE(object.transform().GetChild(static_cast<int>(i)).gameObject().activeSelf());
    }
}

TEST_F(MainManagerTest, QuitAndRateButtons) {
    EnterHome();
    // The device service records quit requests, toasts and opened addresses, so the buttons can be
    // pressed without ending the test program.
    engine::Device& device = engine::Services::Get<engine::Device>();

    manager().QuitGame();
    EXPECT_EQ(PopUpHandler::_index.get(), PopUpHandler::PopUpIndex::QuitPanel);
    EXPECT_TRUE(manager().mediumBanner->activeSelf());
    EXPECT_FALSE(manager().smallBanner->activeSelf());
    // Declining just plays the sound here. The banners are swapped back by CloseQuitPanelActions,
    // so both calls are needed to leave the pop-up.
    manager().EventClicks("quitno");
    EXPECT_TRUE(Playing(MenuSounds::Pannel));
    manager().CloseQuitPanelActions();
    EXPECT_FALSE(manager().mediumBanner->activeSelf());
    EXPECT_TRUE(manager().smallBanner->activeSelf());
    EXPECT_FALSE(device.quitRequested);

    device.reachability = engine::Device::Reachability::NotReachable;
    manager().EventClicks("rate");
    EXPECT_TRUE(device.openedUrls.empty()) << "offline: no link";
    device.reachability = engine::Device::Reachability::ViaLocalArea;
    manager().EventClicks("rate");
    // This has to be an assertion that stops the test, because the next line reads the first
    // entry.
    ASSERT_EQ(device.openedUrls.size(), 1u);
    EXPECT_TRUE(device.openedUrls[0].starts_with("https://"));

    // Quitting comes last, after the earlier check that opening and closing the pop-up had not
    // asked for it.
    manager().EventClicks("quityes");
    EXPECT_TRUE(device.quitRequested);
}

TEST_F(MainManagerTest, ComingSoonIsAToast) {
    EnterHome();
    Forward(MainManager::kComingSoonMove);
    EXPECT_EQ(engine::Services::Get<engine::Device>().lastToast, MainManager::kComingSoonToast);
}

TEST_F(MainManagerTest, TheCoinVideosPayTwoThousandFiveHundredCoinsAndSayIt) {
    // Both reward numbers pay the same coins. They differ in what is left afterwards: the first is
    // cleared at payment, the second stays set until its pop-up closes.
    const int rewards[] = {MainManager::kCoinsReward, RewardDispatch::kKeptUntilPopUpCloses};
    for (int reward : rewards) {
        SCOPED_TRACE(reward);
        MainManager::CurrentSelect = Selection::MainMenu;
        DataManager::Instance->localCurrency = {100, 0};
        // The first round leaves this static set, so it is cleared here. Otherwise the check in
        // the second round would pass without any work being done.
        MainManager::isShowMediumBanner = false;
        EnterHome();
        MainManager::RewardNo = reward;
        EXPECT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Paid);
        // The reward is added to the balance and does not replace it: 100 + 2500 = 2600.
        EXPECT_EQ(DataManager::Instance->localCurrency.coins, 2600);
        EXPECT_EQ(manager().coinMainMenu->text, "2600");
        EXPECT_EQ(manager().coinsModes->text, "2600");
        EXPECT_EQ(popUps->acknowledgementText->text, MainManager::kRewardedCoinsText);
        EXPECT_EQ(PopUpHandler::_index.get(), PopUpHandler::PopUpIndex::AcknowledgementPanel);
        EXPECT_TRUE(MainManager::isShowMediumBanner.get());
        // The settings' video stays pending until its pop-up closes; the other one is done.
        EXPECT_EQ(MainManager::RewardNo.get(), reward == RewardDispatch::kKeptUntilPopUpCloses ? reward : 0);
        // The file is read back directly, since the balance in memory would not show whether it
        // had been saved. The search for the number leaves the file's layout open.
        std::ifstream saved(engine::Services::Get<engine::DataFolder>().Combine(DataManager::kCurrencyFile));
        std::stringstream text;
        text << saved.rdbuf();
        EXPECT_NE(text.str().find("2600"), std::string::npos) << "saved at once: " << text.str();
        popUps->ClosePanel();
    }
}

TEST_F(MainManagerTest, ACoinVideoFinishedAwayFromHomeIsKeptForLater) {
    EnterHome();
    // The home scene is left before the reward is dispatched, so there is no home controller to
    // pay it out.
    runtime().LoadSceneImmediately(scene::Campaign);
    DataManager::Instance->localCurrency = {100, 0};
    MainManager::RewardNo = MainManager::kCoinsReward;
    EXPECT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Failed);
    EXPECT_EQ(DataManager::Instance->localCurrency.coins, 100);
    // The reward number stays set after the failed attempt, so a later dispatch can still pay it.
    // Clearing it here would lose the player's coins.
    EXPECT_EQ(MainManager::RewardNo.get(), MainManager::kCoinsReward);
}

TEST_F(MainManagerTest, BalancesAddWithoutWrapping) {
    EnterHome();
    // The coins start 10 below the largest value and the gems right at it, so a plain addition
    // would overflow, which C++ leaves undefined for signed integers. The sums have to stop at the
    // limit.
    DataManager::Instance->localCurrency = {std::numeric_limits<int32_t>::max() - 10,
                                            std::numeric_limits<int32_t>::max()};
    manager().GiveFromShopCoin1();
    manager().GiveGemsRewarded();
    EXPECT_EQ(DataManager::Instance->localCurrency.coins, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(DataManager::Instance->localCurrency.gems, std::numeric_limits<int32_t>::max());
}

TEST_F(MainManagerTest, TheMovesSendTheirEvents) {
    EnterHome();
    Forward(MainManager::kCardGameMove);
    // The card game move opens a pop-up, which is closed before the next move so that the walk
    // goes on from the main menu.
    popUps->ClosePanel();
    Forward(MainManager::kEventsMove);
    Back();
    Forward(MainManager::kCoinShopMove);
    Back();
    ToSubModeList();
    Forward(MainManager::kFunMove);
    // The order is that of the moves. Going back sends nothing: the walk returns to the main menu
    // twice, yet its event is listed once, from start-up. The exact comparison also fails on an
    // extra event.
    const std::vector<std::string> expected = {
        "Main_Menu_Open", "RTF_PopUp_Open",      "Event_Panel_Open",           "Shop_Open",
        "Garage_Open",    "Mode_Selection_Open", "Gameplay_Mode_Open_/Fusion", "Gameplay_Mode_Open_/Fun"};
    EXPECT_EQ(EngineEvents(), expected);
}

TEST_F(MainManagerTest, ClosingAnAcknowledgementOverTheSettingsBringsTheMediumBannerBackOnce) {
    struct Case {
        const char* what;
        bool requested;
        bool settingsShown;
        bool mediumFrame;
        // A request is used up only when the settings are open to show the banner. Paid elsewhere,
        // it stays pending; with no request, open settings alone do not bring the banner back.
        bool requestLeft;
    };
    const Case cases[] = {
        {"coins paid over the settings", true, true, true, false},
        {"coins paid elsewhere", true, false, false, true},
        {"nothing asked", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnterHome();
        // The request and the panel are set directly after the scene has opened, which gives each
        // row its state without playing a video or making a move.
        MainManager::isShowMediumBanner = c.requested;
        manager().settingPanel->SetEnabled(c.settingsShown);
        manager().ShowMediumBannerFromCloseAckPanel();
        EXPECT_EQ(manager().mediumBanner->activeSelf(), c.mediumFrame);
        // The frames exclude each other, so the small one must be active in exactly those rows
        // where the medium one is not.
        EXPECT_EQ(manager().smallBanner->activeSelf(), !c.mediumFrame);
        EXPECT_EQ(MainManager::isShowMediumBanner.get(), c.requestLeft);
    }
}

TEST_F(MainManagerTest, TheSettingsAndTheQuitPopUpShowTheMediumBannerInPlaceOfTheSmallOne) {
    Build();
    EnterHome();
    // A small banner has to be showing first, otherwise there would be nothing for the settings to
    // replace. The half second gives it time to appear.
    ads->ShowBanner(MainManager::kHomeBannerPosition);
    Seconds(0.5);
    ASSERT_TRUE(admob->bannerShowStatus);
    Forward(MainManager::kSettingsMove);
    // Two things are checked separately: the status flags belong to the ads themselves, while the
    // banner objects are the frames in the home scene. They have to change together.
    EXPECT_TRUE(admob->medBannerShowStatus);
    EXPECT_FALSE(admob->bannerShowStatus);
    EXPECT_TRUE(manager().mediumBanner->activeSelf());
    EXPECT_FALSE(manager().smallBanner->activeSelf());
    Back();
    // After Back the ads need a moment to change over, longer than the single frame that Back
    // runs.
    Seconds(0.5);
    EXPECT_FALSE(admob->medBannerShowStatus);
    EXPECT_TRUE(admob->bannerShowStatus);
    EXPECT_FALSE(manager().mediumBanner->activeSelf());
    EXPECT_TRUE(manager().smallBanner->activeSelf());

    // The quit pop-up makes the same exchange without a panel move, so it has to work from the
    // state that closing the settings restored.
    manager().QuitGame();
    Seconds(0.5);
    EXPECT_TRUE(admob->medBannerShowStatus);
    EXPECT_FALSE(admob->bannerShowStatus);
}
