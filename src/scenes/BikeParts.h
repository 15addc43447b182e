#pragma once
// Pieces the player's and the opponents' bikes (and a few props) are built from.

#include "content/ObjectTree.h"
#include "core/GameObject.h"
#include "core/Math.h"

namespace engine {
class BoxCollider2D;
class PolygonCollider2D;
class Rigidbody2D;
}  // namespace engine

namespace content {

// The frame every bike shares, in the body's frame (units): wheel axles, where the rider sits, the
// rider's box over torso and head (centre, size, in the rider's frame), and the zone sensor over bike
// and rider (centre, size), so zones see the bike as one box.
inline constexpr engine::Vector2 kFrontAxle{1.1f, -0.55f};
inline constexpr engine::Vector2 kRearAxle{-1.1f, -0.55f};
inline constexpr engine::Vector2 kRiderSeat{-0.15f, 0.45f};
inline constexpr engine::Vector2 kRiderBoxCentre{0.05f, 0.85f};
inline constexpr engine::Vector2 kRiderBoxSize{0.6f, 1.2f};
inline constexpr engine::Vector2 kZoneSensorCentre{0.0f, 0.45f};
inline constexpr engine::Vector2 kZoneSensorSize{2.8f, 2.2f};

/// The bike's frame: a solid polygon under the rider, low friction so a nose-down landing slides.
engine::PolygonCollider2D& AddChassis(engine::GameObject& body);

/// A trigger that adds nothing to the body's mass or turning.
engine::BoxCollider2D& AddSensor(engine::GameObject& object, engine::Vector2 centre, engine::Vector2 size);

struct Wheel {
    engine::GameObject* object;
    engine::Rigidbody2D* rb;
};

/// A wheel child of `body` at `axle`: its own body of `mass` and a tyre of `radius` and `friction`.
/// The joint that holds it to the body is the bike's own.
Wheel AddWheel(engine::GameObject& body, const char* name, engine::Vector2 axle, float mass, float radius,
               float friction);

}  // namespace content
