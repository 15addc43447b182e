#include "sdk/AnalyticsSdk.h"

#include "core/Services.h"
#include "services/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

namespace engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    "id INTEGER PRIMARY KEY, service TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL, "
    "time INTEGER NOT NULL)";

/// `name` cut to at most `limit` bytes without splitting a UTF-8 sequence.
std::string_view CutName(std::string_view name, std::size_t limit) {
    if (name.size() <= limit) return name;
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
    Open(SqliteDatabase::kInMemory);
}

AnalyticsSink::AnalyticsSink(const std::string& path) {
    bool opened = Open(path);
    if (!opened && damaged_) {
        // Events are no one's progress: a file SQLite cannot read is moved aside for a fresh one.
        std::error_code ec;
        std::filesystem::rename(path, path + ".bad", ec);
        for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
        Log::Error("analytics: event file {} was unreadable; moved aside to {}.bad", path, path);
        opened = Open(path);
    }
    if (!opened) {
        Log::Error("analytics: cannot use event file {}; keeping events in memory for this session", path);
        Open(SqliteDatabase::kInMemory);
    }
}

AnalyticsSink::~AnalyticsSink() {
    Close();
}

std::unique_ptr<AnalyticsSink> AnalyticsSink::OpenFile(const std::filesystem::path& dbFile) {
    return std::unique_ptr<AnalyticsSink>(new AnalyticsSink(dbFile.string()));
}

bool AnalyticsSink::Open(const std::string& path) {
    const bool ok =
        db_.Open(path) == SQLITE_OK && UseLog() && db_.Exec(kSchema) == SQLITE_OK &&
        insert_.Prepare(db_, "INSERT INTO events(service, name, params, time) VALUES(?1, ?2, ?3, ?4)",
                        /*persistent=*/true) == SQLITE_OK &&
        select_.Prepare(db_, "SELECT id, service, name, params, time FROM events ORDER BY id",
                        /*persistent=*/true) == SQLITE_OK;
    if (!ok) {
        const int primary = sqlite3_errcode(db_.handle()) & 0xff;
        damaged_ = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
        Log::Error("analytics: cannot open event store {}: {}", path, db_.errorMessage());
        Close();
    }
    return ok;
}

bool AnalyticsSink::UseLog() {
    // Events are not the player's progress: losing some to a power cut is acceptable, so WAL with
    // synchronous=OFF, which never syncs (not even a new log's header or a checkpoint) and still survives
    // a crash of the game. A file a power cut left damaged is set aside at the next open.
    constexpr const char* kLog = "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF";
    SqliteStatement pages;
    const bool fresh = pages.Prepare(db_, "PRAGMA page_count") == SQLITE_OK && pages.Step() == SQLITE_ROW &&
                       pages.ColumnInt(0) == 0;
    pages.Finalize();
    if (!fresh) return db_.Exec(kLog) == SQLITE_OK;
    // A new file gets its table and the log's mark without a sync: switching an empty file to WAL the
    // usual way is a rollback-journal commit (three syncs and the folder's), and the first write into a
    // new log syncs its header. A power cut before the file reaches the disk leaves it empty or damaged,
    // and a damaged one is set aside when the next run opens it.
    return db_.Exec("PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF") == SQLITE_OK &&
           db_.Exec(kSchema) == SQLITE_OK && db_.Exec(kLog) == SQLITE_OK;
}

void AnalyticsSink::Close() {
    insert_.Finalize();
    select_.Finalize();
    db_.Close();
}

void AnalyticsSink::Record(std::string_view service, std::string_view name, const OrderedJson& params) {
    const std::string_view storedName = CutName(name, kMaxEventNameBytes);
    if (storedName.size() != name.size()) {
        Log::Error("analytics: event name of {} bytes cut to {}: '{}...'", name.size(), storedName.size(),
                   storedName.substr(0, 40));
    }
    const std::string paramsText = DumpCompact(params.is_object() ? params : OrderedJson::object());

    std::lock_guard lock(mutex_);
    if (!insert_) return;
    const SqliteStatement::Use use(insert_);
    insert_.Bind(1, service);
    insert_.Bind(2, storedName);
    insert_.Bind(3, paramsText);
    insert_.Bind(4, NowMs());
    insert_.Run("analytics: event '{}' was not stored", storedName);
}

std::vector<AnalyticsSink::Event> AnalyticsSink::Events() const {
    std::vector<Event> events;
    std::lock_guard lock(mutex_);
    if (!select_) return events;
    const SqliteStatement::Use use(select_);
    while (select_.Step() == SQLITE_ROW) {
        Event event;
        event.id = select_.ColumnInt64(0);
        event.service = select_.ColumnText(1).value_or("");
        event.name = select_.ColumnText(2).value_or("");
        event.params = ParseJson(select_.ColumnText(3).value_or("")).value_or(Json::object());
        event.timeMs = select_.ColumnInt64(4);
        events.push_back(std::move(event));
    }
    return events;
}

AnalyticsSdk::~AnalyticsSdk() {
    if (worker_.joinable()) worker_.join();
}

void AnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) {
    if (worker_.joinable()) worker_.join();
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
    LogEvent(name, {});
}

void AnalyticsSdk::LogEvent(std::string_view name, const std::map<std::string, std::string>& parameters) {
    if (throwOnLog) throw std::runtime_error("analytics sdk: LogEvent failed (test switch)");
    if (!collectionEnabled) return;
    OrderedJson params = OrderedJson::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    Services::Get<AnalyticsSink>().Record(kServiceName, name, params);
}

void EngineAnalytics::CustomEvent(std::string_view name) {
    Services::Get<AnalyticsSink>().Record(kServiceName, name, OrderedJson::object());
}

void EngineAnalytics::CustomEvent(std::string_view name, const Parameters& parameters) {
    OrderedJson params = OrderedJson::object();
    for (const auto& entry : parameters) {
        std::visit([&params, &entry](const auto& v) { params[entry.first] = v; }, entry.second);
    }
    Services::Get<AnalyticsSink>().Record(kServiceName, name, params);
}

}  // namespace engine
