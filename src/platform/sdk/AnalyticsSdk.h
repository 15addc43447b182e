#pragma once
// Analytics reporting. The game reports to two services: a third-party analytics SDK and the engine's
// own analytics. Neither backend is reachable from here, so both record into a local SQLite event sink
// (Services::Get<AnalyticsSink>()) that the game or tests can read back.
//
// Event names are only checked for length: longer than kMaxEventNameBytes is cut and logged.
// Event names and parameter values are always bound as SQL parameters.

#include "storage/Json.h"
#include "storage/Sqlite.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace engine {

/// Local store of reported events: table events(id, service, name, params as JSON text, time).
/// Thread-safe (one mutex around the connection).
class AnalyticsSink final {
public:
    static constexpr std::size_t kMaxEventNameBytes = 256;

    struct Event {
        std::int64_t id = 0;
        std::string service;
        std::string name;
        Json params;              // always an object; {} when the event had none
        std::int64_t timeMs = 0;  // ms since the Unix epoch
    };

    /// In-memory sink (tests and the Services default).
    AnalyticsSink();
    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    /// Sink backed by `dbFile`. A file SQLite reports as corrupt is moved aside (`.bad`) for a fresh one;
    /// any other failure falls back to memory with a logged error.
    static std::unique_ptr<AnalyticsSink> OpenFile(const std::filesystem::path& dbFile);

    /// Stores one event. `name` longer than kMaxEventNameBytes is cut at a UTF-8 boundary and logged.
    /// `params` must be an object. Failures are logged, never thrown.
    void Record(std::string_view service, std::string_view name, const OrderedJson& params);

    /// Every stored event, oldest first.
    std::vector<Event> Events() const;

private:
    explicit AnalyticsSink(const std::string& path);
    bool Open(const std::string& path);
    /// Puts the open database in WAL mode, a new file with its table already made.
    bool UseLog();
    void Close();

    mutable std::mutex mutex_;
    SqliteDatabase db_;
    SqliteStatement insert_;
    mutable SqliteStatement select_;  // stepping the read moves only its cursor
    bool damaged_ = false;            // the last Open failed on a file SQLite reads as corrupt
};

/// Local stand-in for the third-party analytics SDK, with its start-up handshake.
class AnalyticsSdk final {
public:
    static constexpr std::string_view kServiceName = "sdk";

    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableMissing,
        UnavailableUpdateRequired,
        UnavailableOther,
    };

    AnalyticsSdk() = default;
    /// Waits for a running dependency check to finish.
    ~AnalyticsSdk();
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    /// Reports simulatedStatus (as set at the time of the call) to `onComplete` on a worker thread.
    /// The callback must not touch Services or other main-thread state; hand results back through an
    /// atomic or a queue. An exception from the callback is logged and dropped. A second call waits for
    /// the first check to finish.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete);

    /// Events are dropped while collection is disabled. Safe from any thread.
    void SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled = enabled; }

    /// Records `name` in the sink under kServiceName. Main thread only.
    /// Throws std::runtime_error when throwOnLog is set (to test callers' handling of SDK failures).
    void LogEvent(std::string_view name);
    /// As above, with string parameters (stored as a JSON object of strings).
    void LogEvent(std::string_view name, const std::map<std::string, std::string>& parameters);

    std::atomic<bool> collectionEnabled{true};
    DependencyStatus simulatedStatus = DependencyStatus::Available;
    bool throwOnLog = false;

private:
    std::thread worker_;
};

/// The engine's own analytics service. Main thread only.
class EngineAnalytics final {
public:
    static constexpr std::string_view kServiceName = "engine";
    using Parameters = std::map<std::string, std::variant<int, std::string>>;

    void CustomEvent(std::string_view name);
    /// Records `name` with `parameters` stored as a JSON object (ints as numbers, strings as strings).
    void CustomEvent(std::string_view name, const Parameters& parameters);
};

}  // namespace engine
