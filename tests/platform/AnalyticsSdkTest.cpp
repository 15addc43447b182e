/*
 * Follows an analytics event from the two front ends, EngineAnalytics and AnalyticsSdk, into the
 * AnalyticsSink that Services holds, and reads it back through Events(). The first tests go
 * through that shared sink, so Services is reset around each of them. The SDK tests also cover its
 * switches and the worker thread that runs dependency checks. The last three tests open sinks of
 * their own on a file in a DataFolder, and check what a later open of the same file finds after a
 * kill, damage or a normal close.
 */
#include "core/Services.h"
#include "sdk/AnalyticsSdk.h"
#include "services/Log.h"
#include "storage/DataFolder.h"
#include "storage/SyncCount.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

// Wall-clock milliseconds since the epoch, because the result is compared with event.timeMs. A
// steady clock has another origin and could not bracket it.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Resets Services on both sides of a test: the tests assert exact event counts, so an event left
// by an earlier one would break them.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { Services::Reset(); }
    void TearDown() override { Services::Reset(); }
};

TEST_F(AnalyticsTest, EventsOfBothServicesRoundTripThroughTheSink) {
    const std::int64_t before = NowMs();
    EngineAnalytics engineAnalytics;
    AnalyticsSdk sdk;
    // The bike value holds a quote and SQL text, so the comparison below fails if a value is ever
    // pasted into a statement instead of being stored as data.
    engineAnalytics.CustomEvent("race_finished",
                                {{"level", 3}, {"bike", "Goat'); DROP TABLE events; --"}, {"coins", -40}});
    sdk.LogEvent("level_start");
    engineAnalytics.CustomEvent("menu_opened");

    const auto events = Services::Get<AnalyticsSink>().Events();
    // Fatal on purpose: the lines below index events[0] to events[2], which would read past the
    // end if an event were missing.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].service, EngineAnalytics::kServiceName);
    EXPECT_EQ(events[0].name, "race_finished");
    EXPECT_EQ(events[0].params,
              Json::parse(R"({"level":3,"bike":"Goat'); DROP TABLE events; --","coins":-40})"));
    EXPECT_EQ(events[1].service, AnalyticsSdk::kServiceName);
    EXPECT_EQ(events[1].name, "level_start");
    EXPECT_EQ(events[1].params, Json::object());
    EXPECT_EQ(events[2].name, "menu_opened");
    // Ids rise in recording order even when the two events come from different services.
    EXPECT_LT(events[0].id, events[1].id);
    for (const auto& event : events) {
        EXPECT_GE(event.timeMs, before);
        EXPECT_LE(event.timeMs, NowMs());
    }
}

TEST_F(AnalyticsTest, LongNamesAreCutAtACharacterBoundaryAndLogged) {
    struct Case {
        std::string name;
        std::string stored;
    };
    const std::string limit(AnalyticsSink::kMaxEventNameBytes, 'a');
    const std::string almost(AnalyticsSink::kMaxEventNameBytes - 1, 'a');
    // With a limit of N bytes, the third name is N + 1 long. A plain cut at N would keep \xC3
    // without its \xA9 and leave broken UTF-8, so the stored name has N - 1 bytes.
    const Case cases[] = {
        {limit, limit},
        {limit + "overflow", limit},
        {almost + "\xC3\xA9", almost},  // a two-byte letter straddling the limit goes whole
    };
    AnalyticsSink& sink = Services::Get<AnalyticsSink>();
    for (const Case& c : cases) {
        // A new capture for each case, so the error logged for one name cannot satisfy the check
        // for the next.
        LogCapture log;
        sink.Record("engine", c.name, OrderedJson::object());
        EXPECT_EQ(sink.Events().back().name, c.stored);
        // Holds in both directions: a shortened name must log an error, and a name of exactly the
        // limit must not.
        EXPECT_EQ(log.ContainsError("cut"), c.stored.size() != c.name.size());
    }
}

TEST_F(AnalyticsTest, DisabledCollectionDropsSdkEvents) {
    AnalyticsSdk sdk;
    sdk.SetAnalyticsCollectionEnabled(false);
    sdk.LogEvent("dropped");
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.LogEvent("kept");
    // Only one event is left: those logged while collection is off are discarded, not queued until
    // it is switched on again.
    const auto events = Services::Get<AnalyticsSink>().Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "kept");
}

TEST_F(AnalyticsTest, ThrowOnLogThrowsAndRecordsNothing) {
    AnalyticsSdk sdk;
    sdk.throwOnLog = true;
    EXPECT_THROW(sdk.LogEvent("boom"), std::runtime_error);
    EXPECT_TRUE(Services::Get<AnalyticsSink>().Events().empty());
}

TEST_F(AnalyticsTest, DependencyCheckCompletesOnAWorkerThread) {
    // Declared first so the SDK (which joins its worker) is destroyed before the promise.
    std::promise<std::pair<std::thread::id, AnalyticsSdk::DependencyStatus>> done;
    AnalyticsSdk sdk;
    sdk.simulatedStatus = AnalyticsSdk::DependencyStatus::UnavailableUpdateRequired;
    // Runs on the worker and uses sdk and done by reference. set_value comes last, so once the
    // future is ready the change to collectionEnabled has been made and can be read from the test
    // thread.
    sdk.CheckAndFixDependenciesAsync([&](AnalyticsSdk::DependencyStatus status) {
        sdk.SetAnalyticsCollectionEnabled(status == AnalyticsSdk::DependencyStatus::Available);
        done.set_value({std::this_thread::get_id(), status});
    });
    // The status is the one set when the check started, not a later change.
    sdk.simulatedStatus = AnalyticsSdk::DependencyStatus::Available;

    auto result = done.get_future();
    // The time limit turns a callback that never comes into a failure; a bare get() would block
    // for ever.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto [threadId, status] = result.get();
    EXPECT_NE(threadId, std::this_thread::get_id());
    EXPECT_EQ(status, AnalyticsSdk::DependencyStatus::UnavailableUpdateRequired);
    EXPECT_FALSE(sdk.collectionEnabled);
}

TEST_F(AnalyticsTest, ThrowingCallbackIsLoggedNotFatal) {
    LogCapture log;
    {
        AnalyticsSdk sdk;
        // An exception that escapes a thread's function ends the process, so the worker has to
        // catch this one and log its text.
        sdk.CheckAndFixDependenciesAsync(
            [](AnalyticsSdk::DependencyStatus) { throw std::runtime_error("nope"); });
        // A second check waits for the first; the destructor then waits for this one.
        sdk.CheckAndFixDependenciesAsync([](AnalyticsSdk::DependencyStatus) {});
    }
    EXPECT_TRUE(log.ContainsError("nope"));
}

TEST_F(AnalyticsTest, FileSinkIsReadableAfterAKillAndAfterItsFileWasSpoiled) {
    // A new file is made without syncs: whatever a killed run or a spoiled file leaves, the next run
    // opens a sink on disk that keeps its events.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> before;
        std::size_t eventsLeft;
    };
    const Case cases[] = {
        {"a run killed after two events",
         [](const auto& file) {
             const pid_t child = fork();
             ASSERT_GE(child, 0);
             if (child == 0) {
                 auto sink = AnalyticsSink::OpenFile(file);
                 sink->Record("engine", "first", {{"n", 1}});
                 sink->Record("engine", "second", {{"n", 2}});
                 // SIGKILL cannot be handled, so the child stops here with its sink still open: no
                 // destructor runs, and it never goes on into the parent's part of the test.
                 raise(SIGKILL);
             }
             int status = 0;
             // Waits until the child is dead, so the parent opens the file only after the kill.
             ASSERT_EQ(waitpid(child, &status, 0), child);
         },
         2},
        {"a file of garbage bytes",
         [](const auto& file) { std::ofstream(file, std::ios::binary) << std::string(5000, '\x5a'); }, 0},
        {"a file cut inside its header", [](const auto& file) { std::ofstream(file) << "SQLite format 3"; },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        const auto file = folder.Root() / "events.db";
        c.before(file);
        LogCapture log;
        // Each OpenFile result is a temporary that closes at the end of its statement, so these
        // three statements act as three runs on one file. After the killed child they see 2
        // events, add one, then read 3.
        EXPECT_EQ(AnalyticsSink::OpenFile(file)->Events().size(), c.eventsLeft);
        AnalyticsSink::OpenFile(file)->Record("engine", "after", OrderedJson::object());
        const auto events = AnalyticsSink::OpenFile(file)->Events();
        ASSERT_EQ(events.size(), c.eventsLeft + 1);
        EXPECT_EQ(events.back().name, "after");
    }
}

TEST_F(AnalyticsTest, FileSinkNeverWaitsForTheDisk) {
    // Events are no one's progress: making the file, its log, the events and the checkpoint at close
    // cost no sync, in this run or the next.
    DataFolder folder;
    const auto file = folder.Root() / "events.db";
    const long before = StorageSyncCount();
    for (int run = 0; run < 2; ++run) {
        // The sink is closed at the end of each pass, so the sync count covers closing too, and
        // the second pass opens a file that already exists.
        auto sink = AnalyticsSink::OpenFile(file);
        for (int event = 0; event < 100; ++event) sink->Record("engine", "tick", {{"n", event}});
    }
    EXPECT_EQ(StorageSyncCount(), before);
    EXPECT_EQ(AnalyticsSink::OpenFile(file)->Events().size(), 200u);
}

TEST_F(AnalyticsTest, FileSinkKeepsEventsAndFallsBackToMemory) {
    DataFolder folder;
    const auto file = folder.Root() / "events.db";
    AnalyticsSink::OpenFile(file)->Record("engine", "first", {{"n", 1}});
    EXPECT_EQ(AnalyticsSink::OpenFile(file)->Events().at(0).params, Json::parse(R"({"n":1})"));

    // A directory of that name cannot be opened as a database file, which forces the fallback. The
    // caller still gets a working sink, and the failure shows only in the log.
    std::filesystem::create_directory(folder.Root() / "blocked.db");
    LogCapture log;
    auto sink = AnalyticsSink::OpenFile(folder.Root() / "blocked.db");
    EXPECT_TRUE(log.ContainsError("blocked.db"));
    sink->Record("engine", "still works", OrderedJson::object());
    EXPECT_EQ(sink->Events().size(), 1u);
}

}  // namespace
}  // namespace engine
