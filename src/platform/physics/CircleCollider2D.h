#pragma once
// A circle collider centred on the offset. The radius scales with the larger of the object's
// lossy x and y scale (a circle stays a circle).

#include "physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
public:
    /// Local units (before scale); 0.5 by default.
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void CreateShapes() override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
