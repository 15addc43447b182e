/*
 * Runs DataFolder against real directories, mostly temp folders that a default-constructed
 * DataFolder creates and later removes. The tests follow a save from a plain file name, through a
 * temp file and a rename onto the target, to what a later read returns. Failures are provoked
 * along that path by refused names, missing or read-only folders, injected errors, a full disk and
 * a kill signal. Results are judged by the returned status, the captured log and a sorted
 * directory listing that exposes leftover temp files. Forked children end by _exit or a signal, so
 * they never run the parent's cleanup.
 */
#include "services/Log.h"
#include "services/Random.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <thread>

namespace engine {
namespace {

using namespace std::string_literals;

/// Every name in `root`, sorted.
std::vector<std::string> Listing(const std::filesystem::path& root) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        names.push_back(entry.path().filename());
    // directory_iterator promises no order, so sorting is what lets callers compare with a fixed
    // list. Names starting with a dot are included, which is how a forgotten temp file becomes
    // visible.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DataFolderTest, CombineKeepsNamesInsideTheFolder) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // The `s` suffix on the last entry keeps the embedded zero byte; a plain literal would end at
    // "evil" and test an ordinary name. "x.." is refused although it does not point to a parent,
    // while single dots inside a name, as in "a.b.c", are fine.
    const Case cases[] = {
        {"Currency.json", true}, {".hidden", true},      {"a.b.c", true},
        {"../x", false},         {"/etc/passwd", false}, {"a/b", false},
        {"..", false},           {".", false},           {"", false},
        {"a\\b", false},         {"x..", false},         {"evil\0.json"s, false},
    };
    DataFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the refusal logged for one name from satisfying, or
        // spoiling, the check for the next.
        LogCapture log;
        const std::filesystem::path combined = folder.Combine(c.name);
        if (c.accepted) {
            EXPECT_EQ(combined, folder.Root() / c.name);
            EXPECT_EQ(combined.parent_path(), folder.Root());
            EXPECT_TRUE(log.Lines().empty());
        } else {
            // An empty path is the sign of refusal, so callers of Combine have to test for it
            // before they use the result.
            EXPECT_TRUE(combined.empty());
            EXPECT_TRUE(log.ContainsError("refused"));
        }
    }
}

TEST(DataFolderTest, RefusedNamesTouchNothingOutside) {
    DataFolder outer;
    // The inner root sits one level below a temp folder, so "../" would land in `outer`, where the
    // listing at the end can see it and cleanup still removes it.
    DataFolder inner(outer.Root() / "data");
    EXPECT_EQ(inner.WriteAllTextAtomic("../escaped", "x"), SaveResult::NotSaved);
    EXPECT_FALSE(inner.WriteAllTextPlain("../escaped", "x"));
    // The file really exists, so the failing move, read and existence checks below must come from
    // the refused name and not from a missing file.
    std::ofstream(outer.Root() / "victim") << "keep";
    EXPECT_FALSE(inner.MoveAside("../victim", ".bad"));
    EXPECT_FALSE(inner.ReadAllText("../victim").ok());
    EXPECT_FALSE(inner.Exists("../victim"));
    // A write that got out would add "escaped" here, and a move would turn "victim" into
    // "victim.bad".
    EXPECT_EQ(Listing(outer.Root()), (std::vector<std::string>{"data", "victim"}));
}

