#pragma once
// A sprite drawn in the world on its object: centred on the object (by the sprite's pivot), turned
// with it, sprite.size / sprite.pixelsPerUnit units across. What it shows is whatever the renderer's
// look table draws for the sprite's name.

#include "core/Component.h"
#include "core/Math.h"
#include "core/Sprite.h"

namespace engine {

class SpriteRenderer final : public Component {
public:
    Sprite sprite;
    Color color = Color::White();
    /// Draw order among the renderers of one figure, back to front.
    int sortingOrder = 0;

    /// The drawn size in the object's own units.
    Vector2 WorldSize() const {
        return sprite.pixelsPerUnit > 0.0f ? sprite.size * (1.0f / sprite.pixelsPerUnit) : Vector2{};
    }
};

}  // namespace engine
