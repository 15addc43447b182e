#pragma once
// A UI text: a string drawn in the game's font (DejaVu) at a size in pixels, optionally with
// rich-text tags (see RichText.h).

#include <string>
#include <vector>

#include "ui/Graphic.h"
#include "ui/RichText.h"

namespace engine {

/// Where text sits in its rect, laid out like the anchors themselves.
// clang-format off
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// clang-format on

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text final : public Graphic {
public:
    /// What to draw: the tags' runs when `richText`, else the whole text as one run.
    std::vector<TextRun> Runs() const;

    std::string text;
    /// Pixels at the reference resolution (body text 22, titles 40).
    int fontSize = 22;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
};

}  // namespace engine
