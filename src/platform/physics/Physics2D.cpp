/*
 * Forwards static calls to the physics world of the current Runtime and holds no state of its own.
 * World() looks that world up again on each call, so settings and queries follow whichever Runtime
 * is current at that moment.
 */
#include "physics/Physics2D.h"

#include "core/Runtime.h"
#include "physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld& World() {
    return Runtime::Current().physics();
}
}  // namespace

Vector2 Physics2D::gravity() {
    return World().gravity();
}
void Physics2D::SetGravity(Vector2 gravity) {
    World().SetGravity(gravity);
}
int Physics2D::substeps() {
    return World().substeps();
}
void Physics2D::SetSubsteps(int count) {
    World().SetSubsteps(count);
}
bool Physics2D::queriesHitTriggers() {
    return World().queriesHitTriggers();
}
void Physics2D::SetQueriesHitTriggers(bool value) {
    World().SetQueriesHitTriggers(value);
}
bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    return World().IgnoresLayerCollision(layer1, layer2);
}
void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    World().IgnoreLayerCollision(layer1, layer2, ignore);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::string_view tag) {
    return World().Raycast(origin, direction, distance, tag);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, std::string_view tag) {
    // Passing true ends the search at the first match, so the vector holds at most one collider:
    // whichever the tree walk met first, not necessarily the nearest.
    auto found = World().OverlapCircle(point, radius, tag, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, std::string_view tag) {
    return World().OverlapCircle(point, radius, tag, false);
}

}  // namespace engine
