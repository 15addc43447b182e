#pragma once
// Base of the UI controls a press reaches (Button, Toggle, Slider, InputField).

#include <memory>

#include "core/Component.h"
#include "core/Math.h"

namespace engine {

class Tween;

class Selectable : public Behaviour {
public:
    /// Interactable, enabled and on an active object: only then do presses do anything.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    /// A mouse or touch press at `canvasPoint` (canvas units) that the hit test gave this control.
    virtual void OnPointerClick(Vector2 canvasPoint) = 0;

    bool interactable = true;
    /// Every press punches the control's scale by this much (fractions of its size)...
    Vector3 pressPunch{0.12f, 0.12f, 0.0f};
    /// ...over this many seconds of unscaled time, so it shows in a menu paused at time scale 0.
    float pressPunchSeconds = 0.25f;

protected:
    Selectable() = default;
    /// Plays the press punch; a press during the previous punch first settles it back to rest,
    /// so quick presses never leave the control grown.
    void PlayPressFeedback();

private:
    std::shared_ptr<Tween> punch_;
};

}  // namespace engine
