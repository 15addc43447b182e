#include "storage/PlayerPrefs.h"

#include "core/Services.h"
#include "services/Log.h"
#include "storage/DataFolder.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

// One row per key; `kind` says which type `value` holds so an int and a string never both answer.
constexpr const char* kPrefsSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind IN (0, 1)), value NOT NULL"
    ") WITHOUT ROWID";

// Files written alongside the database that belong to it.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

// A fault in the file itself: it will fail the same way every run, so it is set aside.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// No database yet: the file is absent or empty, no log of an earlier one is beside it, and its folder
// is one this process can make files in.
bool IsNew(const std::filesystem::path& dbFile) {
    // A missing file sets `ec` as well as answering not_found.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(dbFile, ec);
    if (status.type() != std::filesystem::file_type::not_found) {
        if (!std::filesystem::is_regular_file(status) || std::filesystem::file_size(dbFile, ec) != 0 || ec)
            return false;
    }
    const auto log = std::filesystem::symlink_status(dbFile.string() + "-wal", ec);
    if (log.type() != std::filesystem::file_type::not_found) return false;
    const std::filesystem::path folder = dbFile.parent_path().empty() ? "." : dbFile.parent_path();
    return std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// The log's length in frames: SQLite copies it into the file (a checkpoint) and starts it again from the
// top once it holds this many, so a log made this long at the start never has to grow.
constexpr int kLogFrames = 256;
// A log begins with a 32-byte header; each frame is a 24-byte frame header and one page.
constexpr sqlite3_int64 kLogHeaderBytes = 32;
constexpr sqlite3_int64 kFrameHeaderBytes = 24;

// Makes the log of a new database, zero-filled to the length it will have once in use (a few frames
// spare for the commit that crosses the checkpoint's mark). A commit into blocks the file already has
// waits for one sync of its bytes; a commit that grows the file waits for its new size to reach the
// disk too, about twice as long. Zeros are no valid log header, so SQLite reads the log as empty.
// False, with nothing left behind, when it cannot be made whole; a log that exists already is not
// touched (another run made it).
bool MakeFullSizeLog(const std::string& path, sqlite3_int64 pageBytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    constexpr int kSpareFrames = 8;
    sqlite3_int64 left = kLogHeaderBytes + (kLogFrames + kSpareFrames) * (kFrameHeaderBytes + pageBytes);
    const std::vector<char> zeros(64 * 1024, 0);
    bool written = true;
    while (written && left > 0) {
        const auto chunk = static_cast<std::size_t>(std::min<sqlite3_int64>(left, zeros.size()));
        const ssize_t n = ::write(fd, zeros.data(), chunk);
        written = n > 0;
        if (written) left -= n;
    }
    written = ::close(fd) == 0 && written;
    if (!written) ::unlink(path.c_str());
    return written;
}

// The page size a database image declares: header bytes 16 and 17, big-endian, 1 standing for 65536.
sqlite3_int64 PageBytes(const unsigned char* image) {
    const int declared = image[16] << 8 | image[17];
    return declared == 1 ? 65536 : declared;
}

bool IsRegularOrAbsent(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

}  // namespace

struct PrefStore::Statements {
    SqliteStatement get, set, remove, removeAll, all;
};

PrefStore::PrefStore() {
    fileLabel_ = "memory";
    OpenInMemory();
}

PrefStore::PrefStore(const std::filesystem::path& dbFile) {
    fileLabel_ = dbFile.string();
    std::string error;
    if (IsNew(dbFile)) {
        // Nothing to keep yet: the file is made by the first commit that has something to write, so a
        // run that changes nothing leaves no file and costs no sync.
        OpenInMemory();
        inMemory_ = !statements_;
        if (!inMemory_) fileToCreate_ = dbFile;
        return;
    }
    // A FIFO would block the read-only copy below and a device would take writes into nowhere.
    OpenResult result = OpenResult::Unavailable;
    if (IsRegularOrAbsent(dbFile)) {
        result = TryOpen(fileLabel_, &error);
    } else {
        error = "not a regular file";
    }
    if (result == OpenResult::Damaged) {
        Log::Error("prefs: cannot use preferences file {}: {}", fileLabel_, error);
        SetAside(dbFile);
        result = TryOpen(fileLabel_, &error);
    }
    if (result == OpenResult::Ok) {
        inMemory_ = false;
        return;
    }
    // Full disk, no permission, read-only, locked, I/O error: the file may be healthy and usable again
    // next run, so it is not touched.
    Log::Error(
        "prefs: cannot use preferences file {}: {}; it is left as it is and preferences are kept in "
        "memory for this run",
        fileLabel_, error);
    OpenInMemory();
    CopyRowsFrom(fileLabel_);
}

PrefStore::~PrefStore() {
    // A last try for changes a full disk refused: it may have room again by now.
    if (!unsaved_.empty() || unsavedDeleteAll_) SaveUnsaved();
    Close();
}

std::unique_ptr<PrefStore> PrefStore::OpenFile(const std::filesystem::path& dbFile) {
    return std::unique_ptr<PrefStore>(new PrefStore(dbFile));
}

PrefStore::OpenResult PrefStore::TryOpen(const std::string& path, std::string* error) {
    const auto failed = [&](OpenResult result) {
        *error = db_.errorMessage();
        Close();
        return result;
    };
    const auto classified = [&](int code) {
        return failed(IsDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable);
    };
    int rc = db_.Open(path);
    if (rc != SQLITE_OK) return classified(rc);
    if (db_.isReadOnly()) {
        *error = "the file is read-only";
        Close();
        return OpenResult::Unavailable;
    }
    db_.SetBusyTimeout(1000);  // ms; another process mid-write finishes well within this

    // Checks come before anything that writes, so a file that fails them is set aside exactly as found.
    SqliteStatement check;
    rc = check.Prepare(db_, "PRAGMA quick_check");
    if (rc != SQLITE_OK) return classified(rc);
    rc = check.Step();
    if (rc != SQLITE_ROW) {
        check.Finalize();
        return classified(rc);
    }
    const std::optional<std::string> verdict = check.ColumnText(0);
    if (!verdict || *verdict != "ok") {
        // The report lists every damaged page, one per line: keep the log line to its start.
        std::string report = verdict ? verdict->substr(0, 160) : "no result";
        std::replace(report.begin(), report.end(), '\n', ' ');
        check.Finalize();
        Close();
        *error = "integrity check failed: " + report;
        return OpenResult::Damaged;
    }
    check.Finalize();

    // A new file takes the log before its table: made in rollback-journal mode, the table would cost a
    // second round of syncs. An existing file is left as found until its shape has passed below.
    SqliteStatement pages;
    rc = pages.Prepare(db_, "PRAGMA page_count");
    if (rc != SQLITE_OK) return classified(rc);
    const bool fresh = pages.Step() == SQLITE_ROW && pages.ColumnInt(0) == 0;
    pages.Finalize();
    if (fresh) {
        rc = UseLog();
        if (rc != SQLITE_OK) return classified(rc);
    }
    rc = db_.Exec(kPrefsSchema);
    if (rc != SQLITE_OK) return classified(rc);

    // Statements live as long as the connection; a table with the wrong shape fails here with a plain
    // SQLITE_ERROR, which no retry will mend.
    auto statements = std::make_unique<Statements>();
    const std::pair<SqliteStatement*, const char*> sources[] = {
        {&statements->get, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&statements->set,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&statements->remove, "DELETE FROM prefs WHERE key = ?1"},
        {&statements->removeAll, "DELETE FROM prefs"},
        {&statements->all, "SELECT key, kind, value FROM prefs"},
    };
    for (const auto& [target, sql] : sources) {
        rc = target->Prepare(db_, sql, /*persistent=*/true);
        if (rc != SQLITE_OK) {
            statements.reset();
            return failed(rc == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable);
        }
    }

    if (!fresh) {
        rc = UseLog();
        if (rc != SQLITE_OK) {
            statements.reset();
            return classified(rc);
        }
    }
    statements_ = std::move(statements);
    return OpenResult::Ok;
}

int PrefStore::UseLog() {
    // WAL with synchronous=FULL: a commit appends to the log and fsyncs it once, so every commit is
    // durable on return at one fsync each; rollback-journal (DELETE) mode costs several syncs per commit.
    // In-memory databases silently keep their own "memory" mode.
    const int rc = db_.Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
    // The log is kept when the store closes: a commit that overwrites log pages already on disk syncs
    // faster than one that grows the file, and a run that changed nothing costs no sync at exit. It is
    // copied in (and started again) by SQLite's own checkpoint once it holds kLogFrames pages, the length
    // a new log is made at; what it holds is durable either way.
    if (rc == SQLITE_OK) db_.Exec(("PRAGMA wal_autocheckpoint=" + std::to_string(kLogFrames)).c_str());
    int persistLog = 1;
    sqlite3_file_control(db_.handle(), "main", SQLITE_FCNTL_PERSIST_WAL, &persistLog);
    sqlite3_db_config(db_.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return rc;
}

void PrefStore::SetAside(const std::filesystem::path& dbFile) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dbFile, ec)) return;
    const std::string bad = fileLabel_ + ".bad";
    std::filesystem::rename(dbFile, bad, ec);
    if (ec) {
        Log::Error("prefs: cannot move {} aside to {}: {}", fileLabel_, bad, ec.message());
        return;
    }
    Log::Error("prefs: moved the unusable file to {}; starting with fresh preferences", bad);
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

