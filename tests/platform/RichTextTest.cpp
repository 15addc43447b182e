// Rich-text markup: the tags the content uses, nesting, tags left open, and markup that must show as
// written.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "support/EngineFixture.h"
#include "ui/RichText.h"
#include "ui/Text.h"

using namespace engine;

namespace engine {
// Readable failure messages.
void PrintTo(const TextRun& r, std::ostream* os) {
    *os << "{\"" << r.text << "\" size " << r.size << (r.superscript ? " sup" : "") << (r.bold ? " bold" : "")
        << " rgba " << r.color.r << "," << r.color.g << "," << r.color.b << "," << r.color.a << "}";
}
}  // namespace engine

namespace {

// Compares the TextRun lists that RichText::Parse returns with hand-written ones, first over a
// table of markup strings, then with a base style that is bold, red and larger. The last test goes
// through a Text component, whose own fields supply the base style and whose richText flag decides
// whether tags are parsed at all. Expected runs come from Span, so a case names just what its tags
// change.
const Color kWhite = Color::White();
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
// The alpha byte 80 in the markup is hexadecimal, 128 out of 255, so the expected alpha is about
// 0.502 and not 0.5.
const Color kHalfGreen{0.0f, 1.0f, 0.0f, 128.0f / 255.0f};

// The defaults repeat the base style the table hands to Parse (size 22, not bold, white). Change
// one and the other must follow.
TextRun Span(std::string text, int size = 22, bool sup = false, bool bold = false, Color color = kWhite) {
    return {std::move(text), size, sup, bold, color};
}

// A refused tag stays in the text without splitting the run, and its closing tag stays too because
// nothing was opened for it to close. Empty markup gives no runs, not one empty run. A size of
// 25.2 becomes 25, while 0 and 1000 are refused. In the crossed case, </b> ends bold but leaves
// size 30 in force for the y.
TEST(RichTextTest, ParsesTagsAndShowsMalformedMarkupAsWritten) {
    const struct Case {
        const char* what;
        const char* markup;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", "Ride on", {Span("Ride on")}},
        {"empty", "", {}},
        {"size", "a<size=40>B</size>c", {Span("a"), Span("B", 40), Span("c")}},
        {"superscript", "x<sup>2</sup>", {Span("x"), Span("2", 22, true)}},
        {"nested", "<size=30>1st <sup>st</sup></size>!", {Span("1st ", 30), Span("st", 30, true), Span("!")}},
        {"bold and colour",
         "<b>Win</b> <color=#FF0000>now</color>",
         {Span("Win", 22, false, true), Span(" "), Span("now", 22, false, false, kRed)}},
        {"colour with alpha", "<color=#00FF0080>g</color>", {Span("g", 22, false, false, kHalfGreen)}},
        {"size not a number", "<size=abc>x</size>", {Span("<size=abc>x</size>")}},
        {"size zero", "<size=0>x</size>", {Span("<size=0>x</size>")}},
        {"unclosed tags hold to the end",
         "<size=40>No <size=20>FreakingWay",
         {Span("No ", 40), Span("FreakingWay", 20)}},
        {"size with a space and a fraction", "<size= 40>st<size=25.2>U", {Span("st", 40), Span("U", 25)}},
        {"unclosed bold", "<b>bold", {Span("bold", 22, false, true)}},
        {"close without open", "a</sup>b", {Span("a</sup>b")}},
        {"crossed tags: each closes its own kind",
         "<b><size=30>x</b>y</size>z",
         {Span("x", 30, false, true), Span("y", 30), Span("z")}},
        {"lone angle brackets", "1 < 2 and 3 > 2", {Span("1 < 2 and 3 > 2")}},
        {"unknown tag", "<i>it</i>", {Span("<i>it</i>")}},
        {"bracket before a tag", "<<b>x</b>", {Span("<"), Span("x", 22, false, true)}},
        {"empty brackets", "<>", {Span("<>")}},
        {"unterminated", "<size=30", {Span("<size=30")}},
        {"size out of range", "<size=1000>x", {Span("<size=1000>x")}},
        {"bad colour", "<color=red>x</color>", {Span("<color=red>x</color>")}},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.markup, {22, false, kWhite}), c.runs) << c.what;
}

// The size tag replaces the size alone: the second run goes from 40 to 12 but is still bold and
// red.
TEST(RichTextTest, RunsStartFromTheBaseStyle) {
    const auto runs = RichText::Parse("a<size=12>b</size>", {40, true, kRed});
    EXPECT_EQ(runs,
              (std::vector<TextRun>{Span("a", 40, false, true, kRed), Span("b", 12, false, true, kRed)}));
}

class TextRunsTest : public testing_support::EngineFixture {};

// The superscript run keeps the full size of 40 and carries a flag, so any shrinking or raising is
// not part of the run.
TEST_F(TextRunsTest, TextUsesItsStyleAndShowsTagsWhenRichTextIsOff) {
    auto& text = GameObject::Create("label").AddComponent<Text>();
    text.text = "E = mc<sup>2</sup>";
    text.fontSize = 40;
    text.fontStyle = FontStyle::Bold;
    EXPECT_EQ(text.Runs(),
              (std::vector<TextRun>{Span("E = mc", 40, false, true), Span("2", 40, true, true)}));
    // Runs() was already called once with tags on, so the second result must follow the changed
    // field and not repeat the first.
    text.richText = false;
    EXPECT_EQ(text.Runs(), (std::vector<TextRun>{Span("E = mc<sup>2</sup>", 40, false, true)}));
}

}  // namespace
