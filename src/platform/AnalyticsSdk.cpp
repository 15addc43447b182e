/*
 * Stores analytics events as rows of a SQLite table and offers two front ends that write to it.
 * LogEvent and both CustomEvent overloads fetch the shared AnalyticsSink from Services and call
 * Record, which inserts one row; Events reads the rows back. Open prepares the two statements that
 * Record and Events reuse, and Close sets them to null, so a null statement means the store is
 * unavailable. One mutex guards both statements.
 */
#include "platform/AnalyticsSdk.h"

#include "platform/Log.h"
#include "platform/Services.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

namespace engine {
namespace {

// INTEGER PRIMARY KEY makes id the rowid, which SQLite assigns itself because the INSERT in Open
// names no id.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    "id INTEGER PRIMARY KEY, service TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL, "
    "time INTEGER NOT NULL)";

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC stores the pointer without a copy, so the text must live until the bindings
    // are cleared. An empty view may have a null pointer, which would bind NULL and break the NOT
    // NULL columns.
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The byte count is asked after the text, so it describes the UTF-8 form, and it keeps any
    // embedded zero bytes.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

/// `name` cut to at most `limit` bytes without splitting a UTF-8 sequence.
std::string_view CutName(std::string_view name, std::size_t limit) {
    if (name.size() <= limit) return name;
    // name[cut] is the first byte dropped; while it is a continuation byte (10xxxxxx), the cut
    // moves back. With limit 4, "abcé" has 5 bytes and name[4] is the second half of é, so the cut
    // falls to 3 and leaves "abc".
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0u) == 0x80u) --cut;
    return name.substr(0, cut);
}

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

AnalyticsSink::AnalyticsSink() {
    Open(":memory:");
}

AnalyticsSink::AnalyticsSink(const std::string& path) {
    // A failed Open has already closed and nulled its handles, so the second attempt starts from
    // an empty state.
    if (!Open(path)) {
        Log::Error("analytics: cannot use event file {}; keeping events in memory for this session", path);
        Open(":memory:");
    }
}

AnalyticsSink::~AnalyticsSink() {
    Close();
}

std::unique_ptr<AnalyticsSink> AnalyticsSink::OpenFile(const std::filesystem::path& dbFile) {
    return std::unique_ptr<AnalyticsSink>(new AnalyticsSink(dbFile.string()));
}

bool AnalyticsSink::Open(const std::string& path) {
    // Losing the last few events to a power cut is acceptable, so WAL with synchronous=NORMAL: no fsync
    // per event, and a crash still never corrupts the file.
    const bool ok =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db_, "INSERT INTO events(service, name, params, time) VALUES(?1, ?2, ?3, ?4)", -1,
                           SQLITE_PREPARE_PERSISTENT, &insert_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db_, "SELECT id, service, name, params, time FROM events ORDER BY id", -1,
                           SQLITE_PREPARE_PERSISTENT, &select_, nullptr) == SQLITE_OK;
    if (!ok) {
        // SQLite can return a handle even when opening fails, and the message belongs to it, so it
        // is read before Close.
        Log::Error("analytics: cannot open event store {}: {}", path,
                   db_ ? sqlite3_errmsg(db_) : "out of memory");
        Close();
    }
    return ok;
}

void AnalyticsSink::Close() {
    // Statements go before their connection. All three calls accept null, so this also works after
    // a partly failed Open.
    sqlite3_finalize(insert_);
    sqlite3_finalize(select_);
    sqlite3_close_v2(db_);
    insert_ = select_ = nullptr;
    db_ = nullptr;
}

void AnalyticsSink::Record(std::string_view service, std::string_view name, const OrderedJson& params) {
    const std::string_view storedName = CutName(name, kMaxEventNameBytes);
    if (storedName.size() != name.size()) {
        Log::Error("analytics: event name of {} bytes cut to {}: '{}...'", name.size(), storedName.size(),
                   storedName.substr(0, 40));
    }
    // Anything but a JSON object is stored as {}. The string is a local so that it outlives the
    // binding that points to it.
    const std::string paramsText = DumpCompact(params.is_object() ? params : OrderedJson::object());

    std::lock_guard lock(mutex_);
    if (!insert_) return;
    BindText(insert_, 1, service);
    BindText(insert_, 2, storedName);
    BindText(insert_, 3, paramsText);
    sqlite3_bind_int64(insert_, 4, NowMs());
    // A failed insert loses this event only: the reset below still runs and readies the statement
    // for the next one.
    if (sqlite3_step(insert_) != SQLITE_DONE) {
        Log::Error("analytics: event '{}' was not stored: {}", storedName, sqlite3_errmsg(db_));
    }
    sqlite3_reset(insert_);
    // Reset alone keeps the bindings, which point at text that dies with this call.
    sqlite3_clear_bindings(insert_);
}

std::vector<AnalyticsSink::Event> AnalyticsSink::Events() const {
    std::vector<Event> events;
    std::lock_guard lock(mutex_);
    if (!select_) return events;
    // Any result but a row ends the loop, so a read error yields the events gathered so far.
    while (sqlite3_step(select_) == SQLITE_ROW) {
        Event event;
        event.id = sqlite3_column_int64(select_, 0);
        event.service = ColumnText(select_, 1);
        event.name = ColumnText(select_, 2);
        event.params = ParseJson(ColumnText(select_, 3)).value_or(Json::object());
        event.timeMs = sqlite3_column_int64(select_, 4);
        events.push_back(std::move(event));
    }
    // Rewinds the shared statement for the next call and ends its read of the database.
    sqlite3_reset(select_);
    return events;
}

AnalyticsSdk::~AnalyticsSdk() {
    // Destroying a joinable std::thread terminates the process, so this waits for the callback to
    // finish.
    if (worker_.joinable()) worker_.join();
}

void AnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) {
    // Assigning over a joinable thread would terminate too, so a second call blocks until the
    // first callback is done.
    if (worker_.joinable()) worker_.join();
    // The status is copied here, so later changes to simulatedStatus do not reach a running check.
    // The callback runs on the worker thread.
    worker_ = std::thread([status = simulatedStatus, onComplete = std::move(onComplete)] {
        try {
            if (onComplete) onComplete(status);
        } catch (const std::exception& e) {
            Log::Error("analytics: dependency check callback failed: {}", e.what());
        } catch (...) {
            Log::Error("analytics: dependency check callback failed");
        }
    });
}

void AnalyticsSdk::LogEvent(std::string_view name) {
    // Tested before collectionEnabled, so the switch throws even with collection off.
    if (throwOnLog) throw std::runtime_error("analytics sdk: LogEvent failed (test switch)");
    if (!collectionEnabled) return;
    Services::Get<AnalyticsSink>().Record(kServiceName, name, OrderedJson::object());
}

void EngineAnalytics::CustomEvent(std::string_view name) {
    Services::Get<AnalyticsSink>().Record(kServiceName, name, OrderedJson::object());
}

void EngineAnalytics::CustomEvent(std::string_view name, const Parameters& parameters) {
    OrderedJson params = OrderedJson::object();
    for (const auto& [key, value] : parameters) {
        // The visit passes on whichever type the variant holds; an empty parameter set leaves {},
        // as in the overload above.
        std::visit([&params, &key](const auto& v) { params[key] = v; }, value);
    }
    Services::Get<AnalyticsSink>().Record(kServiceName, name, params);
}

}  // namespace engine
