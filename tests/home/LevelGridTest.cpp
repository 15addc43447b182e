// The level grid: which page opens, what each slot shows, the page arrows, the entry punch and the
// launch of a slot's level.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "animation/Tween.h"
#include "core/GameObject.h"
#include "home/LevelSelection.h"
#include "home/MainManager.h"
#include "home/SceneLoader.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "storage/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/game/HomeScreens.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace {

using engine::GameObject;
using testing_support::PlayingMenuSounds;
using Strings = std::vector<std::string>;
/// One flag per slot, written as "1001".
using SlotFlags = std::string;

// No scene is loaded at first, so the active scene index is -1 until a launch completes. A test
// calls Build once and then Open as often as it likes on the same grid.
class LevelGridTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Scenes are registered under the indices the game modes use, so a launch can really load
        // its target and be recognised by the active index.
        for (const SceneEntry& scene : GameModes::Scenes())
            runtime().RegisterScene(scene.index, std::string(scene.name), [] {});
    }

    /// The grid with bare objects for every part, a scene loader, the menu sounds and a home
    /// controller holding only the loading canvas.
    void Build() {
        // All parts are created and assigned inside one Construct call, and the first frame runs
        // after it, so the grid has its references before that frame.
        runtime().Construct([&] {
            testing_support::MenuSoundPlayer();
            GameObject::Create("Loader").AddComponent<SceneLoader>();
            manager = &testing_support::LoadingOnlyHome();
            loading = manager->loading.get();

            GameObject& root = GameObject::Create("Grid");
            grid = &root.AddComponent<LevelSelection>();
            auto part = [&root](const std::string& name) {
                return &GameObject::Create(name, &root.transform());
            };
            for (int slot = 0; slot < LevelSelection::kSlots; ++slot) {
                const std::string n = std::to_string(slot);
                GameObject* level = part("Level" + n);
                // The caption has to be the first child of its level object, because Captions()
                // reads child 0.
                GameObject::Create("Caption", &level->transform()).AddComponent<engine::Text>();
                grid->levels[slot] = level;
                grid->Locks[slot] = part("Lock" + n);
                grid->Ticks[slot] = part("Tick" + n);
                grid->Play[slot] = part("Play" + n);
                grid->Filler[slot] = part("Filler" + n);
            }
            GameObject* badge = part("Badge");
            badge->AddComponent<engine::Text>();
            // The levels array is one longer than the slots: indices 0 to kSlots - 1 are the level
            // buttons and index kSlots is the page badge. Code that loops over the whole array
            // therefore includes the badge.
            grid->levels[LevelSelection::kSlots] = badge;
            grid->StageLock = part("StageLock");
            grid->Stagefiller = part("Stagefiller");
            grid->btn[0] = part("Previous");
            grid->btn[1] = part("Next");
        });
        Frames(1);
    }

    /// Opens the grid of `mode` with `progress` levels completed (-1: never played).
    void Open(int mode, int progress) {
        // Mode and progress are saved before StartForLevels, which takes no arguments and works
        // from the saved values. A negative progress writes nothing, so the key stays absent; zero
        // or more needs a mode that GameModes::Find knows.
        PrefKeys::Mode.Set(mode);
        if (progress >= 0) engine::PlayerPrefs::SetInt(GameModes::Find(mode)->progressKey, progress);
        grid->StartForLevels();
    }

    Strings Captions() const {
        Strings captions;
        for (int slot = 0; slot < LevelSelection::kSlots; ++slot)
            captions.push_back(
                grid->levels[slot]->transform().GetChild(0).gameObject().GetComponent<engine::Text>()->text);
        return captions;
    }
    // The leftmost character is slot 0. Only the part's own active flag is read, so a hidden
    // parent would not change the result.
    static SlotFlags Flags(const std::array<engine::Ref<GameObject>, LevelSelection::kSlots>& parts) {
        SlotFlags flags;
        for (const auto& part : parts) flags += part->activeSelf() ? '1' : '0';
        return flags;
    }
    std::string Badge() const {
        return grid->levels[LevelSelection::kSlots]->GetComponent<engine::Text>()->text;
    }

    LevelSelection* grid = nullptr;
    MainManager* manager = nullptr;
    engine::Canvas* loading = nullptr;
};

