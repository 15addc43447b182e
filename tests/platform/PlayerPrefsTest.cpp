/*
 * Tests the preference store on real SQLite files and in memory, and the static PlayerPrefs facade
 * over the store held in Services. Changes gather in a store until a Commit, the end of a runtime
 * frame or the store's destruction saves them, so many tests turn on where one of these happens,
 * then reopen the file to see what reached the disk. Others damage the file, kill a child process
 * in mid-frame, cap file sizes or mount small and read-only disks, and check what is kept, what is
 * served from memory and what is logged.
 */
#include "core/Runtime.h"
#include "core/Services.h"
#include "services/Log.h"
#include "storage/DataFolder.h"
#include "storage/PlayerPrefs.h"
#include "storage/SyncCount.h"
#include "support/HostileFiles.h"
#include "support/TestMount.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>

namespace engine {
namespace {

using namespace std::string_literals;

// The members are public because ExpectKeptAndServedFromMemory, a free function, calls ReadBytes
// from outside the fixture.
class PrefStoreTest : public ::testing::Test {
public:
    // Two neighbours of this file matter below: prefs.db-wal, SQLite's write-ahead log, and
    // prefs.db.bad, the name an unusable file is moved to.
    std::filesystem::path DbFile() const { return folder.Root() / "prefs.db"; }

    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are handed over
        // before a store opens the path.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string ReadBytes(const std::filesystem::path& path) {
        // A path that cannot be opened reads as an empty string, not as an error.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    /// Runs SQL on `path` through a separate connection, as another tool (or an older build) would.
    static void RunSql(const std::filesystem::path& path, const char* sql) {
        sqlite3* db = nullptr;
        // ASSERT only leaves this helper; the calling test goes on.
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    DataFolder folder;
};

TEST_F(PrefStoreTest, ValuesRoundTripWithTypesAndDefaults) {
    auto file = PrefStore::OpenFile(DbFile());
    PrefStore memory;
    // Both kinds of store go through the same steps and must answer alike. Nothing is committed
    // here, so the reads must see changes that are still waiting.
    for (PrefStore* store : {file.get(), &memory}) {
        SCOPED_TRACE(store->IsInMemory() ? "memory" : "file");
        EXPECT_EQ(store->GetInt("missing", 7), 7);
        EXPECT_EQ(store->GetString("missing", "none"), "none");
        EXPECT_FALSE(store->HasKey("missing"));

        store->SetInt("min", INT_MIN);
        store->SetInt("max", INT_MAX);
        store->SetString("name", "Rider \xF0\x9F\x8F\x8D");
        EXPECT_EQ(store->GetInt("min"), INT_MIN);
        EXPECT_EQ(store->GetInt("max"), INT_MAX);
        EXPECT_EQ(store->GetString("name"), "Rider \xF0\x9F\x8F\x8D");

        // One value per key: the latest Set decides the type, the other getter answers its default.
        store->SetInt("name", 3);
        EXPECT_EQ(store->GetInt("name", -1), 3);
        EXPECT_EQ(store->GetString("name", "dflt"), "dflt");
        store->SetString("max", "big");
        EXPECT_EQ(store->GetInt("max", -1), -1);
        EXPECT_EQ(store->GetString("max"), "big");

        EXPECT_TRUE(store->HasKey("min"));
        store->DeleteKey("min");
        EXPECT_FALSE(store->HasKey("min"));
        EXPECT_EQ(store->GetInt("min", 5), 5);
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("name"));
        EXPECT_FALSE(store->HasKey("max"));
    }
}

TEST_F(PrefStoreTest, HostileKeysAndValuesRoundTripUnchanged) {
    // The s suffix on the key with a NUL is needed: as a plain literal it would end at the NUL
    // before the store saw it.
    const std::string keys[] = {
        "it's", "say \"hi\"", "x'; DROP TABLE prefs; --", "a;b;c", "", "ключ", "nul\0inside"s, "%_*?",
    };
    auto store = PrefStore::OpenFile(DbFile());
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        // Each key gets its own number, i + 100, and the reads wait for a second loop, so two keys
        // that fell together would show up as a wrong value.
        store->SetInt(keys[i], static_cast<int>(i) + 100);
        store->SetString(keys[i] + "/s", keys[i] + "'); --");
    }
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 100);
        EXPECT_EQ(store->GetString(keys[i] + "/s"), keys[i] + "'); --");
    }
    // "nul\0inside" must not have been cut at the NUL and collided with "nul".
    EXPECT_FALSE(store->HasKey("nul"));
}

