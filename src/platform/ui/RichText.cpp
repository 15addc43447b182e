#include "ui/RichText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

namespace {

enum class Tag { Bold, Size, Sup, Color };
constexpr size_t kTagKinds = 4;

struct Token {
    std::string_view raw;  // exactly as written
    bool isTag = false;
    bool closing = false;
    Tag tag = Tag::Bold;
    int size = 0;
    Color color;
};

// Font sizes a tag may ask for, in pixels.
constexpr float kMaxTagSize = 999.0f;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

/// "40", " 40", "25.2": a size in pixels, rounded to the nearest whole pixel.
std::optional<int> ParseSize(std::string_view number) {
    number = Trim(number);
    float value = 0.0f;
    if (number.empty() || number.size() > 8) return std::nullopt;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() ||
        !(value >= 1.0f && value <= kMaxTagSize))
        return std::nullopt;
    return static_cast<int>(std::lround(value));
}

std::optional<Color> ParseColor(std::string_view hex) {
    hex = Trim(hex);
    if (hex.size() < 2 || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        unsigned value = 0;
        const char* first = hex.data() + 1 + i;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        if (error != std::errc() || end != first + 2) return std::nullopt;
        channels[i / 2] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

/// Reads the inside of "<...>" as a known tag; false when it is not one.
bool ParseTag(std::string_view inner, Token& token) {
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
                if (i > textStart) tokens.push_back({markup.substr(textStart, i - textStart)});
                token.raw = markup.substr(i, close - i + 1);
                tokens.push_back(token);
                i = close + 1;
                textStart = i;
                continue;
            }
        }
        ++i;  // ordinary text, a lone '<' included
    }
    if (textStart < markup.size()) tokens.push_back({markup.substr(textStart)});
    return tokens;
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view markup, const TextStyle& base) {
    // One stack per kind of tag: a closing tag ends the latest open tag of its own kind, whatever
    // else is open, and a tag never closed holds to the end of the text.
    std::array<int, kTagKinds> open{};  // tags of each kind opened and not yet closed
    std::vector<int> sizes{base.size};
    std::vector<Color> colors{base.color};
    std::vector<TextRun> runs;
    auto append = [&](std::string_view text) {
        const TextRun style{{},
                            sizes.back(),
                            open[static_cast<size_t>(Tag::Sup)] > 0,
                            base.bold || open[static_cast<size_t>(Tag::Bold)] > 0,
                            colors.back()};
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.size == style.size && last.superscript == style.superscript && last.bold == style.bold &&
                last.color == style.color) {
                last.text += text;
                return;
            }
        }
        runs.push_back(style);
        runs.back().text = std::string(text);
    };
    for (const Token& t : Tokenize(markup)) {
        if (!t.isTag) {
            append(t.raw);
            continue;
        }
        int& depth = open[static_cast<size_t>(t.tag)];
        if (t.closing && depth == 0) {
            append(t.raw);  // nothing of its kind to close
            continue;
        }
        depth += t.closing ? -1 : 1;
        // Bold and superscript are on while any is open; a size or colour tag stacks its value.
        if (t.tag == Tag::Size) {
            if (t.closing)
                sizes.pop_back();
            else
                sizes.push_back(t.size);
        } else if (t.tag == Tag::Color) {
            if (t.closing)
                colors.pop_back();
            else
                colors.push_back(t.color);
        }
    }
    return runs;
}

}  // namespace engine