// The expected page follows from progress / 4 rounded down. After level 9 that is 2, counted from
// zero, so the slots hold levels 9 to 12, the badge reads 3 and the play mark is on level 10, the
// second slot.
TEST_F(LevelGridTest, OpensOnThePageOfTheNextLevelAndDrawsEachSlotByProgress) {
    struct Case {
        const char* what;
        int mode, progress;
        Strings captions;
        SlotFlags ticks, play, locks, fillers;
        bool stage, previous, next;
        std::string badge;
    };
    // In each row a slot has exactly one of tick, play and lock, and the filler covers the ticked
    // slots plus the one after them. The stage parts show just where the page's last slot is next
    // and another page follows; the completed Missile Attack row also fills four slots but has no
    // next page.
    const Case cases[] = {
        {"first Campaign visit",
         GameModes::kCampaign,
         -1,
         {"Level1", "Level2", "Level3", "Level4"},
         "0000",
         "1000",
         "0111",
         "1000",
         false,
         false,
         true,
         "1"},
        {"Campaign after level 9",
         GameModes::kCampaign,
         9,
         {"Level9", "Level10", "Level11", "Level12"},
         "1000",
         "0100",
         "0011",
         "1100",
         false,
         true,
         true,
         "3"},
        {"the page's last slot is next",
         GameModes::kCampaign,
         11,
         {"Level9", "Level10", "Level11", "Level12"},
         "1110",
         "0001",
         "0000",
         "1111",
         true,
         true,
         true,
         "3"},
        {"Fun on its last page",
         GameModes::kFun,
         48,
         {"Level49", "Level50", "Coming soon", "Coming soon"},
         "0000",
         "1000",
         "0111",
         "1000",
         false,
         true,
         false,
         "13"},
        // The next level is past the mode's end: its slot is filled but has nothing to play.
        {"Fun completed",
         GameModes::kFun,
         50,
         {"Level49", "Level50", "Coming soon", "Coming soon"},
         "1100",
         "0000",
         "0011",
         "1110",
         false,
         true,
         false,
         "13"},
        {"Missile Attack completed",
         GameModes::kMissileAttack,
         35,
         {"Level33", "Level34", "Level35", "Coming soon"},
         "1110",
         "0000",
         "0001",
         "1111",
         false,
         true,
         false,
         "9"},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.mode, c.progress);
        EXPECT_EQ(Captions(), c.captions);
        EXPECT_EQ(Flags(grid->Ticks), c.ticks);
        EXPECT_EQ(Flags(grid->Play), c.play);
        EXPECT_EQ(Flags(grid->Locks), c.locks);
        EXPECT_EQ(Flags(grid->Filler), c.fillers);
        EXPECT_EQ(grid->Stagefiller->activeSelf(), c.stage);
        EXPECT_EQ(grid->StageLock->activeSelf(), c.stage);
        EXPECT_EQ(grid->btn[0]->activeSelf(), c.previous);
        EXPECT_EQ(grid->btn[1]->activeSelf(), c.next);
        EXPECT_EQ(Badge(), c.badge);
        // The saved progress must not reach the next row, which may use the same mode. The grid
        // itself is kept, so each Open also has to clear what the row before it drew.
        engine::PlayerPrefs::DeleteAll();
    }
}

TEST_F(LevelGridTest, AModeWithoutAGridLeavesTheGridAsItWas) {
    Build();
    // A known page, levels 9 to 12, is drawn first, so any redraw by a mode without a grid would
    // show as a difference.
    Open(GameModes::kCampaign, 9);
    const Strings captions = Captions();
    const SlotFlags play = Flags(grid->Play);
    for (int mode : {0, GameModes::kPvp, GameModes::kMultiplayer}) {
        SCOPED_TRACE(mode);
        PrefKeys::Mode.Set(mode);
        grid->StartForLevels();
        EXPECT_EQ(Captions(), captions);
        EXPECT_EQ(Flags(grid->Play), play);
        testing_support::StopMenuSounds();
        grid->NextLevel();
        EXPECT_EQ(Captions(), captions) << "next only sounds";
        EXPECT_EQ(PlayingMenuSounds(), Strings{"Pannel"});
    }
}

TEST_F(LevelGridTest, PageArrowsStopAtTheModesEnds) {
    Build();
    // Progress 34 gives page index 34 / 4 = 8, the ninth page. LevelNo holds the last level number
    // of the page, (8 + 1) * 4 = 36, even though the mode ends at 35.
    Open(GameModes::kMissileAttack, 34);  // page 9 of 9: levels 33–36
    ASSERT_EQ(grid->LevelNo, 36);
    testing_support::StopMenuSounds();
    grid->NextLevel();
    EXPECT_EQ(grid->currentIndex, 8);
    EXPECT_EQ(Captions()[0], "Level33");
    EXPECT_EQ(PlayingMenuSounds(), Strings{"Pannel"});

    Open(GameModes::kCampaign, 0);
    testing_support::StopMenuSounds();
    grid->PreviousLevel();
    EXPECT_EQ(grid->currentIndex, 0) << "nothing before the first page";
    // The two arrows sound different: the previous arrow plays "Forward" and the next arrow
    // "Pannel", and both sound even when the page cannot turn.
    EXPECT_EQ(PlayingMenuSounds(), Strings{"Forward"});
    // Fourteen presses lead from index 0 to index 14, whose first level is 14 * 4 + 1 = 57.
    for (int page = 1; page < 15; ++page) grid->NextLevel();
    EXPECT_EQ(Captions(), (Strings{"Level57", "Level58", "Level59", "Level60"}));
    EXPECT_FALSE(grid->btn[1]->activeSelf());
    grid->NextLevel();
    EXPECT_EQ(Captions()[0], "Level57") << "no page past level 60";
    grid->PreviousLevel();
    EXPECT_EQ(Captions()[0], "Level53");
    EXPECT_EQ(Badge(), "14");
}