void PrefStore::OpenInMemory() {
    inMemory_ = true;
    std::string error;
    if (TryOpen(SqliteDatabase::kInMemory, &error) != OpenResult::Ok) {
        // The unsaved-changes map still answers for this run.
        Log::Error("prefs: cannot open an in-memory store either: {}; preferences last only this run", error);
    }
}

std::optional<std::pair<std::string, PrefStore::Value>> PrefStore::ReadRow(const SqliteStatement& rows) {
    std::optional<std::string> key = rows.ColumnText(0);
    if (!key) return std::nullopt;
    if (rows.ColumnInt(1) == static_cast<int>(Kind::Int))
        return std::pair{std::move(*key), Value(rows.ColumnInt(2))};
    return std::pair{std::move(*key), Value(rows.ColumnText(2).value_or(""))};
}

void PrefStore::CopyRowsFrom(const std::string& path) {
    SqliteDatabase source;
    SqliteStatement rows;
    if (!std::filesystem::is_regular_file(path) || source.OpenReadOnly(path) != SQLITE_OK) return;
    source.SetBusyTimeout(1000);
    if (rows.Prepare(source, "SELECT key, kind, value FROM prefs") != SQLITE_OK) return;
    int count = 0;
    while (rows.Step() == SQLITE_ROW) {
        if (const auto row = ReadRow(rows)) {
            unsaved_.insert_or_assign(row->first, row->second);
            ++count;
        }
    }
    SaveUnsaved();
    Log::Info("prefs: read {} values from {} for this run", count, path);
}

