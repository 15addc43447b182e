// The home's mode screens in the built home scene: every reference the home controller and the list
// components are given, the way from the garage through the mode lists to the level grid by presses
// where the player presses, the locks and covers that keep levels out of reach, and the keys.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdOnMainMenu.h"
#include "animation/Animation.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "home/EventsWork.h"
#include "home/LevelSelection.h"
#include "home/MainManager.h"
#include "home/ModeSelectionScript.h"
#include "home/SceneLoader.h"
#include "home/SubModeSelectionScript.h"
#include "scenes/Scenes.h"
#include "scenes/SelectedBikeCaption.h"
#include "scenes/SelectedBikeImage.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusNavigator.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using engine::GameObject;

// Long enough for every entry clip of a list to end, and for the clip of a choice to hand over.
constexpr double kEntrySeconds = 0.6;
constexpr double kChoiceSeconds = MainManager::kModeClipDelay + 0.1;
// The longest way from the loading scene to the home menus: splash, the first entry's ad.
constexpr int kArrivalSeconds = 40;
// The grid's level launch waits this long before the scene changes.
constexpr double kLevelLoadSeconds = 2.5;

class ModeScreensTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterScenes(runtime());
    }

    /// Starts the game as a player does and runs until the home scene shows its menus (the first
    /// entry's ad cover gone).
    MainManager& ArriveHome() {
        runtime().LoadSceneImmediately(SceneLoader::Loading);
        const auto covered = [this] {
            const AdOnMainMenu* cover = runtime().FindObjectOfType<AdOnMainMenu>();
            return runtime().activeSceneIndex() != SceneLoader::Home ||
                   (cover && cover->gameObject().activeInHierarchy());
        };
        for (int frame = 0; frame < 60 * kArrivalSeconds && covered(); ++frame) Frames(1);
        Frames(2);
        EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Home);
        EXPECT_TRUE(MainManager::instance);
        return *MainManager::instance.ptr();
    }

    /// Presses where `object` is drawn, through the same hit test as a pointer; true when the press
    /// reached the button on `object` (nothing drawn over it took it).
    static bool PressOn(const GameObject& object) {
        const engine::Rect r = engine::RectTransform::WorldRectOf(object);
        const engine::Selectable* pressed =
            engine::Canvas::Click({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        return pressed && &pressed->gameObject() == &object;
    }
    static bool Shows(const engine::Ref<engine::Canvas>& canvas) { return canvas && canvas->enabled(); }
    static GameObject& Child(const engine::Ref<GameObject>& parent, int index) {
        return parent->transform().GetChild(index).gameObject();
    }
};

TEST_F(ModeScreensTest, EveryReferenceOfTheModeScreensIsSetAndEveryClipIsThere) {
    MainManager& manager = ArriveHome();
    for (const auto* canvas : {&manager.garagePanel, &manager.garagePanelRaycast, &manager.modeSelectionPanel,
                               &manager.subModeSelectionPanel, &manager.subModeRaycast,
                               &manager.levelSelection, &manager.levelSelectionRaycast, &manager.eventPanel,
                               &manager.levelSelectionPanelEvents, &manager.multiplayerPanel}) {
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
    for (int slot = 0; slot < LevelSelection::kSlots; ++slot) {
        SCOPED_TRACE(slot);
        const auto k = static_cast<std::size_t>(slot);
        ASSERT_TRUE(grid.levels[k]);
        EXPECT_NE(Child(grid.levels[k], 0).GetComponent<engine::Text>(), nullptr) << "caption is child 0";
        EXPECT_TRUE(grid.Locks[k] && grid.Ticks[k] && grid.Play[k] && grid.Filler[k]);
    }
    ASSERT_TRUE(grid.levels[LevelSelection::kSlots]);
    EXPECT_NE(grid.levels[LevelSelection::kSlots]->GetComponentInChildren<engine::Text>(true), nullptr);
    EXPECT_TRUE(grid.StageLock && grid.Stagefiller && grid.btn[0] && grid.btn[1]);

    const EventsWork& events = *runtime().FindObjectOfType<EventsWork>();
    for (const auto* parent : {&events.Fillers, &events.Ticks, &events.PlayBtns, &events.Cover}) {
        ASSERT_TRUE(*parent);
        EXPECT_EQ((*parent)->transform().childCount(), EventsWork::kEvents) << (*parent)->name;
    }
}

TEST_F(ModeScreensTest, TheGarageAndTheLineUpShowThePlayersBikeAndName) {
    PrefKeys::BikeNo.Set(3);
    PrefKeys::NameText.Set("ACE RIDER");
    MainManager& manager = ArriveHome();
    manager.ForwardBtnClick(MainManager::kGarageMove);
    Frames(2);
    const SeralizedBikes& bike = DataManager::Instance->Bikes.at(3);
    for (const auto* panel : {&manager.garagePanel, &manager.multiplayerPanel}) {
        SCOPED_TRACE((*panel)->gameObject().name);
        const GameObject& layer = (*panel)->gameObject();
        ASSERT_NE(layer.GetComponent<SelectedBikeImage>(), nullptr);
        EXPECT_EQ(layer.GetComponent<SelectedBikeImage>()->image->sprite.name, bike.bikeImage);
        ASSERT_NE(layer.GetComponent<SelectedBikeCaption>(), nullptr);
        EXPECT_EQ(layer.GetComponent<SelectedBikeCaption>()->bikeName->text, bike.itemName);
    }
    EXPECT_EQ(manager.multiplayerPanel->gameObject().GetComponent<SelectedBikeCaption>()->playerName->text,
              "ACE RIDER");
}

TEST_F(ModeScreensTest, FromTheGaragePressesReachTheCampaignGridAndItsNextLevel) {
    PrefKeys::firsttimelaunch.Set(1);
    MainManager& manager = ArriveHome();
    manager.ForwardBtnClick(MainManager::kGarageMove);
    Frames(2);
    ASSERT_TRUE(Shows(manager.garagePanelRaycast));

    ASSERT_TRUE(PressOn(manager.garageSelectButton->gameObject()));
    Frames(1);
    // While the bike leaves, the blocker takes the presses meant for the garage's buttons.
    EXPECT_FALSE(PressOn(manager.garageSelectButton->gameObject()));
    Seconds(MainManager::kBikeLeavesDelay + kEntrySeconds);
    ASSERT_TRUE(Shows(manager.modeSelectionPanel));
    EXPECT_FALSE(Shows(manager.garagePanel));

    const ModeSelectionScript& modes = *ModeSelectionScript::Instance.ptr();
    GameObject& moreModes = modes.animationClip[MainManager::kSubModesMove]->gameObject();
    ASSERT_TRUE(PressOn(moreModes));
    Seconds(kChoiceSeconds + kEntrySeconds);
    ASSERT_TRUE(Shows(manager.subModeRaycast));
    EXPECT_FALSE(Shows(manager.modeSelectionPanel));

    const SubModeSelectionScript& subModes = *SubModeSelectionScript::Instance.ptr();
    ASSERT_TRUE(PressOn(subModes.animationClip[MainManager::kCampaignMove]->gameObject()));
    Seconds(kChoiceSeconds + kEntrySeconds);
    ASSERT_TRUE(Shows(manager.levelSelectionRaycast));
    EXPECT_TRUE(Shows(manager.levelSelection));
    EXPECT_FALSE(Shows(manager.subModeRaycast));

    // A fresh Campaign: level 1 is next, level 2 is locked and its lock takes the press.
    const LevelSelection& grid = *LevelSelection::instance.ptr();
    EXPECT_EQ(Child(grid.levels[0], 0).GetComponent<engine::Text>()->text, "Level1");
    EXPECT_FALSE(PressOn(*grid.levels[1]));
    Seconds(kLevelLoadSeconds);
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Home);
    ASSERT_TRUE(PressOn(*grid.levels[0]));
    Seconds(kLevelLoadSeconds);
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Campaign);
    EXPECT_EQ(MainManager::CurrentLevel.get(), 1);
}

