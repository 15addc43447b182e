#pragma once
// Engine vectors to Box2D's and back, for the physics sources. Box2D works in the same units (world
// units, seconds), so a conversion only changes the type.

#include <box2d/box2d.h>

#include "core/Math.h"

namespace engine {

inline b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}

inline Vector2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace engine