TEST(DataFolderTest, TempFoldersAreUniqueAndRemovedRealOnesKept) {
    std::filesystem::path first, second;
    {
        // Both folders die at the end of this block, which is what the existence checks after it
        // rely on. `real` is destroyed before them and lies inside `a`, so it disappears with the
        // removal of `a`.
        DataFolder a, b;
        first = a.Root();
        second = b.Root();
        EXPECT_NE(first, second);
        EXPECT_TRUE(std::filesystem::is_directory(first));
        EXPECT_EQ(a.WriteAllTextAtomic("f", "x"), SaveResult::Saved);
        // Neither "nested" nor "deeper" exists yet, so the constructor has to create the missing
        // parents as well.
        DataFolder real(first / "nested" / "deeper");
        EXPECT_TRUE(std::filesystem::is_directory(real.Root()));
        EXPECT_EQ(real.WriteAllTextAtomic("g", "y"), SaveResult::Saved);
    }
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));

    DataFolder outer;
    { DataFolder real(outer.Root() / "kept"); }
    // Checked while `outer` is still alive, since its destructor will take "kept" with it. A
    // folder given by path must outlast its own DataFolder.
    EXPECT_TRUE(std::filesystem::is_directory(outer.Root() / "kept"));
}

TEST(DataFolderTest, SaveReadAndMoveAside) {
    DataFolder folder;
    EXPECT_FALSE(folder.Exists("Currency.json"));
    EXPECT_EQ(folder.ReadAllText("Currency.json").status, FileReadStatus::Absent);
    ASSERT_EQ(folder.WriteAllTextAtomic("Currency.json", R"({"coins":100})"), SaveResult::Saved);
    // The second save replaces an existing, shorter file, so the read below would show any remains
    // of the first.
    ASSERT_EQ(folder.WriteAllTextAtomic("Currency.json", R"({"coins":2500,"gems":40})"), SaveResult::Saved);
    EXPECT_EQ(folder.ReadAllText("Currency.json").text, R"({"coins":2500,"gems":40})");
    // A successful save leaves no temp file behind.
    EXPECT_EQ(Listing(folder.Root()), std::vector<std::string>{"Currency.json"});

    // The `s` suffix keeps the leading zero byte. The text is 100,004 bytes with a zero, a
    // non-ASCII byte and both line-end characters, so a read that stops at zero or translates line
    // ends would not match.
    const std::string binary = "\0\xff\n\r"s + std::string(100000, 'q');
    ASSERT_TRUE(folder.WriteAllTextPlain("blob", binary));
    EXPECT_EQ(folder.ReadAllText("blob").text, binary);

    // An older ".bad" file is put in place first to show that MoveAside replaces it instead of
    // failing.
    ASSERT_EQ(folder.WriteAllTextAtomic("Currency.json.bad", "older bad"), SaveResult::Saved);
    ASSERT_TRUE(folder.MoveAside("Currency.json", ".bad"));
    EXPECT_FALSE(folder.Exists("Currency.json"));
    EXPECT_EQ(folder.ReadAllText("Currency.json.bad").text, R"({"coins":2500,"gems":40})");
    LogCapture log;
    // The source was moved away above, so a second move has nothing to rename and must report
    // failure with the file's name.
    EXPECT_FALSE(folder.MoveAside("Currency.json", ".bad"));
    EXPECT_TRUE(log.ContainsError("Currency.json"));
}

