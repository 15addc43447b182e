/*
 * Rewrites a label from its input field late in each frame. Focus is tested first, so an empty
 * field being edited shows the bare caret, not the hint.
 */
#include "scenes/TextFieldView.h"

#include "ui/InputField.h"
#include "ui/Text.h"

namespace {

constexpr const char* kCaret = "|";

}  // namespace

void TextFieldView::LateUpdate() {
    if (!field || !label) return;
    const std::string& typed = field->text();
    if (field->isFocused()) {
        label->text = typed + kCaret;
        label->color = textColour;
    } else if (typed.empty()) {
        label->text = hint;
        label->color = hintColour;
    } else {
        label->text = typed;
        label->color = textColour;
    }
}
