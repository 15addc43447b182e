#pragma once
// The rich-text markup UI texts use: <size=N> (pixels; " 40" and "25.2" read as 40 and 25), <sup>,
// <b> and <color=#RRGGBB> (or #RRGGBBAA), each ended by its closing tag (</size>, </sup>, </b>,
// </color>) or, when it is never closed, holding to the end of the text ("<size=40>No <size=20>Way":
// "No " at 40, "Way" at 20). A closing tag ends the latest open tag of its own kind. Markup that is not
// a known, well-formed tag is shown as written: "<size=abc>", "<i>", a closing tag with nothing of its
// kind open and a lone "<" all stay in the text.

#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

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
