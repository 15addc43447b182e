#include "storage/DataFolder.h"
#include "storage/Json.h"
#include "services/Log.h"
#include "services/Random.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

namespace engine {
namespace {

using namespace std::string_literals;

/// Every name in `root`, sorted.
std::vector<std::string> Listing(const std::filesystem::path& root) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DataFolderTest, CombineKeepsNamesInsideTheFolder) {
    struct Case {
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {"Currency.json", true}, {".hidden", true},      {"a.b.c", true},
        {"../x", false},         {"/etc/passwd", false}, {"a/b", false},
        {"..", false},           {".", false},           {"", false},
        {"a\\b", false},         {"x..", false},         {"evil\0.json"s, false},
    };
    DataFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const std::filesystem::path combined = folder.Combine(c.name);
        if (c.accepted) {
            EXPECT_EQ(combined, folder.Root() / c.name);
            EXPECT_EQ(combined.parent_path(), folder.Root());
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_TRUE(combined.empty());
            EXPECT_TRUE(log.ContainsError("refused"));
        }
    }
}

TEST(DataFolderTest, RefusedNamesTouchNothingOutside) {
    DataFolder outer;
    DataFolder inner(outer.Root() / "data");
    EXPECT_FALSE(inner.WriteAllTextAtomic("../escaped", "x"));
    EXPECT_FALSE(inner.WriteAllTextPlain("../escaped", "x"));
    std::ofstream(outer.Root() / "victim") << "keep";
    EXPECT_FALSE(inner.MoveAside("../victim", ".bad"));
    EXPECT_FALSE(inner.ReadAllText("../victim").has_value());
    EXPECT_FALSE(inner.Exists("../victim"));
    EXPECT_EQ(Listing(outer.Root()), (std::vector<std::string>{"data", "victim"}));
}

TEST(DataFolderTest, TempFoldersAreUniqueAndRemovedRealOnesKept) {
    std::filesystem::path first, second;
    {
        DataFolder a, b;
        first = a.Root();
        second = b.Root();
        EXPECT_NE(first, second);
        EXPECT_TRUE(std::filesystem::is_directory(first));
        EXPECT_TRUE(a.WriteAllTextAtomic("f", "x"));
        DataFolder real(first / "nested" / "deeper");
        EXPECT_TRUE(std::filesystem::is_directory(real.Root()));
        EXPECT_TRUE(real.WriteAllTextAtomic("g", "y"));
    }
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));

    DataFolder outer;
    { DataFolder real(outer.Root() / "kept"); }
    EXPECT_TRUE(std::filesystem::is_directory(outer.Root() / "kept"));
}

TEST(DataFolderTest, SaveReadAndMoveAside) {
    DataFolder folder;
    EXPECT_FALSE(folder.Exists("Currency.json"));
    EXPECT_FALSE(folder.ReadAllText("Currency.json").has_value());
    ASSERT_TRUE(folder.WriteAllTextAtomic("Currency.json", R"({"coins":100})"));
    ASSERT_TRUE(folder.WriteAllTextAtomic("Currency.json", R"({"coins":2500,"gems":40})"));
    EXPECT_EQ(folder.ReadAllText("Currency.json"), R"({"coins":2500,"gems":40})");
    // A successful save leaves no temp file behind.
    EXPECT_EQ(Listing(folder.Root()), std::vector<std::string>{"Currency.json"});

    const std::string binary = "\0\xff\n\r"s + std::string(100000, 'q');
    ASSERT_TRUE(folder.WriteAllTextPlain("blob", binary));
    EXPECT_EQ(folder.ReadAllText("blob"), binary);

    ASSERT_TRUE(folder.WriteAllTextAtomic("Currency.json.bad", "older bad"));
    ASSERT_TRUE(folder.MoveAside("Currency.json", ".bad"));
    EXPECT_FALSE(folder.Exists("Currency.json"));
    EXPECT_EQ(folder.ReadAllText("Currency.json.bad"), R"({"coins":2500,"gems":40})");
    LogCapture log;
    EXPECT_FALSE(folder.MoveAside("Currency.json", ".bad"));
    EXPECT_TRUE(log.ContainsError("Currency.json"));
}

