#pragma once
// A push button: listeners run on every press while it is interactable, with the press punch.

#include "ui/Selectable.h"
#include "ui/UIEvent.h"

namespace engine {

class Button final : public Selectable {
public:
    /// Plays the press feedback and invokes onClick, when interactable (and enabled and active).
    /// Returns whether the press was taken. A listener may destroy the button.
    bool Press();
    void OnPointerClick(Vector2 canvasPoint) override;

    UIEvent<> onClick;
};

}  // namespace engine
