#include "content/Layers.h"

#include "physics/Physics2D.h"
#include "physics/PhysicsWorld.h"

namespace content {

void ConfigureLayerCollisions() {
    for (int layer = 0; layer < engine::PhysicsWorld::kLayerCount; ++layer)
        engine::Physics2D::IgnoreLayerCollision(kBreakableTriggerLayer, layer, layer != kPlayerLayer);
    for (int layer : {kPlayerLayer, kPlayerAttackLayer})
        engine::Physics2D::IgnoreLayerCollision(kDebrisLayer, layer);
}

}  // namespace content
