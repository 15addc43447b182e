/*
 * Implements the joint as a Box2D revolute joint, converting between the degrees used here and
 * Box2D's radians. CreateJoint() reads the stored motor and limit settings, while ApplyMotor() and
 * ApplyLimits() push later changes to a live joint without rebuilding it. With no joint built,
 * those changes simply wait for the next CreateJoint().
 */
#include "physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

// The cast holds because CreateJoint() makes nothing but revolute joints. The result is null while
// unbuilt, so callers check joint() or run inside ChangeJoint().
b2RevoluteJoint* HingeJoint2D::revolute() const {
    return static_cast<b2RevoluteJoint*>(joint());
}

b2Joint* HingeJoint2D::CreateJoint(b2World& world, b2Body* a, b2Body* b, const b2Vec2& anchorA,
                                   const b2Vec2& anchorB) {
    b2RevoluteJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = anchorA;
    def.localAnchorB = anchorB;
    // Makes the pose at build time angle zero: bodies at 30° and 75° give a reference of 45°, and
    // turning the second to 85° reads as 10°.
    def.referenceAngle = b->GetAngle() - a->GetAngle();
    def.collideConnected = enableCollision();
    def.enableMotor = useMotor();
    def.motorSpeed = MotorSpeedRadians();
    def.maxMotorTorque = motor().maxMotorTorque;
    const auto [lower, upper] = std::minmax(limits_.min, limits_.max);
    def.enableLimit = useLimits_;
    def.lowerAngle = lower * Mathf::Deg2Rad;
    def.upperAngle = upper * Mathf::Deg2Rad;
    return world.CreateJoint(&def);
}

void HingeJoint2D::ApplyMotor() {
    ChangeJoint([this] {
        revolute()->EnableMotor(useMotor());
        revolute()->SetMotorSpeed(MotorSpeedRadians());
        revolute()->SetMaxMotorTorque(motor().maxMotorTorque);
    });
}

void HingeJoint2D::SetUseLimits(bool value) {
    useLimits_ = value;
    ApplyLimits();
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    limits_ = limits;
    ApplyLimits();
}

void HingeJoint2D::ApplyLimits() {
    ChangeJoint([this] {
        // Box2D asserts that lower is not above upper, so min 30 and max -10 are passed as -10 and
        // 30.
        const auto [lower, upper] = std::minmax(limits_.min, limits_.max);
        revolute()->SetLimits(lower * Mathf::Deg2Rad, upper * Mathf::Deg2Rad);
        revolute()->EnableLimit(useLimits_);
    });
}

float HingeJoint2D::jointSpeed() const {
    return joint() ? revolute()->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointAngle() const {
    return joint() ? revolute()->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

}  // namespace engine
