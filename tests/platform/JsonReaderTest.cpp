#include "storage/JsonReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace engine {
namespace {

Json Parsed(std::string_view text) {
    auto json = ParseJson(text);
    EXPECT_TRUE(json) << text;
    return json.value_or(Json());
}

struct ReadCase {
    const char* name;
    const char* document;
    /// Reads the document; true when the read gave a value.
    std::function<bool(JsonNode root)> read;
    /// The one fault expected as "path: message" (a prefix of it), or nullptr for a clean read.
    const char* fault;
};

const ReadCase kReadCases[] = {
    // Whole numbers.
    {"int in range", R"({"n": 4})",
     [](JsonNode r) { return r.Member("n", JsonNeed::Required)->Int(1, 4).has_value(); }, nullptr},
    {"int above range", R"({"n": 5})",
     [](JsonNode r) { return r.Member("n", JsonNeed::Required)->Int(1, 4).has_value(); },
     "$.n: must be a whole number from 1 to 4, got 5"},
    {"int of one value", R"({"id": 2})",
     [](JsonNode r) { return r.Member("id", JsonNeed::Required)->Int(3, 3).has_value(); },
     "$.id: must be 3, got 2"},
    {"int given a fraction", R"({"n": 2.5})",
     [](JsonNode r) { return r.Member("n", JsonNeed::Required)->Int().has_value(); },
     "$.n: must be a whole number, got 2.5"},
    {"int given a whole float", R"({"n": 2.0})",
     [](JsonNode r) { return r.Member("n", JsonNeed::Required)->Int().has_value(); },
     "$.n: must be a whole number, got 2.0"},
    {"int given text", R"({"n": "7"})",
     [](JsonNode r) { return r.Member("n", JsonNeed::Required)->Int().has_value(); },
     "$.n: must be a whole number, got \"7\""},
    {"int beyond 32 bits", R"({"n": 5000000000})",
     [](JsonNode r) { return r.Member("n", JsonNeed::Required)->Int().has_value(); },
     "$.n: must be a whole number, got 5000000000"},
    {"int beyond 64 bits", R"({"n": 18446744073709551615})",
     [](JsonNode r) { return r.Member("n", JsonNeed::Required)->Int().has_value(); },
     "$.n: must be a whole number"},
    {"lowest int", R"({"n": -2147483648})",
     [](JsonNode r) { return r.Member("n", JsonNeed::Required)->Int().has_value(); }, nullptr},
    // Finite numbers.
    {"float in range", R"({"x": 0.5})",
     [](JsonNode r) { return r.Member("x", JsonNeed::Required)->Float(0, 1).has_value(); }, nullptr},
    {"float below range", R"({"x": -0.5})",
     [](JsonNode r) { return r.Member("x", JsonNeed::Required)->Float(0, 1).has_value(); },
     "$.x: must be a number from 0 to 1, got -0.5"},
    {"float beyond float range", R"({"x": 1e39})",
     [](JsonNode r) { return r.Member("x", JsonNeed::Required)->Float().has_value(); },
     "$.x: must be a finite number, got 1e+39"},
    {"float given a bool", R"({"x": true})",
     [](JsonNode r) { return r.Member("x", JsonNeed::Required)->Float().has_value(); },
     "$.x: must be a finite number, got true"},
    // Text and flags.
    {"string", R"({"s": "abc"})",
     [](JsonNode r) { return r.Member("s", JsonNeed::Required)->String(3).has_value(); }, nullptr},
    {"string too long", R"({"s": "abcd"})",
     [](JsonNode r) { return r.Member("s", JsonNeed::Required)->String(3).has_value(); },
     "$.s: must be 0 to 3 bytes long, got 4: \"abcd\""},
    {"string empty", R"({"s": ""})",
     [](JsonNode r) { return r.Member("s", JsonNeed::Required)->String(9, 1).has_value(); },
     "$.s: must not be empty"},
    {"string given a number", R"({"s": 3})",
     [](JsonNode r) { return r.Member("s", JsonNeed::Required)->String(9).has_value(); },
     "$.s: must be a string, got number"},
    {"bool", R"({"b": false})",
     [](JsonNode r) { return r.Member("b", JsonNeed::Required)->Bool().has_value(); }, nullptr},
    {"bool given 1", R"({"b": 1})",
     [](JsonNode r) { return r.Member("b", JsonNeed::Required)->Bool().has_value(); },
     "$.b: must be true or false, got number"},
    // Points.
    {"point", R"({"p": [1, -2.5]})",
     [](JsonNode r) { return r.Member("p", JsonNeed::Required)->Point().has_value(); }, nullptr},
    {"point of three", R"({"p": [1, 2, 3]})",
     [](JsonNode r) { return r.Member("p", JsonNeed::Required)->Point().has_value(); },
     "$.p: must be a point [x, y], got [1,2,3]"},
    {"point with text", R"({"p": [1, "2"]})",
     [](JsonNode r) { return r.Member("p", JsonNeed::Required)->Point().has_value(); },
     "$.p[1]: must be a finite number, got \"2\""},
    // Shapes and members.
    {"not an object", "[1]", [](JsonNode r) { return r.IsObject(); }, "$: must be an object, got array"},
    {"missing required member", "{}",
     [](JsonNode r) { return r.Member("gems", JsonNeed::Required).has_value(); },
     "$.gems: missing required field"},
    {"missing optional member", "{}",
     [](JsonNode r) { return !r.Member("gems", JsonNeed::Optional).has_value(); }, nullptr},
    {"array in bounds", "[1, 2]", [](JsonNode r) { return r.IsArray(1, 2); }, nullptr},
    {"array too long", "[1, 2, 3]", [](JsonNode r) { return r.IsArray(1, 2); },
     "$: must hold 1 to 2 items, got 3"},
    {"array too short", "[1, 2]", [](JsonNode r) { return r.IsArray(3); },
     "$: must hold at least 3 items, got 2"},
    {"array given an object", "{}", [](JsonNode r) { return r.IsArray(); }, "$: must be a list, got object"},
    // Paths and excerpts.
    {"deep path", R"({"terrain": [{}, {}, {}, {"points": [[0, 0], [1, "x"]]}]})",
     [](JsonNode r) {
         bool read = true;
         r.Member("terrain", JsonNeed::Required)->Items([&](std::size_t, const JsonNode& chain) {
             if (const auto points = chain.Member("points", JsonNeed::Optional))
                 points->Items([&](std::size_t, const JsonNode& point) { read = point.Point() && read; });
         });
         return read;
     },
     "$.terrain[3].points[1][1]: must be a finite number, got \"x\""},
    {"long value cut short",
     R"({"n": "0123456789012345678901234567890123456789012345678901234567890123456789"})",
     [](JsonNode r) { return r.Member("n", JsonNeed::Required)->Int().has_value(); },
     "$.n: must be a whole number, got \"012345678901234567890123456789012345678\u2026"},
};

TEST(JsonReaderTest, EachReadTakesItsTypeAndRangeAndReportsThePathOfAFault) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        const Json document = Parsed(c.document);
        JsonReader reader(document);
        const bool read = c.read(reader.Root());
        if (!c.fault) {
            EXPECT_TRUE(read);
            EXPECT_TRUE(reader.ok()) << reader.Messages().front();
            continue;
        }
        EXPECT_FALSE(read);
        ASSERT_EQ(reader.errors().size(), 1u);
        EXPECT_EQ(reader.Messages().front().rfind(c.fault, 0), 0u) << reader.Messages().front();
    }
}

