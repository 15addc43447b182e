/*
 * Tests file reading with a size limit and integer addition that stops at the limits of its type.
 * The file tests create real files, links and pipes in a data folder, or read from /proc, and
 * check the status that ReadBoundedFile returns. That status must tell a file that is absent from
 * one that is there but cannot be used.
 */
#include "core/Saturating.h"
#include "storage/BoundedFile.h"
#include "storage/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>

namespace engine {
namespace {

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test reads it. Binary mode keeps the byte count equal to text.size().
    std::ofstream(path, std::ios::binary) << text;
}

TEST(BoundedFileTest, ReadsRegularFilesUpToTheLimit) {
    DataFolder folder;
    WriteFile(folder.Root() / "small", "12345");
    // The limit is inclusive: five bytes fit a limit of 5. With a limit of 4 the read fails as a
    // whole and returns no partial text.
    const FileReadResult exact = ReadBoundedFile(folder.Root() / "small", 5);
    ASSERT_TRUE(exact.ok()) << exact.error;
    EXPECT_EQ(exact.text, "12345");

    const FileReadResult over = ReadBoundedFile(folder.Root() / "small", 4);
    EXPECT_EQ(over.status, FileReadStatus::TooLarge);
    EXPECT_TRUE(over.text.empty());
    EXPECT_TRUE(over.existsButUnread());

    WriteFile(folder.Root() / "empty", "");
    // An empty file within a limit of zero is a success, not an absent file.
    EXPECT_TRUE(ReadBoundedFile(folder.Root() / "empty", 0).ok());
}

TEST(BoundedFileTest, TellsAbsentFromThereButUnreadable) {
    DataFolder folder;
    WriteFile(folder.Root() / "plain", "x");
    std::filesystem::create_directory(folder.Root() / "dir");
    std::filesystem::create_symlink(folder.Root() / "nowhere", folder.Root() / "dangling");

    struct Case {
        const char* name;
        std::filesystem::path path;
        FileReadStatus status;
    };
    // A dangling link counts as absent because the link is followed and its target does not exist.
    // A path below a plain file is different: the lookup itself fails, so nothing can be said
    // about absence.
    const Case cases[] = {
        {"missing file", folder.Root() / "missing", FileReadStatus::Absent},
        {"dangling link", folder.Root() / "dangling", FileReadStatus::Absent},
        {"folder", folder.Root() / "dir", FileReadStatus::NotRegular},
        {"below a plain file", folder.Root() / "plain" / "inner", FileReadStatus::Unreadable},
    };
    for (const Case& c : cases) {
        const FileReadResult result = ReadBoundedFile(c.path, 1024);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.existsButUnread(), c.status != FileReadStatus::Absent) << c.name;
        // An error text is expected for absent files too.
        EXPECT_EQ(result.error.empty(), false) << c.name;
    }
}

TEST(BoundedFileTest, SpecialFilesAreRefusedPromptly) {
    DataFolder folder;
    const std::filesystem::path fifo = folder.Root() / "fifo";
    // Opening a pipe for reading normally blocks until a writer appears, and /dev/zero never ends.
    // Both must be recognised by type before any read, and the link to /dev/zero must not hide
    // what it points to.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.Root() / "zero");

    for (const auto& path : {fifo, folder.Root() / "zero"}) {
        const auto start = std::chrono::steady_clock::now();
        const FileReadResult result = ReadBoundedFile(path, 1 << 20);
        EXPECT_EQ(result.status, FileReadStatus::NotRegular) << path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << path;
    }
}

TEST(BoundedFileTest, StreamedFilesThatReportNoSizeAreStillBounded) {
    // /proc files say they are empty and then stream their contents.
    const FileReadResult meminfo = ReadBoundedFile("/proc/self/status", 1 << 20);
    ASSERT_TRUE(meminfo.ok()) << meminfo.error;
    EXPECT_NE(meminfo.text.find("Name:"), std::string::npos);
    // The limit has to apply to the bytes that arrive, since a check of the reported size would
    // see 0 and let this through.
    EXPECT_EQ(ReadBoundedFile("/proc/self/status", 8).status, FileReadStatus::TooLarge);
}

TEST(SaturatingTest, AddsHoldAtTheLimits) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int a, b, sum;
    };
    // Covers sums that land exactly on a limit, sums that pass it on either side, and mixed signs,
    // which cannot overflow: kMin + kMax is -1.
    const Case cases[] = {
        {1, 2, 3},          {kMax - 1, 1, kMax},  {kMax - 1, 2, kMax}, {kMax, 1, kMax},
        {kMax, kMax, kMax}, {kMin + 1, -1, kMin}, {kMin, -1, kMin},    {kMax, -1, kMax - 1},
        {kMin, kMax, -1},   {0, kMin, kMin},
    };
    for (const Case& c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;

    constexpr auto kMax64 = std::numeric_limits<std::int64_t>::max();
    // The type is spelled out because the arguments are a 64-bit value and an int, from which a
    // single type could not be deduced.
    EXPECT_EQ(SaturatingAdd<std::int64_t>(kMax64 - 5, 10), kMax64);
    EXPECT_EQ(SaturatingAdd<unsigned>(std::numeric_limits<unsigned>::max(), 1u),
              std::numeric_limits<unsigned>::max());

    int coins = kMax - 10;
    // AddSaturating changes its first argument and returns the new value. Here the true sum would
    // be 450 above the maximum.
    EXPECT_EQ(AddSaturating(coins, 460), kMax);
    EXPECT_EQ(coins, kMax);
}

}  // namespace
}  // namespace engine
