#include "storage/Sqlite.h"

#include <sqlite3.h>

namespace engine {

SqliteDatabase::~SqliteDatabase() {
    Close();
}

int SqliteDatabase::Open(const std::string& path) {
    Close();
    return sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
}

int SqliteDatabase::OpenReadOnly(const std::string& path) {
    Close();
    return sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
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
