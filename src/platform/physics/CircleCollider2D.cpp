/*
 * Supplies a single circle to the base class; SetRadius() stores the value and requests a rebuild.
 */
#include "physics/CircleCollider2D.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

void CircleCollider2D::CreateShapes() {
    AddCircle({}, radius_);
}

}  // namespace engine
