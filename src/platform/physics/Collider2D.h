#pragma once
// Colliders: the shapes of a body. A collider belongs to the Rigidbody2D on its object or its nearest
// ancestor; without one it is a static body of its own object (terrain, zones).
//
// Shapes are built at the next physics step from the collider's properties and the transform's
// lossy scale at that moment; changing a property rebuilds them. Enabling and disabling the collider
// (or its object) adds and removes its fixtures; disabling sends exits to what it touched.
// A trigger (`isTrigger`) is a Box2D sensor: it reports overlaps and pushes nothing.
//
// Messages, after each physics step, to enabled behaviours on the collider's object and (when it is
// another object) on its rigid body's object:
//   triggers  OnTriggerEnter2D / OnTriggerStay2D (every step while overlapping) / OnTriggerExit2D,
//             with the other collider;
//   solids    OnCollisionEnter2D / Stay / Exit with a Collision2D seen from the receiver.

#include <span>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2Vec2;

namespace engine {

class GameObject;
class PhysicsWorld;
class Rigidbody2D;

/// Surface of a collider. Box2D mixes two surfaces' friction as sqrt(a·b) and bounciness as max(a, b).
struct PhysicsMaterial2D {
    float friction = 0.4f;
    /// Restitution: 0 = no bounce, 1 = elastic.
    float bounciness = 0.0f;
};

/// A solid contact as the receiving behaviour sees it: "other" fields name the receiver's own side.
struct Collision2D {
    Ref<Collider2D> collider;         // the other object's collider
    Ref<Collider2D> otherCollider;    // the receiver's own collider
    Ref<Rigidbody2D> rigidbody;       // the other collider's body (empty when static)
    Ref<Rigidbody2D> otherRigidbody;  // the receiver's body (empty when static)
    Ref<GameObject> gameObject;       // the other collider's object
    /// Velocity of the other body minus the receiver's (units/s), taken when the contact began
    /// (before Box2D resolved the impact) for enter, current for stay and exit.
    Vector2 relativeVelocity;
    /// World contact points (empty on exit and after a contact that began and ended in one step).
    std::vector<Vector2> contactPoints;
    /// Unit contact normal pointing from the other collider toward the receiver (up, for a ball
    /// resting on the ground); zero when there are no points.
    Vector2 normal;
};

class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    /// Shape offset in the object's local space (before scale).
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    /// kg per square unit; only matters for a body with `useAutoMass` (and for where its centre is).
    float density() const { return density_; }
    void SetDensity(float density);
    PhysicsMaterial2D sharedMaterial() const { return material_; }
    void SetSharedMaterial(PhysicsMaterial2D material);
    float friction() const { return material_.friction; }
    float bounciness() const { return material_.bounciness; }

    /// The Rigidbody2D on this object or the nearest ancestor (not one being destroyed); null when the
    /// collider is a static body of its own.
    Rigidbody2D* attachedRigidbody() const;
    /// Whether the collider has fixtures in the world now.
    bool isBuilt() const { return !fixtures_.empty(); }
    /// Whether a world point lies inside one of the collider's shapes (never for edge chains).
    bool OverlapPoint(Vector2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D();

    /// Adds the collider's shapes through AddCircle / AddPolygon / AddChain, in its object's local
    /// space before scale and offset (both applied by those).
    virtual void CreateShapes() = 0;
    /// Rebuilds the shapes at the next step (for subclasses' setters).
    void Rebuild();

    void AddCircle(Vector2 center, float radius);
    /// A convex polygon of 3 to 8 points; degenerate ones (thinner than Box2D can hold) are skipped
    /// with an error in the log.
    void AddPolygon(std::span<const Vector2> points);
    /// A one-sided chain (see EdgeCollider2D); points closer than Box2D's slop to the previous
    /// are dropped.
    void AddChain(std::span<const Vector2> points, Vector2 previousGhost, Vector2 nextGhost);

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    /// Behaviours that hear this collider's messages, as last collected, at the world's
    /// ReceiversVersion() of then (0: never collected).
    struct ReceiverCache {
        uint64_t version = 0;
        std::vector<ObjectId> behaviours;
        unsigned overridden = 0;  // the stay Behaviour::Callback bits any of `behaviours` overrides
    };
    /// The behaviours that hear this collider's messages (on its object, and on its body's object when
    /// that is another), collected again once a component came or went or the collider changed body.
    const ReceiverCache& Receivers();

    void Build();
    void Teardown();
    void ForgetFixture(const b2Fixture* fixture);
    void Attach(const b2Shape& shape);
    void SetAttached(Rigidbody2D* rb);
    b2Vec2 ToBody(Vector2 local) const;

    PhysicsWorld* world_;
    bool isTrigger_ = false;
    Vector2 offset_;
    float density_ = 1.0f;
    PhysicsMaterial2D material_;
    std::vector<b2Fixture*> fixtures_;
    b2Body* body_ = nullptr;  // the body the fixtures are on
    bool ownsBody_ = false;   // body_ is this collider's own static body
    Ref<Rigidbody2D> attached_;
    bool sameFrame_ = false;  // the body's frame is this object's (no child offset to apply)
    Vector3 scale_{1.0f, 1.0f, 1.0f};
    bool queued_ = false;
    ReceiverCache receivers_;
};

}  // namespace engine
