#pragma once
// Owning handles over SQLite for the engine's small local stores (preferences, analytics events).
//
// Values reach SQL only as bound parameters: statements are prepared from fixed text and there is no
// call that splices a value into SQL. Result codes are SQLite's own (SQLITE_OK, SQLITE_ROW, ...).
// A handle is not thread-safe; its owner serialises use.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Says that the database log at `logPath` exists and its folder entry is already on disk, so the next
/// connection that opens it need not sync the folder again. Main thread only.
void NoteDurableLogEntry(const std::string& logPath);

/// One connection, closed when the handle is destroyed or reopened.
class SqliteDatabase final {
public:
    /// Path that opens a private database in memory, gone when it is closed.
    static constexpr const char* kInMemory = ":memory:";

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    /// Opens `path` read-write, creating the file when absent; closes what was open before. On failure
    /// the handle usually stays open so that errorMessage() can say why: read it, then Close().
    int Open(const std::string& path);
    /// Opens an existing `path` for reading only (no file is created).
    int OpenReadOnly(const std::string& path);
    /// Closes now, or once the last statement still alive elsewhere is finalised. Safe when closed.
    void Close();
    bool isOpen() const { return db_ != nullptr; }
    /// Whether the open file can only be read (no write permission, a read-only mount).
    bool isReadOnly() const;
    /// Whether an explicit transaction is open (one that a failed COMMIT left behind, for example).
    bool inTransaction() const;

    /// Runs fixed SQL text (schema, pragmas): never text built from a value.
    int Exec(const char* sql);
    /// How long a statement waits for another connection's lock before failing with SQLITE_BUSY, in ms.
    void SetBusyTimeout(int milliseconds);
    /// SQLite's message for the latest failure; "out of memory" when Open could not even make a handle.
    std::string errorMessage() const;

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

/// One prepared statement, finalised when the handle is destroyed. Bound text is not copied: it must
/// outlive the statement's next reset (see SqliteStatement::Use).
class SqliteStatement final {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// Prepares fixed `sql` on `db`, replacing any statement held before. `persistent` for one kept for
    /// the connection's life. On failure the handle is empty and the message is db.errorMessage().
    int Prepare(SqliteDatabase& db, const char* sql, bool persistent = false);
    void Finalize();
    explicit operator bool() const { return statement_ != nullptr; }

    /// Parameters count from 1. Text may hold NUL bytes; an empty view binds "" (not NULL).
    void Bind(int index, std::string_view text);
    void Bind(int index, int value);
    void Bind(int index, std::int64_t value);

    /// One step: SQLITE_ROW while rows remain, SQLITE_DONE at the end, an error code otherwise.
    int Step();
    /// Steps a write to completion; in autocommit mode it is its own transaction, committed when this
    /// returns. On failure logs "<context>: <SQLite's message>" as an error and returns false.
    template <class... Args>
    bool Run(fmt::format_string<Args...> context, Args&&... args) {
        if (StepDone()) return true;
        Log::Error("{}: {}", fmt::format(context, std::forward<Args>(args)...), errorMessage());
        return false;
    }

    /// Columns of the current row, counting from 0.
    int ColumnInt(int column) const;
    std::int64_t ColumnInt64(int column) const;
    /// The column's bytes (NULs included); nullopt for SQL NULL.
    std::optional<std::string> ColumnText(int column) const;

    /// Resets the statement and drops its bindings on scope exit, so a cached statement is ready for
    /// its next use and holds no pointer into the caller's strings.
    class Use final {
    public:
        explicit Use(SqliteStatement& statement) : statement_(statement) {}
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        SqliteStatement& statement_;
    };

private:
    bool StepDone();
    std::string errorMessage() const;

    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace engine
