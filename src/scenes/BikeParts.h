#pragma once
// Pieces the player's and the opponents' bikes (and a few props) are built from.

#include "content/ObjectTree.h"
#include "core/GameObject.h"
#include "core/Math.h"

namespace engine {
class BoxCollider2D;
class HingeJoint2D;
class PolygonCollider2D;
class Rigidbody2D;
}  // namespace engine

namespace content {

/// The bike's frame: a solid polygon under the rider, low friction so a nose-down landing slides.
engine::PolygonCollider2D& AddChassis(engine::GameObject& body);

/// A trigger that adds nothing to the body's mass or turning.
engine::BoxCollider2D& AddSensor(engine::GameObject& object, engine::Vector2 centre, engine::Vector2 size);

struct Wheel {
    engine::GameObject* object;
    engine::Rigidbody2D* rb;
    engine::HingeJoint2D* joint;
};

/// A wheel child of `body` at `axle`: its own body of `mass`, a tyre of `radius` and `friction`, and a
/// hinge joint on the wheel with `bodyRb` as its second body. The joint's motor turns the BODY
/// relative to the wheel: a positive speed turns it counter-clockwise, i.e. the wheel clockwise
/// relative to the body, which rolls the bike forward (+x).
Wheel AddWheel(engine::GameObject& body, engine::Rigidbody2D& bodyRb, const char* name, engine::Vector2 axle,
               float mass, float radius, float friction);

}  // namespace content
