// The home's mode screens in the built home scene: every reference the home controller and the list
// components are given, the way from the garage through the mode lists to the level grid by taps
// where the player taps, the locks and covers that keep levels out of reach, and the keys.
#include <gtest/gtest.h>

#include <string>

#include "HomeSceneFixture.h"
#include "animation/Animation.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "home/BikeSelection.h"
#include "home/EventsWork.h"
#include "home/LevelSelection.h"
#include "home/MainManager.h"
#include "home/ModeSelectionScript.h"
#include "home/MultiplayerSeletionScreen.h"
#include "home/SceneLoader.h"
#include "home/SubModeSelectionScript.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "support/game/ScreenLayout.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusNavigator.h"
#include "ui/FocusScope.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

using engine::GameObject;

// Long enough for every entry clip of a list to end, and for the clip of a choice to hand over.
constexpr double kEntrySeconds = 0.6;
// The extra 0.1 s puts the wait past the moment of the hand-over, so a check never falls on the
// very frame the screens change.
constexpr double kChoiceSeconds = MainManager::kModeClipDelay + 0.1;

// The walking helpers build on each other: ToCampaignGrid starts with ToSubModeList, which starts
// with ToModeList. Launch must have run before any of them, and each leaves the home on the screen
// it is named for, with its entry clips ended, so a test can tap there at once.
class ModeScreensTest : public content_test::HomeSceneFixture {
protected:
    /// `launch` from the main menu: its versus screen, `settled` s later (the draw over, the race scene not
    /// yet let in), covers the home, takes the keys without a back, keeps its layout clear, and lets the
    /// `race` scene in a few seconds later.
    void ExpectVersusHoldsTheRace(void (MainManager::*launch)(), double settled, scene::SceneIndex race) {
        (MainManager::instance.ptr()->*launch)();
        // This wait has to end before the race loads, or the check for the Home scene below fails.
        // Too short a wait would look at the layout while the draw is still moving.
        Seconds(settled);
        ASSERT_EQ(engine::Runtime::Current().activeSceneIndex(), scene::Home);
        MainManager& manager = *MainManager::instance.ptr();
        ASSERT_TRUE(manager.multiplayerPanel->enabled());
        EXPECT_TRUE(testing_support::ClearLayout());
        EXPECT_FALSE(testing_support::MediumRectangleShows());
        const engine::FocusScope* menu = engine::FocusNavigator::TopMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(&menu->gameObject(), &manager.multiplayerPanel->gameObject())
            << "the versus screen takes the keys, and Esc does not leave it";
        EXPECT_FALSE(menu->backButton);
        // The total from the launch is `settled` plus these 3 s: with 2.6 the race must be active
        // after 5.6 s, with 6.8 after 9.8 s. The manager is not touched again after this wait,
        // because the home scene has been left by then.
        Seconds(3.0);
        EXPECT_EQ(engine::Runtime::Current().activeSceneIndex(), race);
    }
    // An unset reference counts as not shown instead of being dereferenced. Only the canvas's own
    // enabled flag is asked.
    static bool Shows(const engine::Ref<engine::Canvas>& canvas) { return canvas && canvas->enabled(); }
    static GameObject& Child(const engine::Ref<GameObject>& parent, int index) {
        return parent->transform().GetChild(index).gameObject();
    }
    // The object must carry a Button itself: the result of the lookup is dereferenced without a
    // check.
    static engine::Button& ButtonOf(const GameObject& object) {
        return *object.GetComponent<engine::Button>();
    }
    // A card is reached through its clip: the number of a move is also its index in animationClip,
    // and the Animation sits on the same object as the Button. Reordering that array in the scene
    // would make the tests tap another card.
    static engine::Button& ModeCard(int move) {
        return ButtonOf(
            ModeSelectionScript::Instance->animationClip[static_cast<std::size_t>(move)]->gameObject());
    }
    // The same pairing of move and clip index holds for the second list, but its moves are
    // numbered on their own, so a move of one list must not be passed to the other list's helper.
    static engine::Button& SubModeCard(int move) {
        return ButtonOf(
            SubModeSelectionScript::Instance->animationClip[static_cast<std::size_t>(move)]->gameObject());
    }
    // Takes 0 to kSlots - 1. The array has one entry more, at kSlots, which is not a level slot.
    static engine::Button& SlotButton(int slot) {
        return ButtonOf(*LevelSelection::instance->levels[static_cast<std::size_t>(slot)]);
    }

