/*
 * Turns markup into styled runs in three passes. Tokenize cuts the string into tags and plain
 * text, MatchTags marks the tags that have a partner, and Parse walks the tokens with a stack of
 * styles that opening tags push and closing tags pop. Tokens are views into the caller's markup;
 * text is copied only when it joins a run.
 */
#include "platform/RichText.h"

#include <charconv>
#include <optional>

namespace engine {

namespace {

enum class Tag { Bold, Size, Sup, Color };

// The tag field counts only when isTag is set, and size and color only on an opening tag of that
// kind.
struct Token {
    std::string_view raw;  // exactly as written
    bool isTag = false;
    bool closing = false;
    Tag tag = Tag::Bold;
    int size = 0;
    Color color;
    bool matched = false;  // a tag with its partner: styles instead of showing
};

// Font sizes a tag may ask for, in pixels.
constexpr int kMaxTagSize = 999;

std::optional<int> ParseSize(std::string_view digits) {
    int value = 0;
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use, so the end check refuses "12a". It
    // accepts a minus sign, so the range check refuses "-5".
    if (error != std::errc() || end != digits.data() + digits.size() || value < 1 || value > kMaxTagSize)
        return std::nullopt;
    return value;
}

std::optional<Color> ParseColor(std::string_view hex) {
    if (hex.size() < 2 || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    // Alpha stays 1 when only six digits are given.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Takes two digits per channel: "#FF8000" runs with i = 0, 2, 4 and gives 1.0, 128/255 (about
    // 0.5) and 0.0.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        unsigned value = 0;
        const char* first = hex.data() + 1 + i;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        // Both digits must be used; "1G" would otherwise pass as 1.
        if (error != std::errc() || end != first + 2) return std::nullopt;
        channels[i / 2] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

/// Reads the inside of "<...>" as a known tag; false when it is not one.
bool ParseTag(std::string_view inner, Token& token) {
    // The token may be partly filled when this returns false; Tokenize then drops it.
    token.closing = !inner.empty() && inner[0] == '/';
    const std::string_view name = token.closing ? inner.substr(1) : inner;
    if (name == "b") {
        token.tag = Tag::Bold;
    } else if (name == "sup") {
        token.tag = Tag::Sup;
    } else if (token.closing && name == "size") {
        token.tag = Tag::Size;
    } else if (token.closing && name == "color") {
        token.tag = Tag::Color;
    } else if (!token.closing && name.starts_with("size=")) {
        const auto size = ParseSize(name.substr(5));
        if (!size) return false;
        token.tag = Tag::Size;
        token.size = *size;
    } else if (!token.closing && name.starts_with("color=")) {
        const auto color = ParseColor(name.substr(6));
        if (!color) return false;
        token.tag = Tag::Color;
        token.color = *color;
    } else {
        return false;
    }
    token.isTag = true;
    return true;
}

std::vector<Token> Tokenize(std::string_view markup) {
    std::vector<Token> tokens;
    size_t textStart = 0;
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            const size_t close = markup.find('>', i + 1);
            Token token;
            if (close != std::string_view::npos && ParseTag(markup.substr(i + 1, close - i - 1), token)) {
                // Flushes the text before the tag, unless there is none, so no token is empty.
                if (i > textStart) tokens.push_back({markup.substr(textStart, i - textStart)});
                token.raw = markup.substr(i, close - i + 1);
                tokens.push_back(token);
                i = close + 1;
                textStart = i;
                continue;
            }
        }
        // Moving on by one character lets a real tag start inside a failed one: in "a<b <b>" the
        // first '<' finds "b <b", which is no tag, and the scan then reaches "<b>".
        ++i;  // ordinary text, a lone '<' included
    }
    if (textStart < markup.size()) tokens.push_back({markup.substr(textStart)});
    return tokens;
}

/// Pairs each closing tag with the innermost open tag when they agree; the rest stay literal.
void MatchTags(std::vector<Token>& tokens) {
    // Indexes of opening tags still waiting for a partner. In "<b><sup>x</b>" the top is sup, so
    // </b> pairs with nothing, nothing is popped and all three tags stay text.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(i);
        } else if (!open.empty() && tokens[open.back()].tag == t.tag) {
            tokens[open.back()].matched = true;
            t.matched = true;
            open.pop_back();
        }
    }
}

struct Style {
    int size;
    bool superscript;
    bool bold;
    Color color;
};

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view markup, const TextStyle& base) {
    std::vector<Token> tokens = Tokenize(markup);
    MatchTags(tokens);
    // The bottom entry is the base style. Matched tags are properly nested, so each pop undoes an
    // earlier push and the base is never removed.
    std::vector<Style> styles{{base.size, false, base.bold, base.color}};
    std::vector<TextRun> runs;
    auto append = [&](std::string_view text) {
        const Style& s = styles.back();
        // Joins text to the previous run when the style is the same, so the three tokens of
        // "a</b>c" become one run.
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.size == s.size && last.superscript == s.superscript && last.bold == s.bold &&
                last.color == s.color) {
                last.text += text;
                return;
            }
        }
        runs.push_back({std::string(text), s.size, s.superscript, s.bold, s.color});
    };
    for (const Token& t : tokens) {
        if (!t.isTag || !t.matched) {
            append(t.raw);
        } else if (t.closing) {
            styles.pop_back();
        } else {
            // Starts from a copy of the enclosing style, so nested tags add up: size=30 inside b
            // gives bold text at 30.
            Style s = styles.back();
            switch (t.tag) {
                case Tag::Bold:
                    s.bold = true;
                    break;
                case Tag::Size:
                    s.size = t.size;
                    break;
                case Tag::Sup:
                    s.superscript = true;
                    break;
                case Tag::Color:
                    s.color = t.color;
                    break;
            }
            styles.push_back(s);
        }
    }
    return runs;
}

}  // namespace engine
