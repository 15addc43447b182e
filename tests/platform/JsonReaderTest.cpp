/*
 * Checks the typed reads of JsonReader and the wording and path of each fault it reports. A test
 * parses text into a Json, wraps it in a reader and walks JsonNode values from the root. Reads
 * signal failure through their return value, while the reader gathers the faults of all its nodes
 * in one list. A table drives the single-value reads; the later tests cover unknown members,
 * targets kept on a fault, a shifted base path and the depth limit.
 */
#include "storage/JsonReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace engine {
namespace {

// A parse failure is recorded but does not end the test, because a function that returns a value
// cannot use the fatal assertions. The caller then goes on with a null document.
Json Parsed(std::string_view text) {
    auto json = ParseJson(text);
    EXPECT_TRUE(json) << text;
    return json.value_or(Json());
}

using Read = std::function<bool(const JsonNode& v)>;

// The reads each case makes of its value; true when the read gave one.
const Read kInt = [](const JsonNode& v) { return v.Int().has_value(); };
// Both bounds are inclusive: the table accepts 4 and refuses 5.
const Read kTier = [](const JsonNode& v) { return v.Int(1, 4).has_value(); };
const Read kFloat = [](const JsonNode& v) { return v.Float().has_value(); };
const Read kShare = [](const JsonNode& v) { return v.Float(0, 1).has_value(); };
const Read kDouble = [](const JsonNode& v) { return v.Double().has_value(); };
// The lower bound has to stay a double. The nearest float to 0.1 is about 0.1000000015, so a bound
// passed through float would refuse the value 0.1 itself.
const Read kTenths = [](const JsonNode& v) { return v.Double(0.1, 1).has_value(); };
// The argument is the greatest length in bytes, with no lower limit unless a second argument gives
// one.
const Read kShortString = [](const JsonNode& v) { return v.String(3).has_value(); };
const Read kBool = [](const JsonNode& v) { return v.Bool().has_value(); };
const Read kPoint = [](const JsonNode& v) { return v.Point().has_value(); };
const Read kPair = [](const JsonNode& v) { return v.IsArray(1, 2); };

struct ReadCase {
    const char* name;
    /// The value read, as member "v" of the document.
    std::string value;
    // Returns true when the read behaved as the case wants, so a case about an absent optional
    // member negates the result.
    Read read;
    /// The one fault expected as "path: message" (a prefix of it), or nullptr for a clean read.
    const char* fault;
};

// Whole numbers must be written as such, so 2.0 is refused for an int. 1e39 is above the float
// maximum of about 3.4e38 but fits a double, so only the float read rejects it. Since `fault` is
// matched as a prefix, the case beyond 64 bits can leave the quoted value out.
const ReadCase kReadCases[] = {
    // Whole numbers.
    {"int in range", "4", kTier, nullptr},
    {"int above range", "5", kTier, "$.v: must be a whole number from 1 to 4, got 5"},
    {"int of one value", "2", [](const JsonNode& v) { return v.Int(3, 3).has_value(); },
     "$.v: must be 3, got 2"},
    {"int given a fraction", "2.5", kInt, "$.v: must be a whole number, got 2.5"},
    {"int given a whole float", "2.0", kInt, "$.v: must be a whole number, got 2.0"},
    {"int given text", "\"7\"", kInt, "$.v: must be a whole number, got \"7\""},
    {"int beyond 32 bits", "5000000000", kInt, "$.v: must be a whole number, got 5000000000"},
    {"int beyond 64 bits", "18446744073709551615", kInt, "$.v: must be a whole number"},
    {"lowest int", "-2147483648", kInt, nullptr},
    // Finite numbers.
    {"float in range", "0.5", kShare, nullptr},
    {"float below range", "-0.5", kShare, "$.v: must be a number from 0 to 1, got -0.5"},
    {"float beyond float range", "1e39", kFloat, "$.v: must be a finite number, got 1e+39"},
    {"float given a bool", "true", kFloat, "$.v: must be a number, got true"},
    {"double on a bound no float holds", "0.1", kTenths, nullptr},
    {"double below range", "0.05", kTenths, "$.v: must be a number from 0.1 to 1, got 0.05"},
    {"double beyond float range", "1e39", kDouble, nullptr},
    {"double given text", "\"1\"", kDouble, "$.v: must be a number, got \"1\""},
    // Text and flags.
    {"string", "\"abc\"", kShortString, nullptr},
    {"string too long", "\"abcd\"", kShortString, "$.v: must be 0 to 3 bytes long, got 4: \"abcd\""},
    {"string empty", "\"\"", [](const JsonNode& v) { return v.String(9, 1).has_value(); },
     "$.v: must not be empty"},
    {"string given a number", "3", kShortString, "$.v: must be a string, got number"},
    {"bool", "false", kBool, nullptr},
    {"bool given 1", "1", kBool, "$.v: must be true or false, got number"},
    // Points.
    {"point", "[1, -2.5]", kPoint, nullptr},
    {"point of three", "[1, 2, 3]", kPoint, "$.v: must be a point [x, y], got [1,2,3]"},
    {"point with text", "[1, \"2\"]", kPoint, "$.v[1]: must be a number, got \"2\""},
    // Shapes and members.
    {"not an object", "[1]", [](const JsonNode& v) { return v.IsObject(); },
     "$.v: must be an object, got array"},
    {"missing required member", "{}",
     [](const JsonNode& v) { return v.Member("gems", JsonNeed::Required).has_value(); },
     "$.v.gems: missing required field"},
    {"missing optional member", "{}",
     [](const JsonNode& v) { return !v.Member("gems", JsonNeed::Optional).has_value(); }, nullptr},
    {"array in bounds", "[1, 2]", kPair, nullptr},
    {"array too long", "[1, 2, 3]", kPair, "$.v: must hold 1 to 2 items, got 3"},
    {"array too short", "[1, 2]", [](const JsonNode& v) { return v.IsArray(3); },
     "$.v: must hold at least 3 items, got 2"},
    {"array of the wrong size", "[1, 2, 3]", [](const JsonNode& v) { return v.IsArray(2, 2); },
     "$.v: must hold exactly 2 items, got 3"},
    {"array given an object", "{}", kPair, "$.v: must be a list, got object"},
    // Paths and excerpts.
    {"deep path", R"({"terrain": [{}, {}, {}, {"points": [[0, 0], [1, "x"]]}]})",
     [](const JsonNode& v) {
         bool read = true;
         // The first three chains have no "points", which is no fault for an optional member, so
         // the only error comes from index 3.
         v.Member("terrain", JsonNeed::Required)->Items([&](std::size_t, const JsonNode& chain) {
             // Point() stands before `read` so that it runs for each point; the other way round,
             // && would skip all points after the first bad one.
             if (const auto points = chain.Member("points", JsonNeed::Optional))
                 points->Items([&](std::size_t, const JsonNode& point) { read = point.Point() && read; });
         });
         return read;
     },
     "$.v.terrain[3].points[1][1]: must be a number, got \"x\""},
    {"long value cut short", "\"" + std::string(70, '7') + "\"", kInt,
     "$.v: must be a whole number, got \"777777777777777777777777777777777777777\u2026"},
};

TEST(JsonReaderTest, EachReadTakesItsTypeAndRangeAndReportsThePathOfAFault) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        // The value is spliced in as raw JSON text, so string cases bring their own quotes.
        const Json document = Parsed("{\"v\": " + c.value + "}");
        JsonReader reader(document);
        const bool read = c.read(*reader.Root().Member("v", JsonNeed::Required));
        if (!c.fault) {
            EXPECT_TRUE(read);
            // The streamed message is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(reader.ok()) << reader.Messages().front();
            continue;
        }
        EXPECT_FALSE(read);
        // Fatal on purpose: it shows that one bad value gives a single fault, and it protects the
        // front() call below.
        ASSERT_EQ(reader.errors().size(), 1u);
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(reader.Messages().front().rfind(c.fault, 0), 0u) << reader.Messages().front();
    }
}

