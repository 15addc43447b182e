#include "storage/PlayerPrefs.h"

#include "services/Log.h"
#include "core/Services.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>

namespace engine {
namespace {

// One row per key; `kind` says which type `value` holds so an int and a string never both answer.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind IN (0, 1)), value NOT NULL"
    ") WITHOUT ROWID";

// Files written alongside the database that belong to it.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

}  // namespace

struct PrefStore::Statements {
    SqliteStatement get, set, has, remove, removeAll;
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
    int rc = db_.Open(path);
    const auto failed = [&](int code) {
        *error = db_.errorMessage();
        Close();
        return code & 0xff;
    };
    if (rc != SQLITE_OK) return failed(rc);
    db_.SetBusyTimeout(1000);  // ms; another process mid-write finishes well within this

    // Checks come before anything that writes, so a file that fails them is set aside exactly as found.
    SqliteStatement check;
    rc = check.Prepare(db_, "PRAGMA quick_check");
    if (rc != SQLITE_OK) return failed(rc);
    rc = check.Step();
    if (rc != SQLITE_ROW) {
        check.Finalize();
        return failed(rc);
    }
    const std::optional<std::string> verdict = check.ColumnText(0);
    if (!verdict || *verdict != "ok") {
        // The report lists every damaged page, one per line: keep the log line to its start.
        std::string report = verdict ? verdict->substr(0, 160) : "no result";
        std::replace(report.begin(), report.end(), '\n', ' ');
        *error = "integrity check failed: " + report;
        check.Finalize();
        Close();
        return SQLITE_CORRUPT;
    }
    check.Finalize();

    rc = db_.Exec(kSchema);
    if (rc != SQLITE_OK) return failed(rc);

    // Statements live as long as the connection; a table with the wrong shape fails here.
    auto statements = std::make_unique<Statements>();
    const std::pair<SqliteStatement*, const char*> sources[] = {
        {&statements->get, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&statements->set,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&statements->has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&statements->remove, "DELETE FROM prefs WHERE key = ?1"},
        {&statements->removeAll, "DELETE FROM prefs"},
    };
    for (const auto& [target, sql] : sources) {
        rc = target->Prepare(db_, sql, /*persistent=*/true);
        if (rc != SQLITE_OK) {
            statements.reset();
            return failed(rc);
        }
    }

    // WAL with synchronous=FULL: a commit appends to the log and fsyncs it once, so every write is durable
    // on return at one fsync each; rollback-journal (DELETE) mode costs several syncs per commit.
    // In-memory databases silently keep their own "memory" mode.
    rc = db_.Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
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
    if (TryOpen(SqliteDatabase::kInMemory, &error) != SQLITE_OK) {
        // Every operation then answers its default; the game still runs.
        Log::Error("prefs: cannot open an in-memory store either: {}; preferences are disabled", error);
    }
}

void PrefStore::Close() {
    statements_.reset();
    db_.Close();
}

template <class Value>
void PrefStore::Store(std::string_view key, Kind kind, Value value) {
    if (!statements_) return;
    SqliteStatement& set = statements_->set;
    const SqliteStatement::Use use(set);
    set.Bind(1, key);
    set.Bind(2, static_cast<int>(kind));
    set.Bind(3, value);
    RunWrite(set, "set", key);
}

void PrefStore::RunWrite(SqliteStatement& statement, std::string_view action, std::string_view key) {
    statement.Run("prefs: {} '{}' was not saved to {}", action, key, fileLabel_);
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    if (!statements_) return defaultValue;
    SqliteStatement& get = statements_->get;
    const SqliteStatement::Use use(get);
    get.Bind(1, key);
    if (get.Step() != SQLITE_ROW) return defaultValue;
    if (get.ColumnInt(0) != static_cast<int>(Kind::Int)) return defaultValue;
    return get.ColumnInt(1);
}

void PrefStore::SetInt(std::string_view key, int value) {
    Store(key, Kind::Int, value);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!statements_) return std::string(defaultValue);
    SqliteStatement& get = statements_->get;
    const SqliteStatement::Use use(get);
    get.Bind(1, key);
    if (get.Step() != SQLITE_ROW || get.ColumnInt(0) != static_cast<int>(Kind::String)) {
        return std::string(defaultValue);
    }
    return get.ColumnText(1).value_or(std::string(defaultValue));
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Store(key, Kind::String, value);
}

bool PrefStore::HasKey(std::string_view key) const {
    if (!statements_) return false;
    SqliteStatement& has = statements_->has;
    const SqliteStatement::Use use(has);
    has.Bind(1, key);
    return has.Step() == SQLITE_ROW;
}

void PrefStore::DeleteKey(std::string_view key) {
    if (!statements_) return;
    SqliteStatement& remove = statements_->remove;
    const SqliteStatement::Use use(remove);
    remove.Bind(1, key);
    RunWrite(remove, "delete", key);
}

void PrefStore::DeleteAll() {
    if (!statements_) return;
    SqliteStatement& removeAll = statements_->removeAll;
    const SqliteStatement::Use use(removeAll);
    RunWrite(removeAll, "delete", "*");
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