    /// From the main menu into the garage and on with its PLAY to the mode list.
    void ToModeList() {
        // The main menu's move is called directly. The two frames after it let the garage come up
        // before a tap is aimed at its button.
        manager().ForwardBtnClick(MainManager::kGarageMove);
        Frames(2);
        ASSERT_TRUE(Tap(*manager().garageSelectButton));
        // Two waits in a row: the bike first rides off for kBikeLeavesDelay, and only then does
        // the mode list start its entry clips.
        Seconds(MainManager::kBikeLeavesDelay + kEntrySeconds);
        ASSERT_TRUE(Shows(manager().modeSelectionPanel));
    }
    void ToSubModeList() {
        // A failed ASSERT inside a helper returns from that helper only. The wrapper stops this
        // one as well, which would otherwise go on tapping cards on the wrong screen.
        ASSERT_NO_FATAL_FAILURE(ToModeList());
        ASSERT_TRUE(Tap(ModeCard(MainManager::kSubModesMove)));
        // The tapped card's choice clip has to hand over before the next list can start its own
        // entry clips, so the two times are added.
        Seconds(kChoiceSeconds + kEntrySeconds);
        ASSERT_TRUE(Shows(manager().subModeRaycast));
    }
    void ToCampaignGrid() {
        ASSERT_NO_FATAL_FAILURE(ToSubModeList());
        ASSERT_TRUE(Tap(SubModeCard(MainManager::kCampaignMove)));
        Seconds(kChoiceSeconds + kEntrySeconds);
        ASSERT_TRUE(Shows(manager().levelSelectionRaycast));
    }
    /// Runs until a gameplay scene is loaded (the grid's launch asks for an interstitial first).
    void UntilRace() { Seconds(kAdSeconds + kSettle); }
};