TEST_F(LevelGridTest, EntryPunchEndsAtTheRestSizeEvenWhenPagesTurnMidPunch) {
    Build();
    // Slot 1 gets its own rest size before the grid opens, so the test can tell a return to each
    // part's size from a reset to 1.
    grid->levels[1]->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    engine::Tween::Scale(grid->levels[3]->transform(), 1.5f, 1.0f);  // a grow the punch cuts short
    Open(GameModes::kCampaign, 9);
    Seconds(0.05);
    EXPECT_LT(grid->levels[0]->transform().localScale().x, 1.0f) << "squeezed first";
    // The page turns twice while the parts are still squeezed. If a new punch took the current
    // size as its rest size, the parts would end up smaller after each turn.
    grid->NextLevel();
    Frames(2);
    grid->PreviousLevel();
    Seconds(0.5);
    // Slot 3 must end at 1, its size when the punch began, and not at the 1.5 its earlier tween
    // was heading for. The loop also covers the badge.
    for (size_t i = 0; i < grid->levels.size(); ++i) {
        SCOPED_TRACE(i);
        const float rest = i == 1 ? 2.0f : 1.0f;
        EXPECT_NEAR(grid->levels[i]->transform().localScale().x, rest, 1e-4f);
        EXPECT_NEAR(grid->levels[i]->transform().localScale().y, rest, 1e-4f);
    }
}

TEST_F(LevelGridTest, ASlotLaunchesItsLevelOfThePageShownAndLocksTheGrid) {
    Build();
    Open(GameModes::kCampaign, 9);
    // The featured-event mark is set beforehand so that the launch has something to change back to
    // ordinary play.
    MainManager::EventChanger = MainManager::kFeaturedEvent;
    testing_support::StopMenuSounds();
    // Slots are numbered from 1 here: slot 2 of the page with levels 9 to 12 is level 8 + 2 = 10.
    grid->LevelSelectCampaign(2);
    EXPECT_EQ(MainManager::CurrentLevel, 10);
    EXPECT_EQ(MainManager::EventChanger, MainManager::kOrdinaryPlay);
    EXPECT_EQ(SceneLoader::sceneToLoad.get(), SceneLoader::Campaign);
    EXPECT_TRUE(loading->enabled());
    EXPECT_EQ(PlayingMenuSounds(), Strings{"Forward"});

    testing_support::StopMenuSounds();
    // Level 9 is completed and the page has neighbours, so these presses could have an effect on
    // an unlocked grid. An unchanged level, page and sound list shows that the launch blocked
    // them.
    grid->LevelSelectCampaign(1);
    grid->NextLevel();
    grid->BackButtonClick();
    EXPECT_EQ(MainManager::CurrentLevel, 10);
    EXPECT_EQ(grid->currentIndex, 2);
    EXPECT_TRUE(PlayingMenuSounds().empty()) << "the grid takes no more presses";

    // The two waits add up to 2.1 seconds, which puts one check on each side of the two-second
    // delay.
    Seconds(1.9);
    EXPECT_EQ(runtime().activeSceneIndex(), -1) << "the loading screen shows for two seconds";
    Seconds(0.2);
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Campaign);
}

TEST_F(LevelGridTest, ChallengeLevelsOfTheGridAreLadderRacesEvenWhereFeaturedEventsShareTheirNumber) {
    Build();
    // Progress 26 opens page index 26 / 4 = 6, so slot 3 is level 6 * 4 + 3 = 27, the next level
    // to play.
    Open(GameModes::kChallenge, 26);  // page 7: levels 25–28
    grid->LevelSelectCampaign(3);
    EXPECT_EQ(MainManager::CurrentLevel, 27);
    EXPECT_EQ(MainManager::EventChanger, MainManager::kOrdinaryPlay);
    EXPECT_EQ(SceneLoader::sceneToLoad.get(), SceneLoader::Challenge);
}

TEST_F(LevelGridTest, LockedAndComingSoonSlotsLaunchNothing) {
    Build();
    Open(GameModes::kFun, 48);  // 49 next, 50 locked, 51 and 52 coming soon
    MainManager::CurrentLevel = 1;
    // Slots 0 and 5 lie outside the valid range of 1 to 4 and have to be refused like the locked
    // ones.
    for (int slot : {2, 3, 4, 0, 5}) {
        SCOPED_TRACE(slot);
        grid->LevelSelectCampaign(slot);
        EXPECT_EQ(MainManager::CurrentLevel, 1);
        EXPECT_FALSE(loading->enabled());
    }
    // A refused press does not lock the grid: the playable slot still launches level 49
    // afterwards.
    grid->LevelSelectCampaign(1);
    EXPECT_EQ(MainManager::CurrentLevel, 49);
    EXPECT_EQ(SceneLoader::sceneToLoad.get(), SceneLoader::Fun);
}

}  // namespace
