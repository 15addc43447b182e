// The rivals of the versus screen: the shipped names are clean and distinct, and a faulty file is
// refused with each fault at its path, the screen then showing the plain names.
#include "content/RivalNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "storage/DataFolder.h"

namespace content {
namespace {

// Checks the shipped list for faults, size and duplicates; a set of the names shrinks if two are
// equal.
TEST(RivalNamesTest, ShippedNamesLoadCleanOnePerFlagAndAllDifferent) {
    std::vector<std::string> faults;
    const std::vector<std::string> names = RivalNames::Read(RivalNames::File(), &faults);
    EXPECT_TRUE(faults.empty()) << faults.front();
    ASSERT_EQ(names.size(), RivalNames::kCount);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
        << "two rivals share a name";
    // The sprite number is the name's index, and 36 is the last one.
    EXPECT_EQ(RivalNames::FlagSprite(36), "flag_36");
}

// Each case must make Read return nothing and report the path, and make Load return exactly the
// fallback names.
TEST(RivalNamesTest, AFaultyFileIsRefusedAtItsPathAndThePlainNamesStandIn) {
    // Builds 36 valid entries, R0 to R35, each followed by a comma and a space, so a case can
    // append the entry at index 36 directly. The case that is one name short cuts the last two
    // characters to drop the trailing separator.
    const std::string thirtySix = [] {
        std::string list;
        for (int i = 0; i < 36; ++i) list += "\"R" + std::to_string(i) + "\", ";
        return list;
    }();
    struct Case {
        const char* what;
        std::string json;
        const char* path;
    } const cases[] = {
        {"one name short", "{\"names\": [" + thirtySix.substr(0, thirtySix.size() - 2) + "]}", "$.names"},
        {"an empty name", "{\"names\": [" + thirtySix + "\"\"]}", "$.names[36]"},
        {"a name too long", "{\"names\": [" + thirtySix + "\"ABCDEFGHIJKLMNOP\"]}", "$.names[36]"},
        {"a number for a name", "{\"names\": [" + thirtySix + "7]}", "$.names[36]"},
        {"an unknown member", "{\"names\": [" + thirtySix + "\"Z\"], \"flags\": []}", "$.flags"},
        {"not JSON", "{\"names\": [", ""},
    };
    engine::DataFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = folder.Root() / "rivals.json";
        // Opening the stream truncates the previous case's text, and its destruction at the end of
        // the statement closes the file before it is read.
        std::ofstream(file) << c.json;
        std::vector<std::string> faults;
        EXPECT_TRUE(RivalNames::Read(file, &faults).empty());
        ASSERT_FALSE(faults.empty());
        // The path may stand anywhere in the message, unlike a prefix check.
        EXPECT_NE(faults.front().find(c.path), std::string::npos) << faults.front();
        const std::vector<std::string> shown = RivalNames::Load(file);
        EXPECT_EQ(shown, RivalNames::Fallback());
        EXPECT_EQ(shown.size(), RivalNames::kCount);
    }
}

}  // namespace
}  // namespace content