TEST_F(ModeScreensTest, TheSubModeCardLeavesWhenPressedAndIsBackWhenTheListReturns) {
    PrefKeys::firsttimelaunch.Set(1);
    MainManager::CurrentSelect = MainManager::Selection::Mode;
    MainManager& manager = ArriveHome();
    Seconds(kEntrySeconds);
    GameObject& moreModes =
        ModeSelectionScript::Instance->animationClip[MainManager::kSubModesMove]->gameObject();
    ASSERT_TRUE(PressOn(moreModes));
    Seconds(kChoiceSeconds + kEntrySeconds);
    ASSERT_TRUE(Shows(manager.subModeRaycast));

    manager.backButtonClick();
    Seconds(kEntrySeconds);
    ASSERT_TRUE(Shows(manager.modeSelectionPanel));
    EXPECT_FALSE(ModeSelectionScript::Instance->coverImage->activeSelf());
    EXPECT_TRUE(PressOn(moreModes)) << "the card shrunk by its exit clip is full size again";
}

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
    MainManager::CurrentSelect = MainManager::Selection::SubMode;
    MainManager& manager = ArriveHome();
    Seconds(kEntrySeconds);
    manager.ForwardBtnClick(MainManager::kCampaignMove);
    Seconds(kChoiceSeconds + kEntrySeconds);
    ASSERT_TRUE(Shows(manager.levelSelectionRaycast));
    ASSERT_TRUE(PressOn(*LevelSelection::instance->levels[static_cast<std::size_t>(c.slot)]));
    Seconds(kLevelLoadSeconds);
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Campaign);
    EXPECT_EQ(MainManager::CurrentLevel.get(), c.level);
}

