#pragma once
// A UI image: a sprite (or a plain rectangle) tinted by its colour, optionally filled part-way
// (gauges, cooldown rings).

#include "core/Sprite.h"
#include "ui/Graphic.h"

namespace engine {

/// Simple draws the whole sprite; Filled draws the part fillAmount says.
enum class ImageType { Simple, Filled };
/// How a Filled image grows: left to right, bottom to top, or round from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
public:
    /// 0–1; values outside are clamped and NaN reads as 0.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    /// The rect the sprite is drawn into: the image's rect, or with preserveAspect the largest
    /// rect of the sprite's proportions inside it, placed by the rect's pivot.
    Rect DrawRect() const;

    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Radial fills turn clockwise.
    bool fillClockwise = true;
    bool preserveAspect = false;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
