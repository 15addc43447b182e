// The race funnel: the start, end and fail events of every mode with their exact words, as the
// analytics SDK receives them (stage, mode and number joined).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analytics/FBAManager.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "race/GameplayManager.h"
#include "sdk/AnalyticsSdk.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"

namespace {

enum class Stage { Start, End, Fail };

struct FunnelCase {
    Stage stage;
    int mode;
    int level;
    int eventChanger;
    /// The SDK event; nullptr: none is sent.
    const char* event;
    // Rows that leave this out run with 5. The two rows that set 2 show that it holds back the PvP
    // start event but not the PvP end event.
    int currentMultiplayer = 5;
};

class FunnelEventsTest : public testing_support::EngineFixture {
protected:
    // The base set-up comes first because the objects created here need the engine running.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::GameObject::Create("FBAManager").AddComponent<FBAManager>();
        race = &engine::GameObject::Create("GameplayManager").AddComponent<GameplayManager>();
        // PvP events carry this number and not the level: level 5 gives "Start_PVP_4" and level 2
        // gives "End_PVP_4".
        PrefKeys::FBAnalyticsStart.Set(4);
    }

    void Send(Stage stage) {
        switch (stage) {
            case Stage::Start:
                race->FunnelEventStart();
                break;
            case Stage::End:
                race->FunnelEventEnd();
                break;
            case Stage::Fail:
                race->FunnelEventFail();
                break;
        }
    }

    // The sink's events are labelled by service, so those of other services are left out. The
    // order is kept, which makes the last name the newest.
    static std::vector<std::string> SdkEvents() {
        std::vector<std::string> names;
        for (const auto& e : engine::Services::Get<engine::AnalyticsSink>().Events())
            if (e.service == engine::AnalyticsSdk::kServiceName) names.push_back(e.name);
        return names;
    }

    GameplayManager* race = nullptr;
};

TEST_F(FunnelEventsTest, EachModeAndStageSendsItsWords) {
    // The words differ between stages, so none can be derived from another: mode 3 starts as
    // "FunMode" but ends as "Fun", and a PvP failure is "PVP_Multiplayer". The number is not
    // always the level either. Mode 7 sends the level less 35, so 36 becomes 1 and 40 becomes 5,
    // and a campaign end at level 27 with event changer 0 sends 2.
    const FunnelCase cases[] = {
        {Stage::Start, 1, 7, 3, "Start_Campaign_7"},
        {Stage::Start, 2, 5, 3, "Start_PVP_4"},
        {Stage::Start, 2, 2, 3, nullptr, 2},  // the second PvP level sends no start
        {Stage::Start, 3, 4, 3, "Start_FunMode_4"},
        {Stage::Start, 4, 9, 3, "Start_SkyHigh_9"},
        {Stage::Start, 5, 12, 3, "Start_Missile_12"},
        {Stage::Start, 6, 3, 3, "Start_Challenge_3"},
        {Stage::Start, 6, 27, 0, "Start_FeaturedChallenge_27"},
        {Stage::Start, 7, 36, 5, "Start_Multiplayer_1"},
        {Stage::Start, 0, 1, 3, nullptr},
        {Stage::End, 1, 7, 3, "End_Campaign_7"},
        {Stage::End, 1, 27, 0, "End_Featured_Challenge_2"},
        {Stage::End, 2, 5, 3, "End_PVP_4"},
        {Stage::End, 2, 2, 3, "End_PVP_4", 2},
        {Stage::End, 3, 4, 3, "End_Fun_4"},
        {Stage::End, 4, 9, 3, "End_SkyHigh_9"},
        {Stage::End, 5, 12, 3, "End_Missile_12"},
        {Stage::End, 6, 27, 0, "End_Challenge_27"},
        {Stage::End, 7, 40, 5, "End_Multiplayer_5"},
        {Stage::End, 0, 1, 3, nullptr},
        {Stage::Fail, 1, 7, 3, "Fail_Campaign_7"},
        {Stage::Fail, 2, 5, 3, "PVP_Multiplayer_4"},
        {Stage::Fail, 3, 4, 3, "Fail_Fun_4"},
        {Stage::Fail, 4, 9, 3, "Fail_SkyHigh_9"},
        {Stage::Fail, 5, 12, 3, "Fail_Missile_12"},
        {Stage::Fail, 6, 3, 3, nullptr},
        {Stage::Fail, 7, 36, 5, nullptr},
    };
    for (const FunnelCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stage " << static_cast<int>(c.stage) << " mode " << c.mode << " level " << c.level);
        // All four inputs are set for every row, so nothing is left over from the row before.
        PrefKeys::Mode.Set(c.mode);
        PrefKeys::CurrentMultiplayer.Set(c.currentMultiplayer);
        MainManager::CurrentLevel = c.level;
        MainManager::EventChanger = c.eventChanger;
        // The sink keeps its events from row to row, so a row is judged by how much the list
        // grows.
        const size_t before = SdkEvents().size();
        Send(c.stage);
        const auto events = SdkEvents();
        if (!c.event) {
            EXPECT_EQ(events.size(), before);
            continue;
        }
        // Exactly one new event is allowed; an event sent twice would fail here.
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back(), c.event);
    }
}

TEST_F(FunnelEventsTest, LineUpRaceEndRaisesModeSevenEvenWithoutAnalytics) {
    PrefKeys::Mode.Set(7);
    MainManager::CurrentLevel = 36;
    PrefKeys::ModeSeven.Set(1);
    // Raises the stored value from 1 to 2.
    race->FunnelEventEnd();
    EXPECT_EQ(PrefKeys::ModeSeven.Get(), 2);

    engine::Destroy(*FBAManager::Instance.ptr());
    // Destroy takes effect with the frame, so the analytics object is gone before the next call.
    Frames(1);
    race->FunnelEventEnd();
    // The value goes from 2 to 3 with no analytics object present, so the raise does not depend on
    // an event being sent.
    EXPECT_EQ(PrefKeys::ModeSeven.Get(), 3);
    for (int mode : {1, 2, 3}) {
        PrefKeys::Mode.Set(mode);
        race->FunnelEventEnd();
    }
    EXPECT_EQ(PrefKeys::ModeSeven.Get(), 3) << "only the line-up race counts";
}

}  // namespace
