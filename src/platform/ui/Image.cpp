/*
 * Limits the fill amount and fits a sprite's proportions into the image's rect.
 */
#include "ui/Image.h"

#include <cmath>

#include "core/GameObject.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

Rect Image::DrawRect() const {
    Rect r = WorldRect();
    if (!preserveAspect || sprite.size.x <= 0.0f || sprite.size.y <= 0.0f || r.width <= 0.0f ||
        r.height <= 0.0f)
        return r;
    const auto* rt = GetComponent<RectTransform>();
    const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    const float spriteAspect = sprite.size.x / sprite.size.y;
    // A 200×100 sprite in a 100×100 rect is the wider of the two: the height becomes 100 / 2 = 50,
    // and a pivot y of 0.5 moves the rect up by 25.
    if (spriteAspect > r.width / r.height) {
        const float height = r.width / spriteAspect;
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    } else {
        const float width = r.height * spriteAspect;
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    }
    return r;
}

}  // namespace engine