// Guards the scene data against the code: a reference left unset or a clip missing from a card is
// reported here by name or index, and not as a crash in one of the walking tests.
TEST_F(ModeScreensTest, EveryReferenceOfTheModeScreensIsSetAndEveryClipIsThere) {
    Launch();
    MainManager& manager = this->manager();
    for (const auto* canvas : {&manager.garagePanel, &manager.garagePanelRaycast, &manager.modeSelectionPanel,
                               &manager.subModeSelectionPanel, &manager.subModeRaycast,
                               &manager.levelSelection, &manager.levelSelectionRaycast, &manager.eventPanel,
                               &manager.levelSelectionPanelEvents, &manager.multiplayerPanel}) {
        // Has to be an ASSERT, since the next line dereferences the canvas. All ten must be off on
        // the main menu, because each belongs to a screen opened later.
        ASSERT_TRUE(*canvas);
        EXPECT_FALSE((*canvas)->enabled()) << (*canvas)->gameObject().name << " shows on the main menu";
    }
    EXPECT_TRUE(manager.garageBlocker);
    EXPECT_TRUE(manager.garageSelectButton);
    EXPECT_TRUE(manager.ImageOnFun);
    for (const auto* text :
         {&manager.coinsGarage, &manager.gemsGarage, &manager.coinsModes, &manager.gemsModes})
        EXPECT_TRUE(*text);

    const ModeSelectionScript& modes = *ModeSelectionScript::Instance.ptr();
    ASSERT_TRUE(modes.coverImage);
    EXPECT_FALSE(modes.coverImage->activeSelf());
    // The card, its entry clip and its choice clip share one index. The clips are looked up by
    // name, and a null result means that the card's Animation does not hold a clip of that name.
    for (std::size_t i = 0; i < modes.animationClip.size(); ++i) {
        engine::Animation& clips = *modes.animationClip[i].get();
        EXPECT_NE(clips[ModeSelectionScript::kEntryClips[i]], nullptr) << i;
        EXPECT_NE(clips[ModeSelectionScript::kChoiceClips[i]], nullptr) << i;
    }
    const SubModeSelectionScript& subModes = *SubModeSelectionScript::Instance.ptr();
    ASSERT_TRUE(subModes.coverImage);
    for (std::size_t i = 0; i < subModes.animationClip.size(); ++i) {
        engine::Animation& clips = *subModes.animationClip[i].get();
        EXPECT_NE(clips[SubModeSelectionScript::kEntryClips[i]], nullptr) << i;
        EXPECT_NE(clips[SubModeSelectionScript::kChoiceClips[i]], nullptr) << i;
    }

    const LevelSelection& grid = *LevelSelection::instance.ptr();
    // Levels, locks, ticks, play marks and fillers are parallel arrays, so one slot number must
    // find a set reference in each.
    for (int slot = 0; slot < LevelSelection::kSlots; ++slot) {
        SCOPED_TRACE(slot);
        const auto k = static_cast<std::size_t>(slot);
        ASSERT_TRUE(grid.levels[k]);
        EXPECT_NE(Child(grid.levels[k], 0).GetComponent<engine::Text>(), nullptr) << "caption is child 0";
        EXPECT_TRUE(grid.Locks[k] && grid.Ticks[k] && grid.Play[k] && grid.Filler[k]);
    }
    // The entry after the last slot is built differently: its text may sit anywhere below it,
    // while a slot's caption has to be child 0.
    ASSERT_TRUE(grid.levels[LevelSelection::kSlots]);
    EXPECT_NE(grid.levels[LevelSelection::kSlots]->GetComponentInChildren<engine::Text>(true), nullptr);
    EXPECT_TRUE(grid.StageLock && grid.Stagefiller && grid.btn[0] && grid.btn[1]);

    const EventsWork& events = *runtime().FindObjectOfType<EventsWork>();
    // Events pick their filler, tick, button and cover by child index, so each parent needs
    // exactly kEvents children. One child too many or too few would shift or lose an event.
    for (const auto* parent : {&events.Fillers, &events.Ticks, &events.PlayBtns, &events.Cover}) {
        ASSERT_TRUE(*parent);
        EXPECT_EQ((*parent)->transform().childCount(), EventsWork::kEvents) << (*parent)->name;
    }
}

TEST_F(ModeScreensTest, TheGarageAndTheLineUpShowThePlayersBikeAndName) {
    // The preferences are written before Launch, so that the home scene already finds them when it
    // starts.
    PrefKeys::BikeNo.Set(3);
    PrefKeys::NameText.Set("ACE RIDER");
    Launch();
    MainManager& manager = this->manager();
    manager.ForwardBtnClick(MainManager::kGarageMove);
    Frames(2);
    const SeralizedBikes& bike = DataManager::Instance->Bikes.at(3);
    // The garage draws the bike from its look, part by part, and names its rider.
    const BikeSelection& garageBike = *BikeSelection::Instance.ptr();
    // The expected sprites come from the same look and bike data as the screen's, at index 3, so
    // new artwork does not break the test while showing another bike does.
    EXPECT_EQ(garageBike.bikeBody->sprite.name, BikeSelection::LoadLook(3).bikeBody);
    EXPECT_EQ(garageBike.bikerHead->sprite.name, BikeSelection::LoadLook(3).characterHead);
    EXPECT_EQ(manager.characterName->text, bike.characterName);
    auto* lineUp = manager.multiplayerPanel->gameObject().GetComponent<MultiplayerSeletionScreen>();
    ASSERT_NE(lineUp, nullptr) << "the line-up panel is the versus screen";
    // Called directly, so the panel is filled without launching the race and sitting through its
    // draw.
    lineUp->SetPlayerImageAndData();
    EXPECT_EQ(lineUp->bikeBody->sprite.name, bike.bikeImage);
    EXPECT_EQ(lineUp->playerNameText->text, "ACE RIDER");
}

