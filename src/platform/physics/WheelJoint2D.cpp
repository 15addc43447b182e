/*
 * Builds a Box2D wheel joint from the stored suspension and motor settings, then pushes later
 * changes into the live joint. New damping or frequency goes through ApplySpring, while a new
 * angle needs Rebuild because the axis is set in the joint definition. Angles and angular speeds
 * are converted between degrees and radians here, and the readers return 0 while no joint exists.
 */
#include "physics/WheelJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

b2WheelJoint* WheelJoint2D::wheel() const {
    // The cast is unchecked: it relies on CreateJoint making nothing but wheel joints.
    return static_cast<b2WheelJoint*>(joint());
}

b2Joint* WheelJoint2D::CreateJoint(b2World& world, b2Body* a, b2Body* b, const b2Vec2& anchorA,
                                   const b2Vec2& anchorB) {
    b2WheelJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = anchorA;
    def.localAnchorB = anchorB;
    const float angle = suspension_.angle * Mathf::Deg2Rad;
    // The angle is a world direction, so it is turned into body a's frame. With angle 90 and a
    // itself rotated by 90 degrees, world (0, 1) becomes local (1, 0).
    def.localAxisA = a->GetLocalVector(b2Vec2(std::cos(angle), std::sin(angle)));
    def.localAxisA.Normalize();
    b2LinearStiffness(def.stiffness, def.damping, suspension_.frequency, suspension_.dampingRatio, a, b);
    def.collideConnected = enableCollision();
    def.enableMotor = useMotor();
    def.motorSpeed = MotorSpeedRadians();
    def.maxMotorTorque = motor().maxMotorTorque;
    return world.CreateJoint(&def);
}

void WheelJoint2D::SetSuspension(JointSuspension2D suspension) {
    suspension.dampingRatio = std::max(suspension.dampingRatio, 0.0f);
    suspension.frequency = std::max(suspension.frequency, 0.0f);
    // Must be compared before the assignment below overwrites the old angle.
    const bool axisMoved = suspension.angle != suspension_.angle;
    suspension_ = suspension;
    if (axisMoved) {
        // CreateJoint reads all of suspension_, so a rebuild picks up the new damping and
        // frequency too.
        Rebuild();
    } else {
        ApplySpring();
    }
}

void WheelJoint2D::ApplySpring() {
    ChangeJoint([this] {
        float stiffness = 0.0f;
        float damping = 0.0f;
        b2LinearStiffness(stiffness, damping, suspension_.frequency, suspension_.dampingRatio,
                          wheel()->GetBodyA(), wheel()->GetBodyB());
        wheel()->SetStiffness(stiffness);
        wheel()->SetDamping(damping);
    });
}

// Stiffness and damping were computed from the old masses; without recomputing them the spring
// would drift from the set frequency and ratio.
void WheelJoint2D::OnMassChanged() {
    ApplySpring();
}

void WheelJoint2D::ApplyMotor() {
    ChangeJoint([this] {
        wheel()->EnableMotor(useMotor());
        wheel()->SetMotorSpeed(MotorSpeedRadians());
        wheel()->SetMaxMotorTorque(motor().maxMotorTorque);
    });
}

float WheelJoint2D::jointSpeed() const {
    return joint() ? wheel()->GetJointAngularSpeed() * Mathf::Rad2Deg : 0.0f;
}
float WheelJoint2D::jointAngle() const {
    return joint() ? wheel()->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}
float WheelJoint2D::jointTranslation() const {
    return joint() ? wheel()->GetJointTranslation() : 0.0f;
}
float WheelJoint2D::jointLinearSpeed() const {
    return joint() ? wheel()->GetJointLinearSpeed() : 0.0f;
}

}  // namespace engine
