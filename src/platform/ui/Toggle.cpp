/*
 * Holds an on/off state, flipped by presses and announced to listeners after it is stored.
 */
#include "ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    isOn_ = value;
    onValueChanged.Invoke(value);
}

void Toggle::OnPointerClick(Vector2 /*canvasPoint*/) {
    if (!IsInteractable()) return;
    PlayPressFeedback();
    SetIsOn(!isOn_);
}

}  // namespace engine
