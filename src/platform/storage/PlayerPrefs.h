#pragma once
// Player preferences: small integer and string settings by key (sound on, last bike, control mode),
// kept in a SQLite database so each change survives a crash the moment it is made.
//
// A store never throws and never aborts: a corrupt or unusable database file is moved aside
// (prefs.db -> prefs.db.bad) and replaced by a fresh one, and if even that fails the store keeps working
// in memory for this session. Write failures at run time (disk full) are logged.
//
// Keys come from game code but are always bound as SQL parameters, never spliced into SQL text.
// Main thread only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "storage/Sqlite.h"

namespace engine {

class PrefStore final {
public:
    /// In-memory store (tests and the Services default): nothing is kept after it is destroyed.
    PrefStore();
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// Store backed by `dbFile`, recovering from a corrupt or unopenable file as described above.
    static std::unique_ptr<PrefStore> OpenFile(const std::filesystem::path& dbFile);

    /// The integer under `key`; `defaultValue` when absent or when the key holds a string.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores an integer, replacing any value (of either type) under `key`. Durable on return.
    void SetInt(std::string_view key, int value);
    /// The string under `key`; `defaultValue` when absent or when the key holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    /// Stores a string, replacing any value (of either type) under `key`. Durable on return.
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Whether values are lost at exit: the in-memory default, or a file store that had to fall back.
    bool IsInMemory() const { return inMemory_; }

private:
    struct Statements;
    enum class Kind : int { Int = 0, String = 1 };

    explicit PrefStore(const std::filesystem::path& dbFile);
    /// Opens `path` with schema and statements ready; on failure closes everything and returns the
    /// SQLite result code, with the message in `*error`.
    int TryOpen(const std::string& path, std::string* error);
    void OpenInMemory();
    void Close();
    /// Writes `value` (int or std::string_view) under `key` as `kind`, replacing whatever was there.
    template <class Value>
    void Store(std::string_view key, Kind kind, Value value);
    /// Runs one bound write statement in autocommit mode; logs `action` and `key` on failure.
    void RunWrite(SqliteStatement& statement, std::string_view action, std::string_view key);

    SqliteDatabase db_;
    std::unique_ptr<Statements> statements_;
    std::string fileLabel_;  // file name for log messages
    bool inMemory_ = true;
};

/// Static access to the process-wide PrefStore in Services (`PlayerPrefs::GetInt("Mode")`).
class PlayerPrefs final {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

}  // namespace engine
