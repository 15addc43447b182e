#pragma once
// Joints between this object's Rigidbody2D (required on the same object) and `connectedBody`, or the
// world when that is empty. Built at the next physics step once both bodies exist; disabling the joint
// removes it. In Box2D terms the first body (A) is this object's, the second (B) the connected one.
//
// Motors: `motor.motorSpeed` (degrees per second) drives the SECOND body relative to the FIRST,
// counter-clockwise positive: a wheel on `connectedBody` spins counter-clockwise relative to this
// body for a positive speed (so a bike facing right drives forward with a negative speed). With no
// connected body the world is the second body, so a positive speed turns THIS body clockwise.
// `maxMotorTorque` (N·m) caps the torque. Setting `motor` or `useMotor` takes effect at once.
//
// When either body is destroyed, Box2D destroys the joint with it; the joint stays down until it
// is enabled again or given a new connected body.

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"

class b2Body;
class b2Joint;
class b2World;
struct b2Vec2;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

struct JointMotor2D {
    /// Degrees per second; see Joint2D for which body turns which way.
    float motorSpeed = 0.0f;
    /// N·m.
    float maxMotorTorque = 10000.0f;
};

class Joint2D : public Behaviour {
public:
    ~Joint2D() override;

    /// The second body; empty means the world.
    Ref<Rigidbody2D> connectedBody() const { return connectedBody_; }
    void SetConnectedBody(Ref<Rigidbody2D> body);
    /// Anchor in this body's local frame (units, no scale).
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(Vector2 local);
    /// Anchor in the connected body's local frame, or in world space without a connected body.
    /// Computed from `anchor` when the joint is built while `autoConfigureConnectedAnchor`.
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector2 anchor);
    /// True by default: the connected anchor is put where `anchor` is when the joint is built.
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool value);
    /// Whether the two bodies collide with each other; false by default.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool value);

    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool value);
    JointMotor2D motor() const { return motor_; }
    void SetMotor(JointMotor2D motor);

    /// Speed of the second body's rotation relative to the first, degrees per second (0 unbuilt).
    virtual float jointSpeed() const = 0;
    /// Angle of the second body relative to the first, degrees, from where it was when built.
    virtual float jointAngle() const = 0;

    /// The Box2D joint; null until built. For engine code and tests: never keep it past a step.
    b2Joint* joint() const { return joint_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint2D();

    /// Creates the Box2D joint between `a` (this body) and `b` with anchors in their local frames.
    virtual b2Joint* CreateJoint(b2World& world, b2Body* a, b2Body* b, const b2Vec2& anchorA,
                                 const b2Vec2& anchorB) = 0;
    /// Pushes `useMotor` and `motor` to the built joint.
    virtual void ApplyMotor() = 0;
    /// The bodies' masses changed (springs that follow a frequency recompute their stiffness).
    virtual void OnMassChanged() {}
    /// Rebuilds the joint at the next step.
    void Rebuild();
    /// Runs `change` on the built joint now, or after the step when Box2D is locked.
    template <class Fn>
    void ChangeJoint(Fn&& change);

    float MotorSpeedRadians() const { return motor_.motorSpeed * Mathf::Deg2Rad; }

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    /// Builds the joint; false while a body it needs is not built yet.
    bool Build();
    void DestroyJoint();

    PhysicsWorld* world_;
    Ref<Rigidbody2D> connectedBody_;
    Vector2 anchor_;
    Vector2 connectedAnchor_;
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    bool useMotor_ = false;
    JointMotor2D motor_;
    b2Joint* joint_ = nullptr;
    bool queued_ = false;
};

}  // namespace engine

#include "physics/PhysicsWorld.h"

namespace engine {
template <class Fn>
void Joint2D::ChangeJoint(Fn&& change) {
    if (!joint_) return;
    world_->Mutate(*this, [this, change = std::forward<Fn>(change)] {
        if (joint_) change();
    });
}
}  // namespace engine
