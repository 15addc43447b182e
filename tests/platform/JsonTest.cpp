#include "services/Log.h"
#include "storage/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

std::string Nested(int depth, std::string_view open, std::string_view inner, std::string_view close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonTest, NestingIsBoundedBeforeAnyValueIsBuilt) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"arrays at the bound", Nested(kMaxJsonDepth, "[", "1", "]"), true},
        {"arrays one past the bound", Nested(kMaxJsonDepth + 1, "[", "1", "]"), false},
        {"objects 100 000 deep", Nested(100000, "{\"a\":", "1", "}"), false},
        {"arrays 100 000 deep, never closed", std::string(100000, '['), false},
        {"mixed, one past the bound", Nested(kMaxJsonDepth / 2 + 1, "{\"a\":[", "1", "]}"), false},
        {"brackets inside strings", "[\"" + std::string(10000, '[') + "\\\"{{{\"]", true},
        {"escaped backslash ends the string", Nested(kMaxJsonDepth, "[", "\"\\\\\"", "]"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<Json> json = ParseJson(c.text, &error);
        EXPECT_EQ(json.has_value(), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_NE(error.find("deeper than"), std::string::npos) << error;
        }
    }
}

TEST(JsonTest, ParseErrorQuotesOnlyAShortExcerpt) {
    std::string error;
    EXPECT_FALSE(ParseJson("{\"name\": \"" + std::string(1 << 20, 'x'), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
}

TEST(JsonTest, ExcerptCutsWholeCharactersAndMarksTheCut) {
    struct Case {
        std::string text;
        std::size_t maxChars;
        std::string expected;
    };
    const Case cases[] = {
        {"short", 40, "short"},
        {std::string(40, 'a'), 40, std::string(40, 'a')},
        {std::string(41, 'a'), 40, std::string(40, 'a') + "\u2026"},
        {"\u00e9\u00e9\u00e9", 2, "\u00e9\u00e9\u2026"},
        {"ab\xF0\x9F\x8F\x8D"
         "cd",
         3, "ab\xF0\x9F\x8F\x8D\u2026"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Excerpt(c.text, c.maxChars), c.expected);
    }
}

}  // namespace
}  // namespace engine
