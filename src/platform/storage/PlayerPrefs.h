#pragma once
// Player preferences: small integer and string settings by key (sound on, last bike, control mode),
// kept in a SQLite database. The changes of one frame are committed together when the frame ends
// (Commit, called by the frame loop): one transaction, durable then, so keys written together (a race
// end's progress) land together or not at all, at one sync per frame however many keys change. A new
// store makes its file only at the first commit with something to write, as one atomic save (the file
// and its folder synced once), beside a log made at its full length, which the commits from then on
// write into without growing it.
//
// A store never throws and never aborts. Only a file SQLite reports as corrupt or not a database (or
// whose table has a shape we cannot use) is moved aside (prefs.db -> prefs.db.bad) and replaced by a
// fresh one. Any other failure to open it (full disk, no permission, read-only, locked, I/O error) is
// passing: the file is left exactly as it is and this run keeps its preferences in memory, starting
// from the file's values when it can still be read. A value whose commit fails stays in memory, answers
// every read and is written again with the commit after the next change (and at exit), so the game
// behaves the same whether or not the disk took it.
//
// Keys come from game code but are always bound as SQL parameters, never spliced into SQL text.
// Main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "storage/Sqlite.h"

namespace engine {

class PrefStore final {
public:
    /// A stored value: a whole number or a text.
    using Value = std::variant<int, std::string>;

    /// In-memory store (tests and the Services default): nothing is kept after it is destroyed.
    PrefStore();
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// Store backed by `dbFile`, recovering from a corrupt or unopenable file as described above.
    static std::unique_ptr<PrefStore> OpenFile(const std::filesystem::path& dbFile);

    /// The integer under `key`; `defaultValue` when absent or when the key holds a string (logged once
    /// per key).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores an integer, replacing any value (of either type) under `key`. Read back at once; written
    /// to the file by the next Commit.
    void SetInt(std::string_view key, int value);
    /// The string under `key`; `defaultValue` when absent or when the key holds an integer (logged once
    /// per key).
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    /// Stores a string, replacing any value (of either type) under `key`. Written as SetInt.
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes the changes made since the last commit in one transaction, durable on return (unless the
    /// write failed, see above). Does nothing when nothing changed. The frame loop calls it at the end
    /// of every frame; the store calls it once more when destroyed.
    void Commit();
    /// Every key with its value, as the reads see them (unsaved changes included): what a run started
    /// from, for a replay to start from the same.
    std::map<std::string, Value, std::less<>> Entries() const;

    /// Whether values are lost at exit: the in-memory default, or a file store that had to fall back.
    bool IsInMemory() const { return inMemory_; }

private:
    struct Statements;
    enum class Kind : int { Int = 0, String = 1 };
    static_assert(std::variant_size_v<Value> == 2, "Value's index matches Kind");
    enum class OpenResult { Ok, Damaged, Unavailable };

    explicit PrefStore(const std::filesystem::path& dbFile);
    /// Opens `path` with schema and statements ready; on failure closes everything, puts the reason in
    /// `*error` and says whether the file itself is at fault.
    OpenResult TryOpen(const std::string& path, std::string* error);
    /// Puts the open database in durable WAL mode, its log kept between runs. SQLite's result code.
    int UseLog();
    /// Renames the damaged file and its journal aside so a fresh one can take its place.
    void SetAside(const std::filesystem::path& dbFile);
    void OpenInMemory();
    /// Copies the rows of the file at `path` into the (in-memory) store, when it can still be read.
    void CopyRowsFrom(const std::string& path);
    /// The key and value of a row of "SELECT key, kind, value"; nullopt for a NULL key.
    static std::optional<std::pair<std::string, Value>> ReadRow(const SqliteStatement& rows);
    void Close();

    /// The value under `key`: the unsaved one when there is one, else the database's (read once).
    std::optional<Value> Read(std::string_view key) const;
    /// Records a set (a value) or a delete (nullopt) for the next commit.
    void Change(std::string_view key, std::optional<Value> value);
    /// Writes the unsaved changes in one transaction; they are dropped from memory only once committed.
    void SaveUnsaved();
    /// The database's message when the unsaved changes could not be committed.
    std::optional<std::string> WriteUnsaved();
    /// Writes the in-memory database of a new store to `fileToCreate_` and reopens the store from there;
    /// the reason when the file could not be written.
    std::optional<std::string> CreateFile();
    void LogWrongType(std::string_view key, const char* wanted) const;

    SqliteDatabase db_;
    std::unique_ptr<Statements> statements_;
    std::string fileLabel_;  // file name for log messages
    bool inMemory_ = true;
    // A new store's file, made by the first commit with something to write; until then the store is
    // served by an in-memory database. Empty once made, and for every other store.
    std::filesystem::path fileToCreate_;
    // Changes the database has not taken yet: nullopt is a delete; `unsavedDeleteAll_` hides every row.
    std::map<std::string, std::optional<Value>, std::less<>> unsaved_;
    bool unsavedDeleteAll_ = false;
    // What the database holds for each key read or committed this run (nullopt: no row), so the
    // game's many reads per physics step do not each run a query.
    mutable std::map<std::string, std::optional<Value>, std::less<>> saved_;
    bool changedSinceCommit_ = false;  // a failed commit is tried again only after a new change
    bool saveFailing_ = false;         // logged when it starts and when it ends, not at every change
    mutable std::set<std::string, std::less<>> wrongTypeLogged_;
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