TEST(JsonReaderTest, AnObjectWithUnknownMembersIsStillReadAndEachOneIsReported) {
    const Json document = Parsed(
        R"({"start": [0, 1], "chekpoints": [], "0123456789012345678901234567890123456789012345678901234567890123456789": 1})");
    JsonReader reader(document);
    const JsonNode root = reader.Root();
    // Unknown members are reported but do not make the object unusable, so the result is still
    // true.
    EXPECT_TRUE(root.IsObjectOf({"start"}));
    Vector2 start;
    EXPECT_TRUE(root.Read("start", JsonNeed::Required, start));
    // The faults come in sorted key order, not document order, so the digits precede "chekpoints".
    // The long key is cut to its first 40 characters.
    const std::vector<std::string> expected = {
        "$.0123456789012345678901234567890123456789\u2026: unknown field", "$.chekpoints: unknown field"};
    EXPECT_EQ(reader.Messages(), expected);
}

TEST(JsonReaderTest, MemberReadsKeepTheirTargetOnAFaultAndCollectEveryFault) {
    const Json document =
        Parsed(R"({"name": "Rocky", "tier": 9, "health": 40.5, "free": "yes", "at": [1, 2]})");
    JsonReader reader(document);
    const JsonNode root = reader.Root();
    std::string name = "default";
    int32_t tier = 1;
    float health = 0.0f;
    bool free = false;
    Vector2 at;
    // The last two arguments are the greatest and least length, so an empty name would be refused.
    EXPECT_TRUE(root.Read("name", JsonNeed::Required, name, 40, 1));
    // 9 is outside 1 to 4, so `tier` must keep its starting value of 1.
    EXPECT_FALSE(root.Read("tier", JsonNeed::Required, tier, 1, 4));
    EXPECT_TRUE(root.Read("health", JsonNeed::Required, health, 0.0f, 100.0f));
    // Optional excuses only a missing member; one that is present with the wrong type is still a
    // fault.
    EXPECT_FALSE(root.Read("free", JsonNeed::Optional, free));
    EXPECT_TRUE(root.Read("at", JsonNeed::Required, at));
    // An absent optional member gives false without a fault, so false alone does not mean that the
    // document is wrong. The same read as Required on the next line does add one.
    EXPECT_FALSE(root.Read("price", JsonNeed::Optional, tier));
    EXPECT_FALSE(root.Read("price", JsonNeed::Required, tier));
    EXPECT_EQ(name, "Rocky");
    EXPECT_EQ(tier, 1);
    EXPECT_EQ(health, 40.5f);
    EXPECT_FALSE(free);
    EXPECT_EQ(at, (Vector2{1.0f, 2.0f}));
    // Faults are listed in the order of the reads, and a failed read does not stop the later ones.
    const std::vector<std::string> expected = {"$.tier: must be a whole number from 1 to 4, got 9",
                                               "$.free: must be true or false, got string",
                                               "$.price: missing required field"};
    EXPECT_EQ(reader.Messages(), expected);
}