TEST_F(PrefStoreTest, ValuesSurviveReopening) {
    {
        // No Commit is called: the destructor at the end of this block has to save the changes.
        auto store = PrefStore::OpenFile(DbFile());
        EXPECT_FALSE(store->IsInMemory());
        store->SetInt("Mode", 2);
        store->SetString("LastBike", "Goat");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
    }
    auto store = PrefStore::OpenFile(DbFile());
    EXPECT_EQ(store->GetInt("Mode"), 2);
    EXPECT_EQ(store->GetString("LastBike"), "Goat");
    EXPECT_FALSE(store->HasKey("gone"));
}

TEST_F(PrefStoreTest, ReadsAcrossCommitsSeeWhatWasLastWritten) {
    // A key read once is answered from memory afterwards; every commit must keep that memory true.
    auto store = PrefStore::OpenFile(DbFile());
    store->SetInt("kept", 1);
    store->SetInt("changed", 1);
    store->SetInt("deleted", 1);
    store->Commit();
    // These lookups make the store remember an answer for each key, including that "added" is
    // absent. The next commit must turn all but "kept" around: 1 becomes 2, present becomes
    // absent, absent becomes present.
    for (const char* key : {"kept", "changed", "deleted", "added"}) store->HasKey(key);
    store->SetInt("changed", 2);
    store->DeleteKey("deleted");
    store->SetString("added", "new");
    store->Commit();
    const auto expectLatest = [](PrefStore& prefs) {
        EXPECT_EQ(prefs.GetInt("kept"), 1);
        EXPECT_EQ(prefs.GetInt("changed"), 2);
        EXPECT_FALSE(prefs.HasKey("deleted"));
        EXPECT_EQ(prefs.GetString("added"), "new");
    };
    expectLatest(*store);
    // A new store remembers nothing, so the same checks now test what is in the file.
    store.reset();
    store = PrefStore::OpenFile(DbFile());
    expectLatest(*store);

    // DeleteAll and a later Set share one commit and must keep their order, or "after" would be
    // wiped with the rest.
    store->DeleteAll();
    store->SetInt("after", 3);
    store->Commit();
    EXPECT_FALSE(store->HasKey("kept"));
    EXPECT_FALSE(store->HasKey("added"));
    EXPECT_EQ(store->GetInt("after"), 3);
}

TEST_F(PrefStoreTest, WritesOfOneFrameLandTogetherAtTheFrameEnd) {
    // The child writes two keys in one frame and dies (SIGKILL or _exit: no destructor, no close, no
    // checkpoint) at `death`: before the frame ends neither key may be on disk, after it both.
    enum class Death { BetweenTheWrites, ExitBeforeTheFrameEnds, AfterTheFrame };
    struct Case {
        const char* name;
        Death death;
        bool stored;
    };
    const Case cases[] = {
        {"killed between the two writes", Death::BetweenTheWrites, false},
        {"exits before the frame ends", Death::ExitBeforeTheFrameEnds, false},
        {"killed after the frame", Death::AfterTheFrame, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(DbFile());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The store is opened after the fork because an SQLite connection must not be carried
            // from a parent into its child.
            Services::Provide(PrefStore::OpenFile(DbFile()));
            Runtime runtime;
            runtime.AddFrameSystem([&] {
                PlayerPrefs::SetInt("coins", 2500);
                if (c.death == Death::BetweenTheWrites) raise(SIGKILL);
                PlayerPrefs::SetInt("level", 2);
                if (c.death == Death::ExitBeforeTheFrameEnds) _exit(3);
            });
            // Only the last row gets past this call. The frame's end has then saved both keys, and
            // the kill that follows shows that no destructor was needed for it.
            runtime.Frame(1.0 / 60.0);
            raise(SIGKILL);
            // Keeps the child from ever running on into the parent's part of the test.
            _exit(3);
        }
        int status = 0;
        // The child must be gone before the file is opened again, so that none of its locks are
        // left.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) || WIFEXITED(status));
        auto store = PrefStore::OpenFile(DbFile());
        EXPECT_EQ(store->HasKey("coins"), c.stored);
        EXPECT_EQ(store->HasKey("level"), c.stored);
    }
}

