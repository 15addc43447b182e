#pragma once
// A box collider: a rectangle of `size` centred on the offset, in the object's local axes.

#include "physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
public:
    /// Width and height in local units (before scale); 1 x 1 by default.
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

protected:
    void CreateShapes() override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
