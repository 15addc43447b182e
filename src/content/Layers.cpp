/*
 * Fills the physics world's layer matrix pair by pair: the breakable triggers first, then debris
 * and opponents, then the rockets. Pairs not set here keep the state they had.
 */
#include "content/Layers.h"

#include <algorithm>
#include <initializer_list>

#include "physics/Physics2D.h"
#include "physics/PhysicsWorld.h"

namespace content {

namespace {

/// `layer` meets only the layers in `meets`.
void MeetsOnly(int layer, std::initializer_list<int> meets) {
    // Writes a value for every layer, `layer` itself included, so a pair in `meets` is switched
    // back on even if it was ignored before.
    for (int other = 0; other < engine::PhysicsWorld::kLayerCount; ++other)
        engine::Physics2D::IgnoreLayerCollision(layer, other,
                                                std::find(meets.begin(), meets.end(), other) == meets.end());
}

}  // namespace

void ConfigureLayerCollisions() {
    // Covers the trigger layer against itself too, which is ignored like the rest.
    for (int layer = 0; layer < engine::PhysicsWorld::kLayerCount; ++layer)
        engine::Physics2D::IgnoreLayerCollision(kBreakableTriggerLayer, layer, layer != kPlayerLayer);
    for (int layer : {kPlayerLayer, kPlayerAttackLayer, kOpponentLayer})
        engine::Physics2D::IgnoreLayerCollision(kDebrisLayer, layer);
    engine::Physics2D::IgnoreLayerCollision(kOpponentLayer, kPlayerLayer);
    engine::Physics2D::IgnoreLayerCollision(kOpponentLayer, kOpponentLayer);
    engine::Physics2D::IgnoreLayerCollision(kOpponentLayer, kPicketLayer);
    MeetsOnly(kPlayerRocketLayer, {kOpponentLayer});
    MeetsOnly(kOpponentRocketLayer, {kPlayerLayer});
}

}  // namespace content