TEST_F(PrefStoreTest, AFrameCommitCostsOneSyncAndAnUnchangedFrameNone) {
    auto store = PrefStore::OpenFile(DbFile());
    // The file and then the log are made by the first two commits, with syncs of their own.
    for (int frame = 0; frame < 2; ++frame) {
        store->SetInt("Mode", frame);
        store->Commit();
    }
    // Counts are compared with this baseline, taken once the file and log exist, so the syncs for
    // making them are left out.
    const long before = StorageSyncCount();
    for (int frame = 0; frame < 3; ++frame) store->Commit();
    // The loop above left Mode at 1, so this Set writes the value already held, and the delete
    // finds no key: the commit has nothing to save.
    store->SetInt("Mode", 1);
    store->DeleteKey("absent");
    store->Commit();
    EXPECT_EQ(StorageSyncCount(), before) << "frames that change nothing, or write what is held already";
    store->SetString("Mode", "1");
    store->Commit();
    EXPECT_EQ(StorageSyncCount(), before + 1) << "the same number as text is a change";
    EXPECT_EQ(store->GetString("Mode"), "1");
    // Five keys in one commit must cost one sync in all, not one each.
    for (int key = 0; key < 5; ++key) store->SetInt("key" + std::to_string(key), key);
    store->Commit();
    EXPECT_EQ(StorageSyncCount(), before + 2) << "one frame's five changes";
}

TEST_F(PrefStoreTest, ANewFileIsMadeByTheFirstCommitWithSomethingToWriteAndItsFolderSyncedOnce) {
    std::ofstream(DbFile()).close();  // an empty file is as new as none
    auto store = PrefStore::OpenFile(DbFile());
    EXPECT_FALSE(store->IsInMemory());
    // Taken after OpenFile, so syncs during opening would not count. The first commit with changes
    // then brings the total to 2 and the next one to 4.
    const long before = StorageSyncCount();
    store->Commit();
    EXPECT_EQ(std::filesystem::file_size(DbFile()), 0u) << "a frame that changes nothing makes no file";
    store->SetInt("Mode", 2);
    store->SetString("LastBike", "Goat");
    store->Commit();
    EXPECT_EQ(StorageSyncCount(), before + 2) << "the new file and its folder";
    store->SetInt("Mode", 3);
    store->Commit();
    EXPECT_EQ(StorageSyncCount(), before + 4) << "the new log's header and its first commit, not the folder";
    store.reset();
    auto reopened = PrefStore::OpenFile(DbFile());
    EXPECT_EQ(reopened->GetInt("Mode"), 3);
    EXPECT_EQ(reopened->GetString("LastBike"), "Goat");
}

TEST_F(PrefStoreTest, ANewLogIsMadeAtItsFullLengthAndNeverGrowsAcrossCheckpoints) {
    // SQLite names the log by adding -wal to the database's path.
    const std::filesystem::path log = DbFile().string() + "-wal";
    auto store = PrefStore::OpenFile(DbFile());
    store->SetInt("Coins", -1);
    store->Commit();
    ASSERT_TRUE(std::filesystem::exists(log));
    const auto made = std::filesystem::file_size(log);
    // 256 · 4096 is 1,048,576 bytes, so the log is already past one MiB after a single one-key
    // commit.
    EXPECT_GT(made, 256u * 4096u) << "room for the frames written before SQLite starts the log again";
    // Enough one-key frames for the log to be copied into the file and started again twice over.
    constexpr int kFrames = 700;
    for (int frame = 0; frame < kFrames; ++frame) {
        store->SetInt("Coins", frame);
        // Only 40 text keys are reused, so the database stays small while each commit adds to the
        // log. "frame39" is last written in frame 679, as 679 % 40 is 39.
        store->SetString("frame" + std::to_string(frame % 40), std::string(200, 'x'));
        store->Commit();
        ASSERT_EQ(std::filesystem::file_size(log), made) << "frame " << frame;
    }
    store.reset();
    auto reopened = PrefStore::OpenFile(DbFile());
    EXPECT_EQ(reopened->GetInt("Coins"), kFrames - 1);
    EXPECT_EQ(reopened->GetString("frame39"), std::string(200, 'x'));
}