TEST(DataFolderTest, FailedSaveKeepsOldContentAndLeavesNoTemp) {
    DataFolder outer;

    // Folder removed under the game's feet.
    {
        DataFolder gone(outer.Root() / "gone");
        // The constructor created the folder, so it has to be deleted after construction to get a
        // save into a missing one.
        std::filesystem::remove_all(gone.Root());
        LogCapture log;
        EXPECT_EQ(gone.WriteAllTextAtomic("Currency.json", "{}"), SaveResult::NotSaved);
        EXPECT_TRUE(log.ContainsError("Currency.json"));
        // The failed save must not bring the folder back on its own.
        EXPECT_FALSE(std::filesystem::exists(gone.Root()));
    }

    // Target name taken by a non-empty folder: the rename fails after the temp file was written.
    {
        DataFolder folder(outer.Root() / "blocked");
        std::filesystem::create_directories(folder.Root() / "Currency.json" / "inside");
        EXPECT_EQ(folder.WriteAllTextAtomic("Currency.json", "{}"), SaveResult::NotSaved);
        EXPECT_EQ(Listing(folder.Root()), std::vector<std::string>{"Currency.json"});
    }

    // Read-only folder. Root ignores permission bits, so the save runs in a child that drops to nobody.
    {
        // The child below may run as another user, who needs search permission on the parent to
        // reach the folder at all. Without it the save would fail for the wrong reason.
        std::filesystem::permissions(outer.Root(), std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
        DataFolder folder(outer.Root() / "readonly");
        // Saved while the folder is still writable, because the check afterwards needs old content
        // to find.
        ASSERT_EQ(folder.WriteAllTextAtomic("Currency.json", "old"), SaveResult::Saved);
        // Without write permission on the folder no new name can be created in it. Read and search
        // stay allowed, so the folder can still be entered and listed.
        std::filesystem::permissions(
            folder.Root(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                               std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group is dropped first because a process that has given up root may no longer
            // change it. A non-root run skips both calls, as permission bits already apply to it.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
            // _exit ends the child without leaving this scope, so the destructor of `outer` does
            // not delete the folder the parent still checks, and test output buffered before the
            // fork is not printed twice.
            _exit(folder.WriteAllTextAtomic("Currency.json", "new") == SaveResult::NotSaved ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: save succeeded, 2: could not drop root";
        EXPECT_EQ(folder.ReadAllText("Currency.json").text, "old");
        EXPECT_EQ(Listing(folder.Root()), std::vector<std::string>{"Currency.json"});
        // Write permission comes back so that the destructor of `outer` can delete the contents
        // when the tests do not run as root.
        std::filesystem::permissions(folder.Root(), std::filesystem::perms::owner_all);
    }
}

// Injects one error at a time into the steps of a save and checks status, log, content and
// leftovers for each.
TEST(DataFolderTest, AFailedSaveStepKeepsTheOldFileAndOnlyAFailedFolderSyncLeavesTheNewOne) {
    struct Case {
        FileStep step;
        int error;
        SaveResult result;
        const char* content;
        const char* logged;
    };
    // The first three steps come before the new file takes over the name, so "old" must survive.
    // When the folder sync fails the rename has already happened, so a read gives "new" and the
    // result is SavedNotDurable instead of NotSaved.
    const Case cases[] = {
        {FileStep::Write, ENOSPC, SaveResult::NotSaved, "old", "saving"},
        {FileStep::SyncFile, EIO, SaveResult::NotSaved, "old", "saving"},
        {FileStep::Rename, EXDEV, SaveResult::NotSaved, "old", "saving"},
        {FileStep::SyncFolder, EIO, SaveResult::SavedNotDurable, "new", "in place but not yet durable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        DataFolder folder;
        ASSERT_EQ(folder.WriteAllTextAtomic("Currency.json", "old"), SaveResult::Saved);
        // The hook returns an errno value to make a step fail and 0 to let it go on. It is set
        // after the first save, which has to succeed to provide the old content.
        folder.faultForTesting = [&](FileStep step, std::string_view) {
            return step == c.step ? c.error : 0;
        };
        LogCapture log;
        EXPECT_EQ(folder.WriteAllTextAtomic("Currency.json", "new"), c.result);
        EXPECT_TRUE(log.ContainsError(c.logged));
        EXPECT_TRUE(log.ContainsError(std::generic_category().message(c.error)));
        // The log may claim the file is unchanged exactly when the save was not made; after a
        // failed folder sync that claim would be false.
        EXPECT_EQ(log.ContainsError("unchanged"), c.result == SaveResult::NotSaved);
        folder.faultForTesting = {};
        EXPECT_EQ(folder.ReadAllText("Currency.json").text, c.content);
        EXPECT_EQ(Listing(folder.Root()), std::vector<std::string>{"Currency.json"});
    }
}

TEST(DataFolderTest, ASaveOnAFullDiskKeepsTheOldFile) {
    DataFolder outer;
    const std::filesystem::path small = outer.Root() / "small";
    std::filesystem::create_directory(small);
    // Mounting needs privileges that many test runs lack, so a refusal skips the test instead of
    // failing it.
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    {
        DataFolder folder(small);
        // The sizes are chosen so that one copy fits and two do not. With 4 KiB pages the old file
        // takes 10 pages, or 40 KiB of the 64, and the remaining 24 KiB cannot hold a temp file of
        // 40,000 bytes.
        const std::string old(40'000, 'o');
        ASSERT_EQ(folder.WriteAllTextAtomic("BikeData.json", old), SaveResult::Saved);
        LogCapture log;
        EXPECT_EQ(folder.WriteAllTextAtomic("BikeData.json", std::string(40'000, 'n')), SaveResult::NotSaved);
        EXPECT_TRUE(log.ContainsError(std::generic_category().message(ENOSPC)));
        EXPECT_EQ(folder.ReadAllText("BikeData.json").text, old);
        EXPECT_EQ(Listing(folder.Root()), std::vector<std::string>{"BikeData.json"});
    }
    // Unmounted before `outer` goes out of scope, because a directory that is still a mount point
    // cannot be removed.
    EXPECT_EQ(::umount(small.c_str()), 0);
}

TEST(DataFolderTest, RemovesOnlyStaleTempFilesOfTheNamedFile) {
    // A process that has ended, for temp files whose writer is gone.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    // Waiting reaps the child, so its process id no longer belongs to a running or zombie process.
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string own = std::to_string(getpid()), gone = std::to_string(ended),
                      running = std::to_string(getppid());

    DataFolder folder;
    const std::string prefix = ".Currency.json.tmp.";
    // A temp name is a dot, the file name, ".tmp.", the writer's process id, a dot and a number.
    // It counts as stale when the writer has ended or is this very process, which has no save
    // under way here.
    const std::vector<std::string> stale = {prefix + own + ".3", prefix + gone + ".0"};
    // Apart from the target and the live writer's file, each name departs from the temp pattern in
    // one place: id not a number, number missing, extra suffix, another file's name or no leading
    // dot.
    const std::vector<std::string> kept = {
        "Currency.json",
        prefix + running + ".1",  // its writer may be saving now
        prefix + "x.1",
        prefix + own + ".",
        prefix + own + ".2.old",
        prefix + own,
        ".BikeData.json.tmp." + gone + ".0",
        ".Currency.jsonx.tmp." + gone + ".0",
        "Currency.json.tmp." + gone + ".0",
    };
    for (const auto& names : {stale, kept})
        for (const std::string& name : names) std::ofstream(folder.Root() / name) << "partial";
    // Both names fit the pattern and carry the id of an ended process, yet they stay because one
    // is a folder and the other a symlink.
    const std::string folderName = prefix + gone + ".5", linkName = prefix + gone + ".6";
    std::filesystem::create_directory(folder.Root() / folderName);
    std::filesystem::create_symlink("Currency.json", folder.Root() / linkName);

    LogCapture log;
    EXPECT_EQ(folder.RemoveStaleTemps("Currency.json"), 2);
    EXPECT_TRUE(log.Contains("removed 2 temp files of Currency.json"));
    std::vector<std::string> expected = kept;
    expected.push_back(folderName);
    expected.push_back(linkName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(folder.Root()), expected);
    // A name that leads out of the folder removes nothing and counts as 0.
    EXPECT_EQ(folder.RemoveStaleTemps("../Currency.json"), 0);
}

/// Two complete save documents of about 200 kB each, different in content and length.
std::string BigDocument(int variant) {
    OrderedJson doc = {{"variant", variant}, {"runs", OrderedJson::array()}};
    // Different run counts give the two documents different lengths, so a short write over a
    // longer file, or a mix of both, could not pass for either one.
    const int runs = variant == 0 ? 5200 : 4700;
    for (int i = 0; i < runs; ++i) {
        doc["runs"].push_back(
            {{"level", i % 40}, {"time", i * (variant + 3)}, {"bike", variant ? "Goat" : "Rover"}});
    }
    return DumpCompact(doc);
}

// Kills a saving child at random moments and requires the target to be absent or exactly one of
// the two documents after each kill.
TEST(DataFolderTest, KilledMidSaveLeavesOldOrNewFileNeverAPartialOne) {
    const std::string docs[] = {BigDocument(0), BigDocument(1)};
    const Json parsed[] = {Json::parse(docs[0]), Json::parse(docs[1])};
    // The size floor keeps each write long enough for a kill to have a fair chance of landing
    // inside it.
    ASSERT_GT(docs[0].size(), 150'000u);
    ASSERT_GT(docs[1].size(), 150'000u);
    ASSERT_NE(docs[0].size(), docs[1].size());

    DataFolder folder;
    const std::string target = "Progress.json";
    const std::string tempPrefix = "." + target + ".tmp.";
    // The fixed seed repeats the same delays on each run, though where a kill lands still depends
    // on scheduling.
    Random rng(20240611);
    int seen[2] = {0, 0};
    int iterations = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (iterations < 100 && std::chrono::steady_clock::now() < deadline) {
        ++iterations;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only the saving loop runs here; the time bound stops it should the parent die first.
            const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            for (int i = 0; std::chrono::steady_clock::now() < stop; ++i)
                folder.WriteAllTextAtomic(target, docs[i % 2]);
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng.RandomInt(0, 20'000)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Proves that the child was still saving when the signal came and had not ended by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        SCOPED_TRACE("iteration " + std::to_string(iterations));
        // Temp files of killed children may pile up here, since nothing removes them between
        // rounds. Any name other than those and the target is a failure.
        for (const std::string& name : Listing(folder.Root())) {
            EXPECT_TRUE(name == target || name.starts_with(tempPrefix)) << name;
        }
        const FileReadResult text = folder.ReadAllText(target);
        // Absent is fine while no child has yet finished a save; any other read failure ends the
        // test.
        if (!text.ok()) {
            ASSERT_EQ(text.status, FileReadStatus::Absent) << text.error;
            continue;
        }
        std::string error;
        const std::optional<Json> doc = ParseJson(text.text, &error);
        ASSERT_TRUE(doc.has_value()) << "torn file of " << text.text.size() << " bytes: " << error;
        // Parsing alone would accept a well-formed mixture, so the content is also compared with
        // both whole documents.
        const bool first = *doc == parsed[0];
        ASSERT_TRUE(first || *doc == parsed[1]) << "valid JSON but neither document";
        ++seen[first ? 0 : 1];
    }
    // The check must have looked at real files, not only at "nothing written yet".
    EXPECT_GT(seen[0] + seen[1], iterations / 2) << "iterations: " << iterations;
}

/// Sets or clears an environment variable for the scope, then restores it.
class EnvOverride final {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the callers here
    // pass literals. A null value clears the variable, while "" sets it to empty.
    EnvOverride(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, because setenv may invalidate what getenv
        // returned. `saved_` stays empty when the variable was unset, which the destructor tells
        // apart from an empty value.
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly over a later change.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DataFolderTest, DefaultUserRootFollowsXdgRules) {
    struct Case {
        const char* xdg;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/ridgerider"},
        {nullptr, "/home/ana/.local/share/ridgerider"},
        {"", "/home/ana/.local/share/ridgerider"},
        {"relative/xdg", "/home/ana/.local/share/ridgerider"},  // relative values must be ignored
    };
    // HOME is fixed for the whole test so that the fallback paths in the table do not depend on
    // the user running it.
    EnvOverride home("HOME", "/home/ana");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Lives for one round only, so each case starts from the variable's real state.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolder::DefaultUserRoot(), c.expected);
    }
}

}  // namespace
}  // namespace engine
