/*
 * Keeps a number within a range and turns presses into values. Range changes, direct sets and
 * presses all end in Assign(), which clamps, rounds and notifies.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "ui/RectTransform.h"

namespace engine {

void Slider::SetMinValue(float value) {
    min_ = value;
    Assign(value_, true);
}

void Slider::SetMaxValue(float value) {
    max_ = value;
    Assign(value_, true);
}

void Slider::SetWholeNumbers(bool value) {
    whole_ = value;
    Assign(value_, true);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(min_, max_)) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Mathf::Lerp(min_, max_, value));
}

void Slider::OnPointerClick(Vector2 canvasPoint) {
    if (!IsInteractable()) return;
    const Rect r = RectTransform::WorldRectOf(gameObject());
    // Guards the division below against a zero width.
    if (r.width <= 0.0f) return;
    SetNormalizedValue((canvasPoint.x - r.x) / r.width);
}

void Slider::Assign(float value, bool notify) {
    if (std::isnan(value)) return;
    // std::clamp needs its lower bound first, and the limits may be reversed, even briefly while
    // both are being changed.
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (whole_) value = std::nearbyint(value);  // half to even, as the common engines round
    if (value == value_) return;
    // Stored before notifying, so a listener that reads the slider sees the new value.
    value_ = value;
    if (notify) onValueChanged.Invoke(value_);
}

}  // namespace engine
