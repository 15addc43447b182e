/*
 * Defines PhysicsWorld with a Step that ignores its argument.
 */
#include "platform/PhysicsWorld.h"

namespace engine {
PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
}  // namespace engine