// The next level, a completed one played again, and one on a later page.
INSTANTIATE_TEST_SUITE_P(Campaign, GridSlot,
                         testing::Values(SlotCase{9, 1, 10}, SlotCase{9, 0, 9}, SlotCase{2, 2, 3}));

TEST_F(ModeScreensTest, TheNextFeaturedEventHasTheFocusAndPlaysItsLevel) {
    PrefKeys::FeaturedChallenge.Set(2);
    // Back from a featured event: the home opens on the events list.
    MainManager::CurrentSelect = MainManager::Selection::EventLevels;
    MainManager& manager = ArriveHome();
    ASSERT_TRUE(Shows(manager.eventPanel));
    const engine::Transform* featured = manager.eventPanel->transform().Find("FEATURED EVENTS");
    ASSERT_NE(featured, nullptr);
    Seconds(kEntrySeconds);
    ASSERT_TRUE(PressOn(featured->gameObject()));
    Frames(2);
    ASSERT_TRUE(Shows(manager.levelSelectionPanelEvents));

    const EventsWork& events = *runtime().FindObjectOfType<EventsWork>();
    const engine::Button* focused = engine::Services::Get<engine::FocusNavigator>().Focused();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(&focused->gameObject(), &Child(events.PlayBtns, 2));
    ASSERT_TRUE(PressOn(Child(events.PlayBtns, 2)));
    Seconds(MainManager::kAllowLoadDelay + 0.5);
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Challenge);
    EXPECT_EQ(MainManager::CurrentLevel.get(), EventsWork::kFirstLevel + 2);
}

TEST_F(ModeScreensTest, KeysStartOnTheMainChoiceAndEscapeGoesBack) {
    PrefKeys::firsttimelaunch.Set(1);
    PrefKeys::levels.Set(9);  // level 10, the second slot of its page, is next
    MainManager::CurrentSelect = MainManager::Selection::SubMode;
    MainManager& manager = ArriveHome();
    Seconds(kEntrySeconds);
    auto& focus = engine::Services::Get<engine::FocusNavigator>();
    const SubModeSelectionScript& subModes = *SubModeSelectionScript::Instance.ptr();
    ASSERT_NE(focus.Focused(), nullptr);
    EXPECT_EQ(&focus.Focused()->gameObject(),
              &subModes.animationClip[MainManager::kCampaignMove]->gameObject());

    ASSERT_TRUE(focus.PressFocused());
    Seconds(kChoiceSeconds + kEntrySeconds);
    ASSERT_TRUE(Shows(manager.levelSelectionRaycast));
    ASSERT_NE(focus.Focused(), nullptr);
    EXPECT_EQ(&focus.Focused()->gameObject(), LevelSelection::instance->levels[1].get());

    ASSERT_TRUE(focus.Back());
    Seconds(kEntrySeconds);
    EXPECT_TRUE(Shows(manager.subModeRaycast));
    EXPECT_FALSE(Shows(manager.levelSelectionRaycast));
}

}  // namespace