TEST(JsonReaderTest, APartOfALargerFileIsReportedWhereItStands) {
    const Json part = Parsed(R"({"coins": "lots"})");
    // The second argument replaces "$" as the start of each path, so a fault names its place in
    // the whole file and not in the extracted part.
    JsonReader reader(part, "$.localCurrency");
    int32_t coins = 0;
    reader.Root().Read("coins", JsonNeed::Required, coins);
    ASSERT_EQ(reader.errors().size(), 1u);
    EXPECT_EQ(reader.errors().front().path, "$.localCurrency.coins");
}

TEST(JsonReaderTest, AWalkStopsAtTheDepthBoundOfTheParser) {
    // Built in code, so deeper than ParseJson lets a file be.
    Json deep = 1;
    // Each round wraps the previous value in one more array, which gives ten levels more than the
    // limit.
    for (int i = 0; i < kMaxJsonDepth + 10; ++i) deep = Json::array({deep});
    JsonReader reader(deep);
    int levels = 0;
    // Held in a std::function because the lambda has to call itself by name.
    std::function<void(const JsonNode&)> walk = [&](const JsonNode& node) {
        if (!node.json().is_array()) return;
        ++levels;
        node.Items([&](std::size_t, const JsonNode& item) { walk(item); });
    };
    walk(reader.Root());
    // The root is depth 0, so arrays at depths 0 to the limit are entered. With a limit of 4 there
    // would be 14 nested arrays and the walk would count 5.
    EXPECT_EQ(levels, kMaxJsonDepth + 1);
    // Each array holds one item, so the walk reaches the limit once and reports it once.
    ASSERT_EQ(reader.errors().size(), 1u);
    EXPECT_NE(reader.errors().front().message.find("nested deeper than"), std::string::npos);
}

}  // namespace
}  // namespace engine
