#include "platform/PlayerPrefs.h"

#include "platform/Log.h"
#include "platform/Services.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <system_error>

namespace engine {
namespace {

struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, Finalizer>;

/// Binds a string without copying; the caller keeps the text alive until the statement is reset.
/// An empty view may have a null data pointer, which SQLite would store as NULL rather than "".
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

/// Resets a cached statement and drops its bindings (they point into the caller's strings) on scope exit.
class StatementUse final {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// One row per key; `kind` says which type `value` holds so an int and a string never both answer.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind IN (0, 1)), value NOT NULL"
    ") WITHOUT ROWID";

// Files written alongside the database that belong to it.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

}  // namespace

struct PrefStore::Statements {
    StatementPtr get, set, has, remove, removeAll;
};

PrefStore::PrefStore() {
    fileLabel_ = "memory";
    OpenInMemory();
}

PrefStore::PrefStore(const std::filesystem::path& dbFile) {
    fileLabel_ = dbFile.string();
    std::string error;
    const int rc = TryOpen(fileLabel_, &error);
    if (rc == SQLITE_OK) {
        inMemory_ = false;
        return;
    }
    Log::Error("prefs: cannot use preferences file {}: {}", fileLabel_, error);
    // Another process holding the lock has a healthy file: moving it aside would destroy its settings.
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        Log::Error("prefs: {} is in use; keeping preferences in memory for this session", fileLabel_);
        OpenInMemory();
        return;
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(dbFile, ec)) {
        const std::string bad = fileLabel_ + ".bad";
        std::filesystem::rename(dbFile, bad, ec);
        if (ec) {
            Log::Error("prefs: cannot move {} aside to {}: {}", fileLabel_, bad, ec.message());
        } else {
            Log::Error("prefs: moved the unusable file to {}; starting with fresh preferences", bad);
        }
        // The journal and WAL belong to the bad file; left in place they would be replayed into the new
        // one. An older .bad's companions are dropped so they cannot pair with this one.
        for (const char* suffix : kCompanionSuffixes) {
            const std::string companion = fileLabel_ + suffix;
            if (std::filesystem::exists(companion, ec)) {
                std::filesystem::rename(companion, bad + suffix, ec);
            } else {
                std::filesystem::remove(bad + suffix, ec);
            }
        }
    }
    if (TryOpen(fileLabel_, &error) == SQLITE_OK) {
        inMemory_ = false;
        return;
    }
    Log::Error(
        "prefs: cannot create a fresh preferences file {}: {}; keeping preferences in memory for this "
        "session",
        fileLabel_, error);
    OpenInMemory();
}

PrefStore::~PrefStore() {
    Close();
}

std::unique_ptr<PrefStore> PrefStore::OpenFile(const std::filesystem::path& dbFile) {
    return std::unique_ptr<PrefStore>(new PrefStore(dbFile));
}

int PrefStore::TryOpen(const std::string& path, std::string* error) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto failed = [&](int code) {
        *error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        Close();
        return code & 0xff;
    };
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_busy_timeout(db_, 1000);  // ms; another process mid-write finishes well within this

    // Checks come before anything that writes, so a file that fails them is set aside exactly as found.
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &raw, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    StatementPtr check(raw);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
        check.reset();
        return failed(rc);
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!verdict || std::string_view(verdict) != "ok") {
        // The report lists every damaged page, one per line: keep the log line to its start.
        std::string report = verdict ? std::string(verdict).substr(0, 160) : "no result";
        std::replace(report.begin(), report.end(), '\n', ' ');
        *error = "integrity check failed: " + report;
        check.reset();
        Close();
        return SQLITE_CORRUPT;
    }
    check.reset();

    rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);

    // Statements live as long as the connection; a table with the wrong shape fails here.
    auto statements = std::make_unique<Statements>();
    const std::pair<StatementPtr*, const char*> sources[] = {
        {&statements->get, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&statements->set,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&statements->has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&statements->remove, "DELETE FROM prefs WHERE key = ?1"},
        {&statements->removeAll, "DELETE FROM prefs"},
    };
    for (const auto& [target, sql] : sources) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        if (rc != SQLITE_OK) {
            statements.reset();
            return failed(rc);
        }
        target->reset(raw);
    }

    // WAL with synchronous=FULL: a commit appends to the log and fsyncs it once, so every write is durable
    // on return at one fsync each; rollback-journal (DELETE) mode costs several syncs per commit.
    // In-memory databases silently keep their own "memory" mode.
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        statements.reset();
        return failed(rc);
    }
    statements_ = std::move(statements);
    return SQLITE_OK;
}

void PrefStore::OpenInMemory() {
    inMemory_ = true;
    std::string error;
    if (TryOpen(":memory:", &error) != SQLITE_OK) {
        // Every operation then answers its default; the game still runs.
        Log::Error("prefs: cannot open an in-memory store either: {}; preferences are disabled", error);
    }
}

void PrefStore::Close() {
    statements_.reset();
    sqlite3_close_v2(db_);  // closes now, or once a statement still alive elsewhere is finalized
    db_ = nullptr;
}

void PrefStore::RunWrite(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
    // Autocommit: this one statement is its own transaction, committed (and synced) before step returns.
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Log::Error("prefs: {} '{}' was not saved to {}: {}", action, key, fileLabel_, sqlite3_errmsg(db_));
    }
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    if (!statements_) return defaultValue;
    sqlite3_stmt* statement = statements_->get.get();
    StatementUse use(statement);
    BindText(statement, 1, key);
    if (sqlite3_step(statement) != SQLITE_ROW) return defaultValue;
    if (sqlite3_column_int(statement, 0) != static_cast<int>(Kind::Int)) return defaultValue;
    return sqlite3_column_int(statement, 1);
}

void PrefStore::SetInt(std::string_view key, int value) {
    if (!statements_) return;
    sqlite3_stmt* statement = statements_->set.get();
    StatementUse use(statement);
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
    sqlite3_bind_int(statement, 3, value);
    RunWrite(statement, "set", key);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!statements_) return std::string(defaultValue);
    sqlite3_stmt* statement = statements_->get.get();
    StatementUse use(statement);
    BindText(statement, 1, key);
    if (sqlite3_step(statement) != SQLITE_ROW ||
        sqlite3_column_int(statement, 0) != static_cast<int>(Kind::String)) {
        return std::string(defaultValue);
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)))
                : std::string(defaultValue);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    if (!statements_) return;
    sqlite3_stmt* statement = statements_->set.get();
    StatementUse use(statement);
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(Kind::String));
    BindText(statement, 3, value);
    RunWrite(statement, "set", key);
}

bool PrefStore::HasKey(std::string_view key) const {
    if (!statements_) return false;
    sqlite3_stmt* statement = statements_->has.get();
    StatementUse use(statement);
    BindText(statement, 1, key);
    return sqlite3_step(statement) == SQLITE_ROW;
}

void PrefStore::DeleteKey(std::string_view key) {
    if (!statements_) return;
    sqlite3_stmt* statement = statements_->remove.get();
    StatementUse use(statement);
    BindText(statement, 1, key);
    RunWrite(statement, "delete", key);
}

void PrefStore::DeleteAll() {
    if (!statements_) return;
    sqlite3_stmt* statement = statements_->removeAll.get();
    StatementUse use(statement);
    RunWrite(statement, "delete", "*");
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Services::Get<PrefStore>().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Services::Get<PrefStore>().SetInt(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Services::Get<PrefStore>().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Services::Get<PrefStore>().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Services::Get<PrefStore>().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Services::Get<PrefStore>().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Services::Get<PrefStore>().DeleteAll();
}

}  // namespace engine