TEST(JsonReaderTest, AnObjectWithUnknownMembersIsStillReadAndEachOneIsReported) {
    const Json document = Parsed(
        R"({"start": [0, 1], "chekpoints": [], "0123456789012345678901234567890123456789012345678901234567890123456789": 1})");
    JsonReader reader(document);
    const JsonNode root = reader.Root();
    EXPECT_TRUE(root.IsObjectOf({"start"}));
    Vector2 start;
    EXPECT_TRUE(root.Read("start", JsonNeed::Required, start));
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
    EXPECT_TRUE(root.Read("name", JsonNeed::Required, name, 40, 1));
    EXPECT_FALSE(root.Read("tier", JsonNeed::Required, tier, 1, 4));
    EXPECT_TRUE(root.Read("health", JsonNeed::Required, health, 0.0f, 100.0f));
    EXPECT_FALSE(root.Read("free", JsonNeed::Optional, free));
    EXPECT_TRUE(root.Read("at", JsonNeed::Required, at));
    EXPECT_FALSE(root.Read("price", JsonNeed::Optional, tier));
    EXPECT_FALSE(root.Read("price", JsonNeed::Required, tier));
    EXPECT_EQ(name, "Rocky");
    EXPECT_EQ(tier, 1);
    EXPECT_EQ(health, 40.5f);
    EXPECT_FALSE(free);
    EXPECT_EQ(at, (Vector2{1.0f, 2.0f}));
    const std::vector<std::string> expected = {"$.tier: must be a whole number from 1 to 4, got 9",
                                               "$.free: must be true or false, got string",
                                               "$.price: missing required field"};
    EXPECT_EQ(reader.Messages(), expected);
}

TEST(JsonReaderTest, APartOfALargerFileIsReportedWhereItStands) {
    const Json part = Parsed(R"({"coins": "lots"})");
    JsonReader reader(part, "$.localCurrency");
    int32_t coins = 0;
    reader.Root().Read("coins", JsonNeed::Required, coins);
    ASSERT_EQ(reader.errors().size(), 1u);
    EXPECT_EQ(reader.errors().front().path, "$.localCurrency.coins");
}

TEST(JsonReaderTest, AWalkStopsAtTheDepthBoundOfTheParser) {
    // Built in code, so deeper than ParseJson lets a file be.
    Json deep = 1;
    for (int i = 0; i < kMaxJsonDepth + 10; ++i) deep = Json::array({deep});
    JsonReader reader(deep);
    int levels = 0;
    std::function<void(const JsonNode&)> walk = [&](const JsonNode& node) {
        if (!node.json().is_array()) return;
        ++levels;
        node.Items([&](std::size_t, const JsonNode& item) { walk(item); });
    };
    walk(reader.Root());
    EXPECT_EQ(levels, kMaxJsonDepth + 1);
    ASSERT_EQ(reader.errors().size(), 1u);
    EXPECT_NE(reader.errors().front().message.find("nested deeper than"), std::string::npos);
}

}  // namespace
}  // namespace engine
