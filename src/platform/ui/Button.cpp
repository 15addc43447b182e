/*
 * Sends pointer clicks down the same path as direct presses, and touches no member once the
 * listeners have run.
 */
#include "ui/Button.h"

namespace engine {

bool Button::Press() {
    if (!IsInteractable()) return false;
    PlayPressFeedback();
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(Vector2 /*canvasPoint*/) {
    Press();
}

}  // namespace engine