TEST_F(ModeScreensTest, ThePvpVersusScreenIsClearAndHoldsTheRaceUntilItsDrawHasSettled) {
    Launch();
    // The versus screen is examined at 2.6 s, and the Pvp scene must be active at 5.6 s.
    ExpectVersusHoldsTheRace(&MainManager::PvpPlay, 2.6, scene::Pvp);
}

TEST_F(ModeScreensTest, TheLineUpVersusScreenIsClearAndHoldsTheRaceUntilItsDrawHasSettled) {
    Launch();
    ExpectVersusHoldsTheRace(&MainManager::MultiplayerPlay, 6.8, scene::MissileAttackAndMultiplayer);
}

TEST_F(ModeScreensTest, FromTheGarageTapsReachTheCampaignGridAndItsNextLevel) {
    PrefKeys::firsttimelaunch.Set(1);
    Launch();
    MainManager& manager = this->manager();
    manager.ForwardBtnClick(MainManager::kGarageMove);
    Frames(2);
    ASSERT_TRUE(Shows(manager.garagePanelRaycast));
    ASSERT_TRUE(Tap(*manager.garageSelectButton));
    // One frame is enough for the tap to act, and it is well inside the bike's exit, the only time
    // the blocker can be observed.
    Frames(1);
    // While the bike leaves, the blocker takes the taps meant for the garage's buttons.
    EXPECT_FALSE(
        Tap(*manager.garagePanelRaycast->gameObject().GetComponent<engine::FocusScope>()->backButton));
    Seconds(MainManager::kBikeLeavesDelay + kEntrySeconds);
    ASSERT_TRUE(Shows(manager.modeSelectionPanel));
    EXPECT_FALSE(Shows(manager.garagePanel));

    ASSERT_TRUE(Tap(ModeCard(MainManager::kSubModesMove)));
    Seconds(kChoiceSeconds + kEntrySeconds);
    ASSERT_TRUE(Shows(manager.subModeRaycast));
    EXPECT_FALSE(Shows(manager.modeSelectionPanel));

    ASSERT_TRUE(Tap(SubModeCard(MainManager::kCampaignMove)));
    Seconds(kChoiceSeconds + kEntrySeconds);
    ASSERT_TRUE(Shows(manager.levelSelectionRaycast));
    // The level screen consists of two canvases, and both have to be on.
    EXPECT_TRUE(Shows(manager.levelSelection));
    EXPECT_FALSE(Shows(manager.subModeRaycast));

    // A fresh Campaign: level 1 is next, level 2 is locked and its lock takes the tap.
    const LevelSelection& grid = *LevelSelection::instance.ptr();
    EXPECT_EQ(Child(grid.levels[0], 0).GetComponent<engine::Text>()->text, "Level1");
    EXPECT_FALSE(Tap(SlotButton(1)));
    // Waits as long as a real launch would take, so a launch set off by the refused tap would be
    // noticed by the scene check that follows.
    UntilRace();
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Home);
    ASSERT_TRUE(Tap(SlotButton(0)));
    UntilRace();
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Campaign);
    EXPECT_EQ(MainManager::CurrentLevel.get(), 1);
}

TEST_F(ModeScreensTest, TheSubModeCardLeavesWhenTappedAndIsBackWhenTheListReturns) {
    PrefKeys::firsttimelaunch.Set(1);
    Launch();
    ASSERT_NO_FATAL_FAILURE(ToSubModeList());
    manager().backButtonClick();
    Seconds(kEntrySeconds);
    ASSERT_TRUE(Shows(manager().modeSelectionPanel));
    // A cover left active after the way back would take every tap meant for the cards.
    EXPECT_FALSE(ModeSelectionScript::Instance->coverImage->activeSelf());
    EXPECT_TRUE(Tap(ModeCard(MainManager::kSubModesMove)))
        << "the card shrunk by its exit clip is full size again";
}

