#pragma once
// A hinge (Box2D revolute joint): the two bodies share the anchor point and turn freely about it,
// optionally driven by the motor and held between angle limits.

#include "physics/Joint2D.h"

class b2RevoluteJoint;

namespace engine {

/// Degrees, of the second body relative to the first, from their relative angle when built.
struct JointAngleLimits2D {
    float min = 0.0f;
    float max = 359.0f;
};

class HingeJoint2D final : public Joint2D {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool value);
    JointAngleLimits2D limits() const { return limits_; }
    /// Applied at once; min and max are swapped when given the wrong way round.
    void SetLimits(JointAngleLimits2D limits);

    float jointSpeed() const override;
    float jointAngle() const override;

protected:
    b2Joint* CreateJoint(b2World& world, b2Body* a, b2Body* b, const b2Vec2& anchorA,
                         const b2Vec2& anchorB) override;
    void ApplyMotor() override;

private:
    b2RevoluteJoint* revolute() const;
    void ApplyLimits();

    bool useLimits_ = false;
    JointAngleLimits2D limits_;
};

}  // namespace engine
