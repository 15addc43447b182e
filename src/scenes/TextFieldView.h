#pragma once
// Shows a text field's text in a label: a caret at its end while it is being edited, and a soft
// hint in its place while it is empty.

#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

class TextFieldView final : public engine::Behaviour {
public:
    void LateUpdate() override;

    engine::Ref<engine::InputField> field;
    engine::Ref<engine::Text> label;
    std::string hint;
    engine::Color textColour = engine::Color::White();
    engine::Color hintColour = engine::Color::White();
};