TEST(DataFolderTest, FailedSaveKeepsOldContentAndLeavesNoTemp) {
    DataFolder outer;

    // Folder removed under the game's feet.
    {
        DataFolder gone(outer.Root() / "gone");
        std::filesystem::remove_all(gone.Root());
        LogCapture log;
        EXPECT_FALSE(gone.WriteAllTextAtomic("Currency.json", "{}"));
        EXPECT_TRUE(log.ContainsError("Currency.json"));
        EXPECT_FALSE(std::filesystem::exists(gone.Root()));
    }

    // Target name taken by a non-empty folder: the rename fails after the temp file was written.
    {
        DataFolder folder(outer.Root() / "blocked");
        std::filesystem::create_directories(folder.Root() / "Currency.json" / "inside");
        EXPECT_FALSE(folder.WriteAllTextAtomic("Currency.json", "{}"));
        EXPECT_EQ(Listing(folder.Root()), std::vector<std::string>{"Currency.json"});
    }

    // Read-only folder. Root ignores permission bits, so the save runs in a child that drops to nobody.
    {
        std::filesystem::permissions(outer.Root(), std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
        DataFolder folder(outer.Root() / "readonly");
        ASSERT_TRUE(folder.WriteAllTextAtomic("Currency.json", "old"));
        std::filesystem::permissions(
            folder.Root(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                               std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
            _exit(folder.WriteAllTextAtomic("Currency.json", "new") ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: save succeeded, 2: could not drop root";
        EXPECT_EQ(folder.ReadAllText("Currency.json"), "old");
        EXPECT_EQ(Listing(folder.Root()), std::vector<std::string>{"Currency.json"});
        std::filesystem::permissions(folder.Root(), std::filesystem::perms::owner_all);
    }
}

/// Two complete save documents of about 200 kB each, different in content and length.
std::string BigDocument(int variant) {
    OrderedJson doc = {{"variant", variant}, {"runs", OrderedJson::array()}};
    const int runs = variant == 0 ? 5200 : 4700;
    for (int i = 0; i < runs; ++i) {
        doc["runs"].push_back(
            {{"level", i % 40}, {"time", i * (variant + 3)}, {"bike", variant ? "Goat" : "Rover"}});
    }
    return DumpCompact(doc);
}

TEST(DataFolderTest, KilledMidSaveLeavesOldOrNewFileNeverAPartialOne) {
    const std::string docs[] = {BigDocument(0), BigDocument(1)};
    const Json parsed[] = {Json::parse(docs[0]), Json::parse(docs[1])};
    ASSERT_GT(docs[0].size(), 150'000u);
    ASSERT_GT(docs[1].size(), 150'000u);
    ASSERT_NE(docs[0].size(), docs[1].size());

    DataFolder folder;
    const std::string target = "Progress.json";
    const std::string tempPrefix = "." + target + ".tmp.";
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
        ASSERT_TRUE(WIFSIGNALED(status));

        SCOPED_TRACE("iteration " + std::to_string(iterations));
        for (const std::string& name : Listing(folder.Root())) {
            EXPECT_TRUE(name == target || name.starts_with(tempPrefix)) << name;
        }
        const std::optional<std::string> text = folder.ReadAllText(target);
        if (!text) {
            ASSERT_FALSE(folder.Exists(target));
            continue;
        }
        std::string error;
        const std::optional<Json> doc = ParseJson(*text, &error);
        ASSERT_TRUE(doc.has_value()) << "torn file of " << text->size() << " bytes: " << error;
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
    EnvOverride(const char* name, const char* value) : name_(name) {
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
    EnvOverride home("HOME", "/home/ana");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolder::DefaultUserRoot(), c.expected);
    }
}

}  // namespace
}  // namespace engine
