#pragma once
// A rigid body: puts its object under the physics world. The colliders on its object and on the
// descendants below it (down to the next Rigidbody2D) are its shapes.
//
// The Box2D body is built at the next physics step (or the first force or query that needs it), at
// the transform's pose. Every property can be set at any time, before Awake too: it is stored and
// applied when the body is built. After each step the body writes its pose to the transform; moving
// the transform (or a parent) teleports the body at the next step.
// Units: world units, seconds, kilograms; angles in degrees, angular speeds in degrees per second;
// torques in Box2D's units (N·m, i.e. radian based).

#include <cstdint>

#include "core/Component.h"
#include "core/Math.h"

class b2Body;
class b2Joint;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
/// Continuous: the body is a Box2D bullet (no tunnelling through other dynamic bodies).
enum class CollisionDetectionMode2D { Discrete, Continuous };

/// Axes a body may not move or turn along (flags).
enum class RigidbodyConstraints2D : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr bool Has(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (set & flag) == flag;
}

class Rigidbody2D final : public Behaviour {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return settings_.bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return settings_.bodyType == RigidbodyType2D::Kinematic; }
    /// True: Kinematic; false: Dynamic.
    void SetIsKinematic(bool kinematic);
    /// False takes the body (and its colliders) out of the simulation without destroying it.
    bool simulated() const { return settings_.simulated; }
    void SetSimulated(bool value);

    /// Units per second.
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    /// Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Kilograms. Unless `useAutoMass`, the body weighs this whatever its colliders' density; the
    /// shapes' rotational inertia is scaled by the same factor, so the body turns as its shapes say.
    float mass() const;
    void SetMass(float kilograms);
    /// True: mass from the colliders' density and area (Box2D's own). False by default.
    bool useAutoMass() const { return settings_.useAutoMass; }
    void SetUseAutoMass(bool value);
    /// Rotational inertia about the centre of mass (kg·units²); 0 until the body is built.
    float inertia() const;
    /// Linear drag: exactly Box2D's linear damping (velocity scaled by 1 / (1 + dt·drag) per Box2D step).
    float drag() const { return settings_.drag; }
    void SetDrag(float drag);
    /// Angular drag: Box2D's angular damping. 0.05 by default.
    float angularDrag() const { return settings_.angularDrag; }
    void SetAngularDrag(float drag);
    float gravityScale() const { return settings_.gravityScale; }
    void SetGravityScale(float scale);
    /// Centre of mass in the body's local frame; from the shapes unless set.
    Vector2 centerOfMass() const;
    void SetCenterOfMass(Vector2 local);
    Vector2 worldCenterOfMass() const;
    RigidbodyConstraints2D constraints() const { return settings_.constraints; }
    void SetConstraints(RigidbodyConstraints2D constraints);
    CollisionDetectionMode2D collisionDetectionMode() const { return settings_.detection; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

    /// World position of the body's origin (the transform's until the body is built).
    Vector2 position() const;
    /// World rotation in degrees (not wrapped: a wheel's angle keeps growing).
    float rotation() const;
    /// Moves the body to `position` over the next step (velocity set for the step, restored after):
    /// meant for kinematic bodies, which arrive exactly; dynamic bodies are pushed by gravity and contacts.
    void MovePosition(Vector2 position);
    /// Turns the body to `degrees` over the next step, like MovePosition.
    void MoveRotation(float degrees);

    /// Force (N) or impulse (N·s) at the centre of mass, in world axes. Wakes the body.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Like AddForce with `force` in the body's local axes.
    void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Force or impulse at a world point (also turns the body).
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
    /// Torque (N·m) or angular impulse (N·m·s), Box2D's units; counter-clockwise positive.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// Velocity (units/s) of the body's material at a world point.
    Vector2 GetPointVelocity(Vector2 worldPoint) const;

    void Sleep();
    void WakeUp();
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }

    /// The Box2D body; null until built. For engine code and tests: never keep it past a step.
    b2Body* body() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider2D;
    friend class Joint2D;
    friend class PhysicsWorld;

    /// Everything the body is built from; the defaults are the body's defaults.
    struct Settings {
        RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
        bool simulated = true;
        bool awake = true;
        Vector2 velocity;
        float angularVelocity = 0.0f;  // degrees per second
        float mass = 1.0f;
        bool useAutoMass = false;
        float drag = 0.0f;
        float angularDrag = 0.05f;
        float gravityScale = 1.0f;
        bool customCenter = false;
        Vector2 centerOfMass;
        RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
        CollisionDetectionMode2D detection = CollisionDetectionMode2D::Discrete;
    };
    struct Move {
        bool position = false;
        bool rotation = false;
        bool active = false;  // velocities are overridden for the running step
        Vector2 targetPosition;
        float targetRotation = 0.0f;  // degrees
        Vector2 savedVelocity;
        float savedAngularVelocity = 0.0f;  // rad/s
    };

    void BuildBody();
    /// Recomputes mass and inertia after the shapes, the type or the mass settings changed.
    void ApplyMass();
    void RequestMass();
    /// Rebuilds the joint to the world that holds frozen axes.
    void RefreshConstraintJoint();
    void DestroyConstraintJoint();
    /// The body, built now if it is due; null when the component is not in the simulation.
    b2Body* LiveBody();
    bool InSimulation() const;
    bool RotationFrozen() const;
    void UpdateEnabled();

    PhysicsWorld* world_;
    Settings settings_;
    Move move_;
    b2Body* body_ = nullptr;
    b2Joint* constraintJoint_ = nullptr;
    bool queued_ = false;
    bool moveQueued_ = false;
};

}  // namespace engine
