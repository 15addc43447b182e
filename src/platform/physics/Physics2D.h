#pragma once
// Game-facing physics settings and queries for the current Runtime's world, read like the common
// engines' `Physics2D`. Queries see the bodies as the last step left them (plus colliders enabled
// since, which are built on the spot).

#include <limits>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"
#include "physics/Collider2D.h"
#include "physics/Rigidbody2D.h"

namespace engine {

struct RaycastHit2D {
    Ref<Collider2D> collider;    // empty when nothing was hit
    Ref<Rigidbody2D> rigidbody;  // the collider's body, empty when static
    Vector2 point;               // world point of the hit
    Vector2 normal;              // surface normal at the hit, unit length
    float distance = 0.0f;       // units from the origin
    float fraction = 0.0f;       // distance / the ray's length
    explicit operator bool() const { return static_cast<bool>(collider); }
};

class Physics2D final {
public:
    /// Units per second squared; (0, -9.81) by default.
    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);
    /// Box2D steps per physics step (1 to 64, 4 by default). N substeps allow 2N units and N x 90
    /// degrees of motion per physics step (Box2D clamps each of its own steps to 2 units and 90°).
    static int substeps();
    static void SetSubsteps(int count);
    /// Whether ray casts and overlaps report triggers; true by default.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    /// The layer collision matrix (GameObject::layer 0–31): whether the two layers pass through each
    /// other, and setting it. Every pair collides by default; contacts already made across a pair
    /// that becomes ignored end at the next step.
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);

    /// Nearest collider hit by the ray (direction need not be unit length), within `distance` units,
    /// whose object has `tag` (any tag when empty). A ray that starts inside a shape does not hit it.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                std::string_view tag = {});
    /// A collider overlapping the circle (world centre, radius in units), or null.
    static Collider2D* OverlapCircle(Vector2 point, float radius, std::string_view tag = {});
    /// Every collider overlapping the circle.
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, std::string_view tag = {});
};

}  // namespace engine