// The progress is the number of levels completed, so the next level is progress + 1. With four
// slots to a page, the level of a slot is progress / 4 * 4 + slot + 1 in whole numbers: for
// progress 9 and slot 1 that is 8 + 1 + 1 = 10.
struct SlotCase {
    int progress;
    int slot;  // 0-3 on the page that holds the next level
    int level;
};

class GridSlot : public ModeScreensTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(GridSlot, PlaysItsOwnLevelOfThePage) {
    const SlotCase& c = GetParam();
    PrefKeys::firsttimelaunch.Set(1);
    PrefKeys::levels.Set(c.progress);
    Launch();
    ASSERT_NO_FATAL_FAILURE(ToCampaignGrid());
    ASSERT_TRUE(Tap(SlotButton(c.slot)));
    UntilRace();
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Campaign);
    EXPECT_EQ(MainManager::CurrentLevel.get(), c.level);
}

// The next level, a completed one played again, and one on a later page.
INSTANTIATE_TEST_SUITE_P(Campaign, GridSlot,
                         testing::Values(SlotCase{9, 1, 10}, SlotCase{9, 0, 9}, SlotCase{2, 2, 3}));

TEST_F(ModeScreensTest, TheNextFeaturedEventHasTheFocusAndPlaysItsLevel) {
    // Counts from zero: 2 selects the third play button, child 2, and the level kFirstLevel + 2.
    PrefKeys::FeaturedChallenge.Set(2);
    Launch();
    MainManager& manager = this->manager();
    manager.ForwardBtnClick(MainManager::kEventsMove);
    Frames(2);
    ASSERT_TRUE(Shows(manager.eventPanel));
    // Found by its object name, so renaming it in the scene fails the test here.
    const engine::Transform* featured = manager.eventPanel->transform().Find("FEATURED EVENTS");
    ASSERT_NE(featured, nullptr);
    ASSERT_TRUE(Tap(ButtonOf(featured->gameObject())));
    Frames(2);
    ASSERT_TRUE(Shows(manager.levelSelectionPanelEvents));

    const EventsWork& events = *runtime().FindObjectOfType<EventsWork>();
    const engine::Button* focused = engine::Services::Get<engine::FocusNavigator>().Focused();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(&focused->gameObject(), &Child(events.PlayBtns, 2));
    ASSERT_TRUE(Tap(ButtonOf(Child(events.PlayBtns, 2))));
    UntilRace();
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Challenge);
    EXPECT_EQ(MainManager::CurrentLevel.get(), EventsWork::kFirstLevel + 2);
}

TEST_F(ModeScreensTest, KeysStartOnTheMainChoiceAndEscapeGoesBack) {
    PrefKeys::firsttimelaunch.Set(1);
    PrefKeys::levels.Set(9);  // level 10, the second slot of its page, is next
    Launch();
    ASSERT_NO_FATAL_FAILURE(ToSubModeList());
    auto& focus = engine::Services::Get<engine::FocusNavigator>();
    ASSERT_NE(focus.Focused(), nullptr);
    EXPECT_EQ(focus.Focused(), &SubModeCard(MainManager::kCampaignMove));

    // Pressing the focused button has to lead the same way as a tap, hence the same waiting time.
    ASSERT_TRUE(focus.PressFocused());
    Seconds(kChoiceSeconds + kEntrySeconds);
    ASSERT_TRUE(Shows(manager().levelSelectionRaycast));
    // Nine completed levels leave 9 - 8 = 1 on the page that starts after level 8, so the focus
    // belongs on slot 1 and not on the first slot.
    EXPECT_EQ(focus.Focused(), &SlotButton(1));

    ASSERT_TRUE(focus.Back());
    // No card is chosen on the way back, so only the entry clips are waited for.
    Seconds(kEntrySeconds);
    EXPECT_TRUE(Shows(manager().subModeRaycast));
    EXPECT_FALSE(Shows(manager().levelSelectionRaycast));
}

}  // namespace
