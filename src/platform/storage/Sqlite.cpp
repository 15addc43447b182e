#include "storage/Sqlite.h"

#include <sqlite3.h>

#include <cstring>
#include <set>
#include <utility>

#include "storage/SyncCount.h"

namespace engine {

namespace {

// A file-system layer over SQLite's default one that counts every sync (StorageSyncCount) and
// changes nothing else: each call goes to the default layer's own file.
struct CountedFile {
    sqlite3_file base;
    sqlite3_file* real;  // the default layer's file, in the same allocation just after this one
    // The default layer also syncs the folder at the first sync of a journal or log it opened to create:
    // counted too, so the figures are every sync the disk is asked for.
    bool syncsFolder;
};

CountedFile* Counted(sqlite3_file* file) {
    return reinterpret_cast<CountedFile*>(file);
}

// Logs whose folder entry the storage layer has already made durable, for their next open.
std::set<std::string>& DurableLogEntries() {
    static std::set<std::string> paths;
    return paths;
}

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<CountedFile*>(file)->real;
}

sqlite3_vfs* DefaultVfs() {
    static sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

const sqlite3_io_methods kCountedMethods = {
    3,
    [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
    [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
    },
    [](sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
    [](sqlite3_file* f, int flags) {
        CountStorageSync();
        if (std::exchange(Counted(f)->syncsFolder, false)) CountStorageSync();
        return Real(f)->pMethods->xSync(Real(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
    [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); },
    [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); },
    [](sqlite3_file* f, int* held) { return Real(f)->pMethods->xCheckReservedLock(Real(f), held); },
    [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int page, int pageSize, int extend, void volatile** memory) {
        return Real(f)->pMethods->xShmMap(Real(f), page, pageSize, extend, memory);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** page) {
        return Real(f)->pMethods->xFetch(Real(f), offset, amount, page);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
    },
};

int OpenCounted(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* counted = Counted(file);
    counted->base.pMethods = nullptr;
    counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
    // Opened without "create", the default layer skips its folder sync: for a log made durably already.
    if ((flags & SQLITE_OPEN_WAL) && name && DurableLogEntries().erase(name) > 0)
        flags &= ~SQLITE_OPEN_CREATE;
    constexpr int kJournals = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL;
    counted->syncsFolder = (flags & SQLITE_OPEN_CREATE) && (flags & kJournals);
    const int rc = DefaultVfs()->xOpen(DefaultVfs(), name, counted->real, flags, outFlags);
    // SQLite closes a file only when its methods are set, so they are set only when the real one opened.
    if (counted->real->pMethods) counted->base.pMethods = &kCountedMethods;
    return rc;
}

/// The counting layer, registered under its own name on first use; every other call is the default's.
const char* CountedVfsName() {
    static const char* const name = [] {
        static sqlite3_vfs vfs;
        sqlite3_vfs* real = DefaultVfs();
        std::memcpy(&vfs, real, sizeof vfs);
        vfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + real->szOsFile;
        vfs.pNext = nullptr;
        vfs.zName = "rr-counted";
        vfs.xOpen = OpenCounted;
        sqlite3_vfs_register(&vfs, 0);
        return vfs.zName;
    }();
    return name;
}

}  // namespace

void NoteDurableLogEntry(const std::string& logPath) {
    DurableLogEntries().insert(logPath);
}

SqliteDatabase::~SqliteDatabase() {
    Close();
}

int SqliteDatabase::Open(const std::string& path) {
    Close();
    return sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, CountedVfsName());
}

int SqliteDatabase::OpenReadOnly(const std::string& path) {
    Close();
    return sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, CountedVfsName());
}

bool SqliteDatabase::isReadOnly() const {
    return db_ && sqlite3_db_readonly(db_, "main") == 1;
}

bool SqliteDatabase::inTransaction() const {
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

void SqliteDatabase::Close() {
    sqlite3_close_v2(db_);  // closes now, or once a statement still alive elsewhere is finalised
    db_ = nullptr;
}

int SqliteDatabase::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

void SqliteDatabase::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_, milliseconds);
}

std::string SqliteDatabase::errorMessage() const {
    // SQLite hands back no connection at all only when it could not allocate one.
    return db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(SQLITE_NOMEM);
}

SqliteStatement::~SqliteStatement() {
    Finalize();
}

int SqliteStatement::Prepare(SqliteDatabase& db, const char* sql, bool persistent) {
    Finalize();
    return sqlite3_prepare_v3(db.handle(), sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &statement_,
                              nullptr);
}

void SqliteStatement::Finalize() {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
}

void SqliteStatement::Bind(int index, std::string_view text) {
    // An empty view may have a null data pointer, which SQLite would store as NULL rather than "".
    sqlite3_bind_text(statement_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

void SqliteStatement::Bind(int index, int value) {
    sqlite3_bind_int(statement_, index, value);
}

void SqliteStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
}

int SqliteStatement::Step() {
    return sqlite3_step(statement_);
}

bool SqliteStatement::StepDone() {
    return sqlite3_step(statement_) == SQLITE_DONE;
}

int SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int(statement_, column);
}

std::int64_t SqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::optional<std::string> SqliteStatement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!text) return std::nullopt;
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::string SqliteStatement::errorMessage() const {
    return sqlite3_errmsg(sqlite3_db_handle(statement_));
}

SqliteStatement::Use::~Use() {
    sqlite3_reset(statement_.statement_);
    sqlite3_clear_bindings(statement_.statement_);
}

}  // namespace engine
