// The featured-events list: which events are done, which one plays next, and its launch; and the
// events panel that opens it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/FBAManager.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "home/EventSelectionPanel.h"
#include "home/EventsWork.h"
#include "home/MainManager.h"
#include "sdk/AnalyticsSdk.h"
#include "state/PrefKeys.h"
#include "storage/Json.h"
#include "support/EngineFixture.h"
#include "support/game/HomeScreens.h"
#include "ui/Canvas.h"

namespace {

using engine::GameObject;
using testing_support::PlayingMenuSounds;
using Strings = std::vector<std::string>;

// Checks the featured-events list by what its children show, which menu sounds play and which home
// statics change. Build makes the list beside a stripped-down home controller, and the tests then
// call the list's click handlers directly instead of pressing buttons. The saved count in
// PrefKeys::FeaturedChallenge decides which event is next, so a test stores it before the list
// starts. CurrentSelect, LevelOfTraversing and CurrentLevel are static on MainManager, so tests
// that navigate set the starting screen themselves.
class FeaturedEventsTest : public testing_support::EngineFixture {
protected:
    /// The list with one bare child per event under each of its four parents, the menu sounds and a
    /// home controller holding only the loading canvas.
    void Build() {
        runtime().Construct([&] {
            testing_support::MenuSoundPlayer();
            manager = &testing_support::LoadingOnlyHome();
            loading = manager->loading.get();

            GameObject& root = GameObject::Create("Events");
            events = &root.AddComponent<EventsWork>();
            // The four parents get equally many children in event order, because Flags addresses
            // an event purely by its child index.
            for (auto* parent : {&events->Fillers, &events->Ticks, &events->PlayBtns, &events->Cover}) {
                GameObject& list = GameObject::Create("List", &root.transform());
                for (int event = 0; event < EventsWork::kEvents; ++event)
                    GameObject::Create("Event" + std::to_string(event), &list.transform());
                *parent = &list;
            }
        });
        // The frame lets the new components start, and the sounds are stopped after it; the other
        // way round, start-up music would show up in the sound lists the tests compare.
        Frames(1);
        testing_support::StopMenuSounds();  // the home start's music
    }

    /// One flag per event, written as "11000".
    static std::string Flags(const engine::Ref<GameObject>& list) {
        // Reads activeSelf, the child's own switch, so the result does not depend on whether a
        // parent is shown.
        std::string flags;
        for (int event = 0; event < EventsWork::kEvents; ++event)
            flags += list->transform().GetChild(event).gameObject().activeSelf() ? '1' : '0';
        return flags;
    }

    EventsWork* events = nullptr;
    MainManager* manager = nullptr;
    engine::Canvas* loading = nullptr;
};

// With n events done, the first n are ticked, the first n + 1 are filled, event n alone has a play
// button and the ones after it are covered. For n = 2 that gives ticks 11000, fillers 11100, play
// 00100 and covers 00011. From 5 upwards nothing is left to play, and 9 looks the same as 5.
TEST_F(FeaturedEventsTest, CompletedEventsAreTickedAndOnlyTheNextOnePlays) {
    struct Case {
        int completed;  // -1: never played
        std::string fillers, ticks, play, covers;
    };
    const Case cases[] = {
        {-1, "10000", "00000", "10000", "01111"}, {0, "10000", "00000", "10000", "01111"},
        {2, "11100", "11000", "00100", "00011"},  {4, "11111", "11110", "00001", "00000"},
        {5, "11111", "11111", "00000", "00000"},  {9, "11111", "11111", "00000", "00000"},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        // The never-played case has to stay first in the table: nothing in the loop removes the
        // preference once a later case has set it.
        if (c.completed >= 0) PrefKeys::FeaturedChallenge.Set(c.completed);
        // Start runs again on the same children, so it must switch flags off as well as on; going
        // from 4 to 5 has to clear the last play button.
        events->Start();
        EXPECT_EQ(Flags(events->Fillers), c.fillers);
        EXPECT_EQ(Flags(events->Ticks), c.ticks);
        EXPECT_EQ(Flags(events->PlayBtns), c.play);
        EXPECT_EQ(Flags(events->Cover), c.covers);
    }
}

TEST_F(FeaturedEventsTest, TheNextEventLaunchesItsLevelOnceAndLaterOnesStayShut) {
    // Stored before Build, so the count is in place when the list first starts. Two events done
    // makes index 2 the next one, which is kFirstLevel + 2 below.
    PrefKeys::FeaturedChallenge.Set(2);
    Build();
    events->LoadLevels(EventsWork::kFirstLevel + 3);
    events->LoadLevels(EventsWork::kFirstLevel - 1);
    EXPECT_FALSE(loading->enabled()) << "an event not open yet, or no event at all, loads nothing";

    testing_support::StopMenuSounds();
    events->LoadLevels(EventsWork::kFirstLevel + 2);
    EXPECT_TRUE(loading->enabled());
    EXPECT_EQ(MainManager::CurrentLevel, 28);
    EXPECT_EQ(PrefKeys::Mode.Get(), 6);
    EXPECT_EQ(PlayingMenuSounds(), Strings{"Forward"});

    // Cleared again so that the empty list below speaks for the two presses after the launch, not
    // for its Forward sound.
    testing_support::StopMenuSounds();
    events->LoadLevels(EventsWork::kFirstLevel);
    events->BackButtonClick();
    EXPECT_EQ(MainManager::CurrentLevel, 28);
    EXPECT_TRUE(PlayingMenuSounds().empty()) << "the list takes no more presses";
}

TEST_F(FeaturedEventsTest, BackLeavesTheEventLevelsForTheEventsList) {
    Build();
    MainManager::CurrentSelect = MainManager::Selection::EventLevels;
    MainManager::LevelOfTraversing = 2;
    events->BackButtonClick();
    EXPECT_EQ(MainManager::CurrentSelect, MainManager::Selection::Events);
    // A superset match, since other menu sounds may be playing at the same time.
    EXPECT_THAT(PlayingMenuSounds(), testing::IsSupersetOf({"EventMenu", "Reverse"}));
}

TEST_F(FeaturedEventsTest, OnlyTheFeaturedTypeOpensTheEventLevels) {
    Build();
    GameObject::Create("Analytics").AddComponent<FBAManager>();
    auto& panel = GameObject::Create("EventPanel").AddComponent<EventSelectionPanel>();
    MainManager::CurrentSelect = MainManager::Selection::Events;
    MainManager::LevelOfTraversing = 1;
    auto& sink = engine::Services::Get<engine::AnalyticsSink>();

    panel.OpenEvent(1);
    EXPECT_TRUE(PlayingMenuSounds().empty());
    EXPECT_TRUE(sink.Events().empty());
    EXPECT_EQ(MainManager::CurrentSelect, MainManager::Selection::Events);

    panel.OpenEvent(EventSelectionPanel::kFeatured);
    EXPECT_EQ(PlayingMenuSounds(), Strings{"NextPrevClick"});
    EXPECT_EQ(MainManager::CurrentSelect, MainManager::Selection::EventLevels);
    bool sent = false;
    // Searches the whole list, as opening may send other events too. Comparing parsed JSON keeps
    // spacing in the parameter text from mattering.
    for (const auto& event : sink.Events())
        sent |= event.name == "Event_Open_" && event.params == engine::Json::parse(R"({"Name":"Featured"})");
    EXPECT_TRUE(sent);
}

}  // namespace