TEST_F(PrefStoreTest, ANewFileMadeMeanwhileByAnotherStoreIsWrittenIntoNotReplaced) {
    // Both stores open while there is no file. The second commits first and makes it; the first,
    // which found nothing at its own opening, must then add its row to that file.
    auto first = PrefStore::OpenFile(DbFile());
    auto second = PrefStore::OpenFile(DbFile());
    second->SetInt("other", 1);
    second->Commit();
    first->SetInt("mine", 2);
    first->Commit();
    first.reset();
    second.reset();
    auto reopened = PrefStore::OpenFile(DbFile());
    EXPECT_EQ(reopened->GetInt("other"), 1);
    EXPECT_EQ(reopened->GetInt("mine"), 2);
}

TEST_F(PrefStoreTest, UnusableFileIsMovedAsideAndReplacedByAFreshOne) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const auto& path) { WriteBytes(path, std::string(5000, '\x5a') + "not sqlite"); }},
        {"foreign table shape",
         [](const auto& path) {
             // This is a valid database, but its prefs table lacks the kind column that
             // WriteHealthyStore's table has.
             RunSql(path,
                    "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs "
                    "VALUES('a', 'b')");
         }},
        {"damaged pages",
         [](const auto& path) {
             // A valid header over a b-tree page of noise: opens, but fails the integrity check.
             RunSql(path,
                    "PRAGMA page_size=4096; CREATE TABLE t(x); INSERT INTO t SELECT randomblob(3000) "
                    "FROM (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<20) "
                    "SELECT n FROM c)");
             std::string bytes = ReadBytes(path);
             // The loop below overwrites offsets 4096 to 12287, pages 2 and 3, so the file must
             // reach past them. Page 1, with the file header, stays whole.
             ASSERT_GT(bytes.size(), 3 * 4096u);
             for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
             WriteBytes(path, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(DbFile());
        // With the .bad name already taken, moving the file aside has to replace the older one.
        WriteBytes(folder.Root() / "prefs.db.bad", "an older bad file");
        c.spoil(DbFile());
        // Read before the store opens the file; the copy moved aside must match it byte for byte.
        const std::string spoiled = ReadBytes(DbFile());

        LogCapture log;
        {
            auto store = PrefStore::OpenFile(DbFile());
            EXPECT_TRUE(log.ContainsError(DbFile().string()));
            EXPECT_FALSE(store->IsInMemory());
            // The foreign table holds a key "a", which must not be carried into the new store.
            EXPECT_FALSE(store->HasKey("a"));
            store->SetInt("fresh", 1);
        }
        EXPECT_TRUE(ReadBytes(folder.Root() / "prefs.db.bad") == spoiled) << "the bad file was altered";
        // The store above was closed at the end of its block, so finding the value here shows that
        // the replacement really reaches the disk.
        EXPECT_EQ(PrefStore::OpenFile(DbFile())->GetInt("fresh"), 1);
    }
}

TEST_F(PrefStoreTest, UnopenableOrSpecialPathFallsBackToMemoryAndIsLeftAlone) {
    std::vector<testing_support::HostileFile> cases;
    for (auto& file : testing_support::MakeHostileFiles(folder.Root(), "prefs", ".db", 0)) {
        if (file.name != "too large") cases.push_back(file);  // an empty file is a fresh database
    }
    WriteBytes(folder.Root() / "plain-file", "not a folder");
    cases.push_back({"missing parent folder", folder.Root() / "no-such-folder" / "prefs.db"});
    cases.push_back({"parent is a file", folder.Root() / "plain-file" / "prefs.db"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // symlink_status looks at the path itself, so a link counts as a link whatever it points
        // to. With an error code it does not throw: the two rows without a usable parent folder
        // give not_found before and after.
        const auto type = std::filesystem::symlink_status(c.path, ec).type();
        LogCapture log;
        auto store = PrefStore::OpenFile(c.path);
        EXPECT_TRUE(store->IsInMemory());
        EXPECT_TRUE(log.ContainsError(c.path.string()));
        store->SetString("k", "v");
        EXPECT_EQ(store->GetString("k"), "v");
        // Closed before the last checks, because a store also saves on destruction and that must
        // leave the path alone too.
        store.reset();
        EXPECT_EQ(std::filesystem::symlink_status(c.path, ec).type(), type);
        EXPECT_FALSE(std::filesystem::exists(c.path.string() + ".bad"));
    }
}

/// Caps the size any file of this process may grow to, as a full disk would; restored on destruction.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // get EFBIG from write() instead of dying
        rlimit limit = saved_;
        // Only the soft limit is lowered. A process without privileges could not raise the hard
        // limit again, and the destructor could not undo the cap.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The cap is lifted before the signal handler comes back; the other way round, a write in
        // between could end the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy's destructor would lift the cap while the first object still relied on it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

/// Writes a healthy store in rollback-journal mode, the way a file is left when WAL was never reached.
void WriteHealthyStore(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Kind 0 goes with an integer and kind 1 with a text, as the two rows show. The path must not
    // hold a prefs table yet, or CREATE TABLE fails. ExpectKeptAndServedFromMemory looks for
    // exactly these two values.
    EXPECT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind "
                     "IN (0, 1)), value NOT NULL) WITHOUT ROWID; INSERT INTO prefs VALUES('Mode', 0, 2), "
                     "('LastBike', 1, 'Goat')",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

/// Opens the healthy store at `path` while `condition` holds and checks the run is served from memory,
/// starting from the file's values, while the file is left byte for byte as it was.
void ExpectKeptAndServedFromMemory(const std::filesystem::path& path,
                                   const std::function<void()>& condition) {
    const std::string before = PrefStoreTest::ReadBytes(path);
    LogCapture log;
    {
        std::unique_ptr<PrefStore> store;
        // The condition begins after the snapshot is read, or holds already, and callers keep it
        // up until this function returns. The store therefore opens, changes and closes under it,
        // and none of the three may alter the file.
        condition();
        store = PrefStore::OpenFile(path);
        EXPECT_TRUE(store->IsInMemory());
        EXPECT_EQ(store->GetInt("Mode"), 2);
        EXPECT_EQ(store->GetString("LastBike"), "Goat");
        // The new value counts for this run only: the file must keep its 2, as the byte comparison
        // at the end checks.
        store->SetInt("Mode", 5);
        EXPECT_EQ(store->GetInt("Mode"), 5);
    }
    const auto errors =
        std::count_if(log.Lines().begin(), log.Lines().end(), [&](const LogCapture::Line& line) {
            return line.level == LogLevel::Error && line.text.find(path.string()) != std::string::npos;
        });
    EXPECT_EQ(errors, 1) << "one line says why the file is not used";
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".bad"));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files.
    EXPECT_TRUE(PrefStoreTest::ReadBytes(path) == before) << "the healthy file was altered";
}

TEST_F(PrefStoreTest, PassingOpenFailureKeepsTheFileAndServesItsValuesFromMemory) {
    struct Case {
        const char* name;
        // Sets the failure up and keeps it in force until the returned guard is dropped.
        std::function<std::shared_ptr<void>(const std::filesystem::path&)> fail;
    };
    const Case cases[] = {
        {"no room to grow any file (full disk)",
         [](const auto&) { return std::make_shared<FileSizeLimit>(1024); }},
        {"another process holds the write lock",
         [](const auto& path) {
             sqlite3* other = nullptr;
             EXPECT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
             // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. In
             // rollback-journal mode others can still read meanwhile, so the store can get the
             // values it serves.
             EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
             // The guard owns the connection. Closing it rolls the open transaction back and so
             // releases the lock.
             return std::shared_ptr<void>(other, [](sqlite3* db) { sqlite3_close(db); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(DbFile());
        WriteHealthyStore(DbFile());
        // Declared outside the lambda so that the failure outlives the call below; dropping it
        // afterwards ends the failure.
        std::shared_ptr<void> guard;
        ExpectKeptAndServedFromMemory(DbFile(), [&] { guard = c.fail(DbFile()); });
        guard.reset();
        // Once the disk has room again, the file is used and still holds the player's values.
        auto store = PrefStore::OpenFile(DbFile());
        EXPECT_FALSE(store->IsInMemory());
        // Still 2, not the 5 set during the run that was served from memory.
        EXPECT_EQ(store->GetInt("Mode"), 2);
    }
}

TEST_F(PrefStoreTest, ARunOnAReadOnlyDiskStillReadsWhatTheLastRunLeftInTheLog) {
    // The log is kept between runs with the latest commits in it: a run that can only read the folder
    // (and so keeps its preferences in memory) must still start from them.
    PrefStore::OpenFile(DbFile())->SetInt("Mode", 3);  // makes the file
    // Each of these stores is a temporary that saves and closes at the end of its statement. The
    // file was made with 3, so reading 4 through the view shows that the log was read as well.
    PrefStore::OpenFile(DbFile())->SetInt("Mode", 4);
    ASSERT_TRUE(std::filesystem::exists(DbFile().string() + "-wal"));
    auto view = testing_support::TestMount::ReadOnlyView(folder.Root());
    // Not every machine lets a test mount things, so the test is skipped there and does not fail.
    if (!view) GTEST_SKIP() << "cannot bind-mount a read-only view here";
    LogCapture log;
    auto store = PrefStore::OpenFile(view->Root() / "prefs.db");
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_EQ(store->GetInt("Mode"), 4);
}

TEST_F(PrefStoreTest, FullOrReadOnlyDiskAtOpenKeepsTheFile) {
    auto disk = testing_support::TestMount::SmallDisk(256 * 1024);
    if (!disk) GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::filesystem::path onDisk = disk->Root() / "prefs.db";
    WriteHealthyStore(onDisk);
    // The healthy store is written while there is still room; only then is the disk filled.
    ExpectKeptAndServedFromMemory(onDisk, [&] { disk->FillUp(); });
    disk->MakeRoom();
    EXPECT_EQ(PrefStore::OpenFile(onDisk)->GetInt("Mode"), 2);

    WriteHealthyStore(DbFile());
    auto view = testing_support::TestMount::ReadOnlyView(folder.Root());
    if (!view) GTEST_SKIP() << "cannot bind-mount a read-only view here";
    // The condition is empty because the view is read-only from the start; the snapshot only needs
    // reading.
    ExpectKeptAndServedFromMemory(view->Root() / "prefs.db", [] {});
}

TEST_F(PrefStoreTest, FailedWriteStaysInMemoryAndIsSavedWithTheNextChange) {
    auto store = PrefStore::OpenFile(DbFile());
    store->SetString("small", "kept");
    store->SetInt("gone", 1);
    store->SetInt("Mode", 1);
    store->Commit();
    LogCapture log;
    {
        FileSizeLimit limit(256 * 1024);
        // 4 MiB is sixteen times the cap of 256 KiB, so this value cannot be written while the
        // limit stands.
        store->SetString("big", std::string(4 * 1024 * 1024, 'x'));
        store->Commit();
        store->SetInt("Mode", 2);
        store->DeleteKey("gone");
        // This commit comes while the big value is still waiting. Whatever becomes of it, the log
        // may hold just one error in the end.
        store->Commit();
    }
    // The game sees what it wrote, whether or not the disk took it, and was told once.
    EXPECT_EQ(store->GetString("big").size(), 4u * 1024 * 1024);
    EXPECT_EQ(store->GetInt("Mode"), 2);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetString("small"), "kept");
    EXPECT_TRUE(log.ContainsError("big"));
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const auto& line) { return line.level == LogLevel::Error; }),
              1);

    store->SetInt("after", 9);
    // The cap went with its block, so closing the store can now save "after" together with
    // everything that was held back, the delete of "gone" included.
    store.reset();
    auto reopened = PrefStore::OpenFile(DbFile());
    EXPECT_EQ(reopened->GetInt("after"), 9);
    EXPECT_EQ(reopened->GetInt("Mode"), 2);
    EXPECT_EQ(reopened->GetString("big").size(), 4u * 1024 * 1024);
    EXPECT_FALSE(reopened->HasKey("gone"));
    EXPECT_EQ(reopened->GetString("small"), "kept");
}

TEST_F(PrefStoreTest, EntriesAreWhatTheReadsSee) {
    using Entries = std::map<std::string, PrefStore::Value, std::less<>>;
    auto store = PrefStore::OpenFile(DbFile());
    store->SetInt("Mode", 1);
    store->SetString("NameText", "RIDER");
    store->SetInt("gone", 3);
    store->DeleteKey("gone");
    // Nothing has been committed, yet the waiting changes are listed, and the key that was set and
    // then deleted is not.
    EXPECT_EQ(store->Entries(), (Entries{{"Mode", 1}, {"NameText", "RIDER"s}}));
    {
        // Changes the disk did not take count as much as the rows it holds.
        FileSizeLimit limit(256 * 1024);
        store->SetString("big", std::string(4 * 1024 * 1024, 'x'));
        store->DeleteKey("Mode");
        EXPECT_EQ(store->Entries(),
                  (Entries{{"NameText", "RIDER"s}, {"big", std::string(4 * 1024 * 1024, 'x')}}));
    }
    store->DeleteAll();
    store->SetInt("after", 2);
    // DeleteAll must hide both the rows in the file and the changes still in memory; only what is
    // set after it remains.
    EXPECT_EQ(store->Entries(), (Entries{{"after", 2}}));
}

TEST_F(PrefStoreTest, DeleteAllOnAFullDiskHidesEveryValueAndIsSavedAtExit) {
    auto disk = testing_support::TestMount::SmallDisk(256 * 1024);
    if (!disk) GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::filesystem::path onDisk = disk->Root() / "prefs.db";
    auto store = PrefStore::OpenFile(onDisk);
    store->SetInt("Mode", 1);
    store->SetString("LastBike", "Goat");
    disk->FillUp();
    // With the disk full the deletion can only be held in memory, so the reads below must not fall
    // back to rows the file may still have.
    store->DeleteAll();
    store->SetString("padding", std::string(64 * 1024, 'p'));
    EXPECT_FALSE(store->HasKey("Mode"));
    EXPECT_FALSE(store->HasKey("LastBike"));
    EXPECT_EQ(store->GetString("padding").size(), 64u * 1024);
    // Room has to be back before the reset, because closing the store is what saves the deletion
    // and the padding.
    disk->MakeRoom();
    store.reset();
    auto reopened = PrefStore::OpenFile(onDisk);
    EXPECT_FALSE(reopened->HasKey("Mode"));
    EXPECT_FALSE(reopened->HasKey("LastBike"));
    EXPECT_EQ(reopened->GetString("padding").size(), 64u * 1024);
}

TEST_F(PrefStoreTest, ReadOfTheWrongTypeIsLoggedOncePerKey) {
    // A default-constructed store has no file and lives in memory.
    PrefStore store;
    store.SetString("Mode", "two");
    store.SetInt("LastBike", 4);
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.GetInt("Mode", 7), 7);
        EXPECT_EQ(store.GetString("LastBike", "none"), "none");
    }
    // Three rounds over two keys make six reads of the wrong type, but only the first for each key
    // is logged.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.ContainsError("'Mode'"));
    EXPECT_TRUE(log.ContainsError("'LastBike'"));
}

TEST(PlayerPrefsTest, FacadeUsesTheStoreInServices) {
    DataFolder folder;
    // Services is shared by the whole process, so whatever an earlier test left there is dropped
    // first.
    Services::Reset();
    // Services owns the store from here on. The reference ends with the Reset below, and the test
    // does not use it after that.
    PrefStore& store = Services::Provide(PrefStore::OpenFile(folder.Root() / "prefs.db"));
    PlayerPrefs::SetInt("Mode", 2);
    PlayerPrefs::SetString("Rider", "Ana");
    EXPECT_EQ(store.GetInt("Mode"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("Rider"), "Ana");
    EXPECT_TRUE(PlayerPrefs::HasKey("Mode"));
    PlayerPrefs::DeleteKey("Mode");
    EXPECT_FALSE(store.HasKey("Mode"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(store.HasKey("Rider"));
    Services::Reset();
    // With no store provided, the facade must still answer, and it gives the caller's default.
    EXPECT_EQ(PlayerPrefs::GetInt("Mode", -1), -1);
    Services::Reset();
}

}  // namespace
}  // namespace engine
