#pragma once
// A horizontal slider (volume, sensitivity): a value between minValue and maxValue, optionally
// whole numbers only.

#include "ui/Selectable.h"
#include "ui/UIEvent.h"

namespace engine {

class Slider final : public Selectable {
public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    /// Changing the range or wholeNumbers re-clamps the value (and notifies if it moved).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);

    float value() const { return value_; }
    /// Clamps to the range (either way round), then rounds half to even when wholeNumbers. Invokes
    /// onValueChanged when the value changes; NaN is ignored.
    void SetValue(float value) { Assign(value, true); }
    void SetValueWithoutNotify(float value) { Assign(value, false); }
    /// Where the value sits in the range, 0–1 (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    /// Sets the value from where the press falls across the slider's rect (left = min).
    void OnPointerClick(Vector2 canvasPoint) override;

    UIEvent<float> onValueChanged;

private:
    void Assign(float value, bool notify);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

}  // namespace engine
