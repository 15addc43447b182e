// The analytics client: event names and keyed values as the two services receive them, the SDK
// start-up handshake, and failures that must never reach play.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "analytics/FBAManager.h"
#include "core/Services.h"
#include "sdk/AnalyticsSdk.h"
#include "services/Device.h"
#include "services/Log.h"
#include "storage/Json.h"
#include "support/CasePrinter.h"
#include "support/EngineFixture.h"

using engine::AnalyticsSdk;
using engine::AnalyticsSink;
using engine::Json;
using engine::LogCapture;
using engine::Services;

namespace {

using testing_support::PrintTo;  // table cases print as their names

// Builds the client inside an engine runtime and reads back what it sent from the one
// AnalyticsSink in which both services' events land. Tests set the device's platform and the SDK's
// simulated status, let the client start, send events and compare the sink's list in the order of
// arrival. The dependency check finishes on another thread, so a test goes through StartClient,
// which waits for it, before it looks at the collection flag or counts events.
class FBAManagerTest : public testing_support::EngineFixture {
protected:
    /// Creates the client on a device of `platform` whose SDK reports `status`, runs its Start and waits
    /// for the dependency check to come back from the SDK's worker thread.
    FBAManager& StartClient(
        engine::Device::Platform platform,
        AnalyticsSdk::DependencyStatus status = AnalyticsSdk::DependencyStatus::Available) {
        // Both are set before the component exists, so the Start that runs in the frame below
        // already finds them.
        Services::Get<engine::Device>().platform = platform;
        sdk().simulatedStatus = status;
        auto& client = engine::GameObject::Create("FBAManager").AddComponent<FBAManager>();
        Frames(1);
        // The limit is wall-clock time, because the check runs on a real thread and not on game
        // frames. A check that never comes back fails the expectation below instead of hanging the
        // test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!client.DependencyCheckDone() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // This has to be EXPECT: the ASSERT macros return without a value and do not compile in a
        // function that returns a reference.
        EXPECT_TRUE(client.DependencyCheckDone());
        return client;
    }
    AnalyticsSdk& sdk() { return Services::Get<AnalyticsSdk>(); }
    // Returned by value, so a list taken before a later send does not grow with it.
    std::vector<AnalyticsSink::Event> Events() { return Services::Get<AnalyticsSink>().Events(); }
};

TEST_F(FBAManagerTest, EventsReachBothServicesWithTheirNamesAndKeyedValues) {
    FBAManager& client = StartClient(engine::Device::Platform::Android);
    struct Case {
        const char* label;
        std::function<void()> send;
        // The SDK's name has the value joined on, while the engine's name stops before it and the
        // value travels as a keyed entry: "Rewarded_Unlock_", "Bike_" and 5 give
        // "Rewarded_Unlock_Bike_5" and "Rewarded_Unlock_Bike_" with LevelNumber 5.
        const char* sdkName;
        const char* engineName;
        const char* engineParams;
    };
    const Case cases[] = {
        {"single name", [&] { client.CustomEvent("Main_Menu_Open"); }, "Main_Menu_Open", "Main_Menu_Open",
         "{}"},
        {"text value", [&] { client.CustomEvent("Gameplay_", "Mode_Open_", "PVP"); },
         "Gameplay_Mode_Open_PVP", "Gameplay_Mode_Open_", R"({"Name":"PVP"})"},
        {"number value", [&] { client.CustomEvent("Rewarded_Unlock_", "Bike_", 5); },
         "Rewarded_Unlock_Bike_5", "Rewarded_Unlock_Bike_", R"({"LevelNumber":5})"},
        {"negative number", [&] { client.CustomEvent("Featured_", "Level_", -2); }, "Featured_Level_-2",
         "Featured_Level_", R"({"LevelNumber":-2})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one client and one sink, so each finds its own events by the count
        // before its send: with 2 events there already, its pair is at 2 and 3.
        const std::size_t before = Events().size();
        c.send();
        const auto events = Events();
        // Stops the test here, since the lines below would index past the end if an event were
        // missing.
        ASSERT_EQ(events.size(), before + 2);
        EXPECT_EQ(events[before].service, AnalyticsSdk::kServiceName);
        EXPECT_EQ(events[before].name, c.sdkName);
        // The SDK gets an empty object even for a keyed event, as the value is already in its
        // name.
        EXPECT_EQ(events[before].params, Json::object());
        EXPECT_EQ(events[before + 1].service, engine::EngineAnalytics::kServiceName);
        EXPECT_EQ(events[before + 1].name, c.engineName);
        // Both sides are parsed JSON, so spacing in the expected text does not matter.
        EXPECT_EQ(events[before + 1].params, Json::parse(c.engineParams));
    }
}

TEST_F(FBAManagerTest, EachKeyedEventCarriesExactlyOneEntry) {
    FBAManager& client = StartClient(engine::Device::Platform::Android);
    // Numbers and texts alternate, so an entry left over from the send before would show up as a
    // second key under the other name.
    client.CustomEvent("Featured_", "Level_", 3);
    client.CustomEvent("Event_", "Open_", "Featured");
    client.SendDictionary("End_Campaign_", 12);
    client.SendDictionary("Gameplay_Mode_Open_", "Fun");
    std::vector<Json> keyed;
    // Only the engine's events are kept, so the four expected below say nothing of what
    // SendDictionary hands to the SDK.
    for (const auto& event : Events())
        if (event.service == engine::EngineAnalytics::kServiceName) keyed.push_back(event.params);
    ASSERT_EQ(keyed.size(), 4u);
    EXPECT_EQ(keyed[0], Json::parse(R"({"LevelNumber":3})"));
    EXPECT_EQ(keyed[1], Json::parse(R"({"Name":"Featured"})"));
    EXPECT_EQ(keyed[2], Json::parse(R"({"LevelNumber":12})"));
    EXPECT_EQ(keyed[3], Json::parse(R"({"Name":"Fun"})"));
    // After four sends the client's own dictionary still holds one entry: each send replaces the
    // last one's content instead of adding to it.
    EXPECT_EQ(client._eventDictionary.size(), 1u);
}

struct DependencyCase {
    const char* label;
    engine::Device::Platform platform;
    AnalyticsSdk::DependencyStatus status;
    // Stands for two things the test checks together: the SDK's collection flag, and whether the
    // client's app points at the SDK.
    bool enabled;
    // A part of the expected log text; isError says whether it must be found among the errors or
    // may be at any level.
    const char* logged;
    bool isError;
};

// An available SDK on a desktop is a normal outcome with a plain log line, whereas an unavailable
// one is an error on either platform and names its status.
const DependencyCase kDependencyCases[] = {
    {"AndroidAvailable", engine::Device::Platform::Android, AnalyticsSdk::DependencyStatus::Available, true,
     "collection enabled", false},
    {"DesktopAvailable", engine::Device::Platform::Desktop, AnalyticsSdk::DependencyStatus::Available, false,
     "Not Android", false},
    {"AndroidMissing", engine::Device::Platform::Android, AnalyticsSdk::DependencyStatus::UnavailableMissing,
     false, "UnavailableMissing", true},
    {"DesktopUpdateRequired", engine::Device::Platform::Desktop,
     AnalyticsSdk::DependencyStatus::UnavailableUpdateRequired, false, "UnavailableUpdateRequired", true},
};

class DependencyCheckTest : public FBAManagerTest, public ::testing::WithParamInterface<DependencyCase> {};

TEST_P(DependencyCheckTest, CollectionIsEnabledOnlyWhenTheSdkIsAvailableOnAndroid) {
    const DependencyCase& c = GetParam();
    // Created before the client, so that the lines logged during start-up are captured.
    LogCapture log;
    FBAManager& client = StartClient(c.platform, c.status);
    EXPECT_EQ(sdk().collectionEnabled.load(), c.enabled);
    // Compared with the flag, so in the disabled cases the pointer must not be the SDK.
    EXPECT_EQ(client.app->sdk.load() == &sdk(), c.enabled);
    EXPECT_TRUE(c.isError ? log.ContainsError(c.logged) : log.Contains(c.logged));
    if (!c.isError) {
        // "Not Android" (or the ready line) is all the start-up says; nothing went wrong.
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
    // Events are still handed to the SDK; it keeps them only while collection is on.
    client.CustomEvent("Main_Menu_Open");
    std::size_t sdkEvents = 0;
    // The comparison binds tighter than the addition, so each event adds 1 if it is the SDK's and
    // 0 otherwise.
    for (const auto& event : Events()) sdkEvents += event.service == AnalyticsSdk::kServiceName;
    EXPECT_EQ(sdkEvents, c.enabled ? 1u : 0u);
}

// The labels become the ends of the test names, such as "AndroidMissing", so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Platforms, DependencyCheckTest, ::testing::ValuesIn(kDependencyCases),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(FBAManagerTest, AThrowingSdkIsLoggedAndPlayGoesOn) {
    FBAManager& client = StartClient(engine::Device::Platform::Android);
    // Switched on only after start-up, so the client is fully running when the SDK begins to
    // throw.
    sdk().throwOnLog = true;
    LogCapture log;
    EXPECT_NO_THROW(client.CustomEvent("Shop_Open"));
    EXPECT_TRUE(log.ContainsError("Shop_Open"));
    EXPECT_NO_THROW(client.CustomEvent("Gameplay_", "Mode_Open_", "Fun"));
    EXPECT_NO_THROW(client.CustomEvent("Rewarded_Unlock_", "Bike_", 9));
    // The error carries the SDK's full name with the value joined on, not the shorter engine name.
    EXPECT_TRUE(log.ContainsError("Gameplay_Mode_Open_Fun"));
    EXPECT_TRUE(log.ContainsError("Rewarded_Unlock_Bike_9"));
    // The keyed engine event is sent after the SDK's catch, so it still arrives.
    const auto events = Events();
    // Three sends leave two events. "Shop_Open" has no keyed entry and reaches neither service
    // once the SDK throws, so the list starts with the second send.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Gameplay_Mode_Open_");
    EXPECT_EQ(events[1].name, "Rewarded_Unlock_Bike_");
    EXPECT_EQ(events[1].params, Json::parse(R"({"LevelNumber":9})"));
}

TEST_F(FBAManagerTest, ASecondClientDestroysItselfAndLeavesTheFirstInCharge) {
    FBAManager& first = StartClient(engine::Device::Platform::Android);
    auto& secondObject = engine::GameObject::Create("FBAManager copy");
    secondObject.AddComponent<FBAManager>();
    // Checked before any frame has run: the copy asks for its destruction while it is being added.
    EXPECT_TRUE(secondObject.destroyRequested());
    // Gives the destruction time to happen, and a Start of the copy the chance to show itself if
    // one were still to run.
    Frames(2);
    EXPECT_EQ(FBAManager::Instance->id(), first.id());
    EXPECT_EQ(runtime().FindObjectsOfType<FBAManager>().size(), 1u);
    // The copy never ran its start-up, so collection stays as the first client left it.
    EXPECT_TRUE(sdk().collectionEnabled);
}

}  // namespace
