#pragma once
// An on/off switch (sound, music, vibration settings).

#include "ui/Selectable.h"
#include "ui/UIEvent.h"

namespace engine {

class Toggle final : public Selectable {
public:
    bool isOn() const { return isOn_; }
    /// Invokes onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn_ = value; }
    /// Flips it (with the press feedback) when interactable.
    void OnPointerClick(Vector2 canvasPoint) override;

    UIEvent<bool> onValueChanged;

private:
    bool isOn_ = true;
};

}  // namespace engine