void PrefStore::Close() {
    statements_.reset();
    saved_.clear();
    db_.Close();
}

std::optional<PrefStore::Value> PrefStore::Read(std::string_view key) const {
    if (const auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    if (unsavedDeleteAll_ || !statements_) return std::nullopt;
    if (const auto it = saved_.find(key); it != saved_.end()) return it->second;
    SqliteStatement& get = statements_->get;
    const SqliteStatement::Use use(get);
    get.Bind(1, key);
    std::optional<Value> value;
    if (get.Step() == SQLITE_ROW) {
        value = get.ColumnInt(0) == static_cast<int>(Kind::Int) ? Value(get.ColumnInt(1))
                                                                : Value(get.ColumnText(1).value_or(""));
    }
    saved_.emplace(std::string(key), value);
    return value;
}

void PrefStore::Change(std::string_view key, std::optional<Value> value) {
    // Writing what a key already holds changes nothing and costs no commit: the game re-marks some flags
    // at every start.
    if (Read(key) == value) return;
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    changedSinceCommit_ = true;
}

void PrefStore::Commit() {
    if (!std::exchange(changedSinceCommit_, false)) return;
    SaveUnsaved();
}

void PrefStore::SaveUnsaved() {
    if (!statements_) return;
    std::optional<std::string> error = WriteUnsaved();
    if (!error && !fileToCreate_.empty()) error = CreateFile();
    if (!error) {
        if (saveFailing_) Log::Info("prefs: the changes kept in memory are now saved to {}", fileLabel_);
        saveFailing_ = false;
        if (unsavedDeleteAll_) saved_.clear();
        for (auto& [key, value] : unsaved_) saved_.insert_or_assign(key, std::move(value));
        unsaved_.clear();
        unsavedDeleteAll_ = false;
        return;
    }
    if (!saveFailing_) {
        Log::Error(
            "prefs: changes were not saved to {}: {}; {} kept in memory for this run and written again "
            "after the next change",
            fileLabel_, *error, unsaved_.size() == 1 ? "'" + unsaved_.begin()->first + "' is" : "they are");
    }
    saveFailing_ = true;
}

std::optional<std::string> PrefStore::WriteUnsaved() {
    const auto failed = [&]() -> std::optional<std::string> {
        std::string message = db_.errorMessage();
        // Some failures (a full disk) end the transaction themselves; others leave it open.
        if (db_.inTransaction()) db_.Exec("ROLLBACK");
        return message;
    };
    if (db_.Exec("BEGIN") != SQLITE_OK) return failed();
    if (unsavedDeleteAll_) {
        const SqliteStatement::Use use(statements_->removeAll);
        if (statements_->removeAll.Step() != SQLITE_DONE) return failed();
    }
    for (const auto& [key, value] : unsaved_) {
        SqliteStatement& statement = value ? statements_->set : statements_->remove;
        const SqliteStatement::Use use(statement);
        statement.Bind(1, key);
        if (value) {
            statement.Bind(2, static_cast<int>(value->index()));
            std::visit([&](const auto& v) { statement.Bind(3, v); }, *value);
        }
        if (statement.Step() != SQLITE_DONE) return failed();
    }
    if (db_.Exec("COMMIT") != SQLITE_OK) return failed();
    return std::nullopt;
}

std::optional<std::string> PrefStore::CreateFile() {
    // The whole database, built in memory, goes to disk as one atomic save: a file sync and a folder
    // sync, after which the values are durable. Made by SQLite in place, it would cost a rollback-journal
    // commit to switch to the log and the log's first commit, about seven syncs.
    if (!IsNew(fileToCreate_)) {
        // Another run made the file meanwhile: the changes go into it rather than over it.
        const std::filesystem::path file = std::exchange(fileToCreate_, {});
        Close();
        std::string error;
        if (TryOpen(file.string(), &error) == OpenResult::Ok) return WriteUnsaved();
        // The changes are still unsaved and keep answering the reads for the rest of this run.
        OpenInMemory();
        return error;
    }
    sqlite3_int64 size = 0;
    const std::unique_ptr<unsigned char, decltype(&sqlite3_free)> image(
        sqlite3_serialize(db_.handle(), "main", &size, 0), &sqlite3_free);
    if (!image) return std::string("cannot copy the new preferences out of memory");
    // Header bytes 18 and 19 are the file format's read and write versions; 2 marks a WAL database, so
    // the file opens straight into the log the commits after this one append to.
    constexpr std::size_t kVersionOffset = 18;
    image.get()[kVersionOffset] = image.get()[kVersionOffset + 1] = 2;

    // The log is made beside it first, so that the one folder sync of the save covers both names and
    // SQLite need not sync the folder again at the first commit into the log.
    std::error_code ec;
    const std::filesystem::path folderPath =
        std::filesystem::weakly_canonical(fileToCreate_.parent_path(), ec);
    const std::string log = (folderPath / fileToCreate_.filename()).string() + "-wal";
    const bool logMade = MakeFullSizeLog(log, PageBytes(image.get()));
    DataFolder folder(fileToCreate_.parent_path());
    const std::string name = fileToCreate_.filename().string();
    folder.RemoveStaleTemps(name);
    const SaveResult saved = folder.WriteAllTextAtomic(
        name, std::string_view(reinterpret_cast<const char*>(image.get()), static_cast<std::size_t>(size)));
    if (saved == SaveResult::NotSaved) {
        if (logMade) std::filesystem::remove(log, ec);
        return "cannot create " + fileToCreate_.string();
    }
    if (saved == SaveResult::Saved && logMade && !ec) NoteDurableLogEntry(log);

    const std::filesystem::path file = std::exchange(fileToCreate_, {});
    Close();
    std::string error;
    if (TryOpen(file.string(), &error) == OpenResult::Ok) return std::nullopt;
    // The values are in the new file; the run goes on from them in memory, as with any file it cannot use.
    Log::Error(
        "prefs: cannot use the new preferences file {}: {}; preferences are kept in memory for this run",
        fileLabel_, error);
    OpenInMemory();
    CopyRowsFrom(file.string());
    return std::nullopt;
}

void PrefStore::LogWrongType(std::string_view key, const char* wanted) const {
    if (!wrongTypeLogged_.emplace(key).second) return;
    Log::Error("prefs: '{}' does not hold {}; the default is used", key, wanted);
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    const std::optional<Value> value = Read(key);
    if (!value) return defaultValue;
    if (const int* number = std::get_if<int>(&*value)) return *number;
    LogWrongType(key, "a whole number");
    return defaultValue;
}

void PrefStore::SetInt(std::string_view key, int value) {
    Change(key, Value(value));
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<Value> value = Read(key);
    if (!value) return std::string(defaultValue);
    if (std::string* text = std::get_if<std::string>(&*value)) return std::move(*text);
    LogWrongType(key, "text");
    return std::string(defaultValue);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Change(key, Value(std::string(value)));
}

bool PrefStore::HasKey(std::string_view key) const {
    return Read(key).has_value();
}

void PrefStore::DeleteKey(std::string_view key) {
    Change(key, std::nullopt);
}

std::map<std::string, PrefStore::Value, std::less<>> PrefStore::Entries() const {
    std::map<std::string, Value, std::less<>> entries;
    if (statements_ && !unsavedDeleteAll_) {
        SqliteStatement& rows = statements_->all;
        const SqliteStatement::Use use(rows);
        while (rows.Step() == SQLITE_ROW)
            if (auto row = ReadRow(rows))
                entries.insert_or_assign(std::move(row->first), std::move(row->second));
    }
    for (const auto& [key, value] : unsaved_) {
        if (value)
            entries.insert_or_assign(key, *value);
        else
            entries.erase(key);
    }
    return entries;
}

void PrefStore::DeleteAll() {
    unsaved_.clear();
    unsavedDeleteAll_ = true;
    changedSinceCommit_ = true;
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
