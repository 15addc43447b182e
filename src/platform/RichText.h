#pragma once
// The rich-text markup UI texts use: <size=N>…</size> (pixels), <sup>…</sup>, <b>…</b> and
// <color=#RRGGBB>…</color> (or #RRGGBBAA), nested freely. Markup that is not a known, well-formed
// tag closed in the right order is shown as written: "<size=abc>", an unclosed "<b>" and a lone
// "<" all stay in the text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace engine {

/// A stretch of text in one style. A superscript run keeps its size; the renderer draws it
/// smaller and raised.
struct TextRun {
    std::string text;
    int size = 22;
    bool superscript = false;
    bool bold = false;
    Color color;
    bool operator==(const TextRun&) const = default;
};

/// The style text starts in, before any tag.
struct TextStyle {
    int size = 22;
    bool bold = false;
    Color color;
};

class RichText final {
public:
    /// Splits `markup` into runs of one style each (neighbours always differ; no empty runs).
    static std::vector<TextRun> Parse(std::string_view markup, const TextStyle& base);
};

}  // namespace engine
