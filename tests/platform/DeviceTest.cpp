#include "services/Device.h"
#include "services/Log.h"
#include "storage/DataFolder.h"
#include "support/HostileFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace engine {
namespace {

TEST(DeviceTest, ReadMemTotalKbParsesOnlyAWellFormedLine) {
    struct Case {
        const char* name;
        std::optional<std::string> contents;  // nullopt: no file at all
        std::optional<long> expected;
    };
    // The label may stand on any line, spaces or a tab may follow it, and the unit is optional.
    // The number must be whole, not negative and within range: "123abc" is not read as 123, and
    // the very long digit runs must give nullopt instead of a wrapped value.
    const Case cases[] = {
        {"kernel layout", "MemTotal:       16318480 kB\nMemFree:         1234 kB\n", 16318480L},
        {"not the first line", "MemFree: 1 kB\nMemTotal:\t2048 kB\n", 2048L},
        {"no unit", "MemTotal: 4096\n", 4096L},
        {"missing line", "MemFree: 1 kB\nSwapTotal: 5 kB\n", std::nullopt},
        {"garbage number", "MemTotal: lots kB\n", std::nullopt},
        {"trailing junk", "MemTotal: 123abc kB\n", std::nullopt},
        {"negative", "MemTotal: -5 kB\n", std::nullopt},
        {"overflowing", "MemTotal: 99999999999999999999999 kB\n", std::nullopt},
        {"label only", "MemTotal:\n", std::nullopt},
        {"similar label", "MemTotalish: 5 kB\n", std::nullopt},
        {"empty file", "", std::nullopt},
        {"60 000 digits", "MemTotal: " + std::string(60000, '9') + " kB\n", std::nullopt},
        {"a million digits", "MemTotal: " + std::string(1000000, '7') + " kB\n", std::nullopt},
        {"missing file", std::nullopt, std::nullopt},
    };
    DataFolder folder;
    Device device;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as the file name, so names must be distinct and free of slashes.
        // "missing file" depends on no other case creating that name.
        device.memInfoPath = folder.Root() / c.name;
        // An empty string still creates an empty file; only nullopt leaves the path without one.
        if (c.contents) std::ofstream(device.memInfoPath) << *c.contents;
        EXPECT_EQ(device.ReadMemTotalKb(), c.expected);
    }
}

TEST(DeviceTest, SpecialOrHugeMemoryFileIsRefusedAndLoggedOnce) {
    DataFolder folder;
    // One Device serves all the files. If it remembered merely that it had logged once, and not
    // for which path, a second file would log nothing and fail the count below.
    Device device;
    for (const auto& file : testing_support::MakeHostileFiles(folder.Root(), "meminfo", "", 1u << 20)) {
        SCOPED_TRACE(file.name);
        device.memInfoPath = file.path;
        LogCapture log;
        EXPECT_EQ(device.ReadMemTotalKb(), std::nullopt);
        // Both readers meet the same bad file, yet together they may log only one line.
        EXPECT_EQ(device.ReadMemInfo(), std::nullopt);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.ContainsError(file.path.string()));
    }
}

TEST(DeviceTest, OpenUrlAcceptsOnlyWebAndStoreLinks) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // The scheme is matched without regard to case, and something must follow it. A leading
    // "--help" could be taken for an option by the launched program, and spaces, line breaks and
    // zero bytes are refused anywhere. The explicit length 25 keeps the zero byte and "evil";
    // without it the string would end after 20 characters as an acceptable link.
    const Case cases[] = {
        {"https://example.com/ridgerider", true},
        {"http://example.com/a?b=1&c=2", true},
        {"market://details?id=com.ridgerider.game", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"", false},
        {"https://", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.com", false},
        {"--help https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {std::string("https://example.com/\0evil", 25), false},
    };
    Device device;
    std::vector<std::string> expectedOpened;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        LogCapture log;
        EXPECT_EQ(device.OpenURL(c.url), c.accepted);
        EXPECT_EQ(log.ContainsError("refused"), !c.accepted);
        if (c.accepted) expectedOpened.push_back(c.url);
    }
    // Compares order as well as content, so a refused link that was recorded anyway would show up
    // here.
    EXPECT_EQ(device.openedUrls, expectedOpened);
}

TEST(DeviceTest, BrowserGetsTheUrlAsOneArgumentWithoutAShell) {
    // A stand-in xdg-open first on PATH writes down the arguments it received.
    DataFolder folder;
    const std::filesystem::path out = folder.Root() / "argv.txt";
    const std::filesystem::path script = folder.Root() / "xdg-open";
    // The script writes the argument count and the first argument to a ".part" file and then
    // renames it. The loop below waits for the final name, so it cannot read a half-written file.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".part'\nmv '"
                          << out.string() << ".part' '" << out.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Copied into a string because the setenv that follows may invalidate the pointer from getenv.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (folder.Root().string() + ":" + savedPath).c_str(), 1);

    // A shell would split this at ";" and "&" and run the parts in "$(id)" and the backquotes, so
    // any shell on the way would change what the script receives.
    const std::string url = "https://example.com/?a=1;touch${IFS}pwned&b=$(id)|`id`";
    Device device;
    device.launchBrowser = true;
    EXPECT_TRUE(device.OpenURL(url));
    setenv("PATH", savedPath.c_str(), 1);

    // The script runs as a process of its own and may finish after OpenURL returns, so the result
    // is polled for, up to 10 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(out);
    const std::string received((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The leading "1" is the argument count, which shows that the link was neither split nor
    // joined by extra options.
    EXPECT_EQ(received, "1\n" + url + "\n");
}

}  // namespace
}  // namespace engine
