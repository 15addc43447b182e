#pragma once
// A wheel joint: the second body (the wheel) turns freely on the anchor and slides along the
// suspension axis on a spring, optionally driven by the motor.

#include "physics/Joint2D.h"

class b2WheelJoint;

namespace engine {

struct JointSuspension2D {
    /// 0 = undamped, 1 = critically damped.
    float dampingRatio = 0.7f;
    /// Spring frequency in Hz; the stiffness follows the bodies' masses (Box2D's b2LinearStiffness).
    float frequency = 2.0f;
    /// World angle of the suspension axis in degrees when the joint is built (90 = straight up);
    /// the axis then turns with this body.
    float angle = 90.0f;
};

class WheelJoint2D final : public Joint2D {
public:
    JointSuspension2D suspension() const { return suspension_; }
    /// Damping and frequency apply at once; a new angle applies when the joint is rebuilt.
    void SetSuspension(JointSuspension2D suspension);

    float jointSpeed() const override;
    float jointAngle() const override;
    /// Spring travel along the axis from where the joint was built (units).
    float jointTranslation() const;
    /// Units per second along the axis.
    float jointLinearSpeed() const;

protected:
    b2Joint* CreateJoint(b2World& world, b2Body* a, b2Body* b, const b2Vec2& anchorA,
                         const b2Vec2& anchorB) override;
    void ApplyMotor() override;
    void OnMassChanged() override;

private:
    b2WheelJoint* wheel() const;
    void ApplySpring();

    JointSuspension2D suspension_;
};

}  // namespace engine
