/*
 * Turns a text's string and style into runs to draw; plain empty text gives none, matching the
 * rich-text parser.
 */
#include "ui/Text.h"

namespace engine {

std::vector<TextRun> Text::Runs() const {
    const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    if (richText) return RichText::Parse(text, {fontSize, bold, color});
    if (text.empty()) return {};
    return {TextRun{text, fontSize, false, bold, color}};
}

}  // namespace engine
