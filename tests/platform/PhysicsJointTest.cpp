// Joints: motor speeds past Box2D's per-step cap and the sign convention, limits, the wheel
// suspension's spring, and joints whose bodies go away.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <vector>

#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/HingeJoint2D.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "physics/WheelJoint2D.h"
#include "support/PhysicsFixture.h"

using namespace engine;

namespace {

class PhysicsJointTest : public testing_support::PhysicsFixture {
protected:
    static Rigidbody2D& StaticBody(const char* name, Vector2 at) {
        auto& object = GameObject::Create(name);
        object.transform().SetPosition(at);
        auto& body = object.AddComponent<Rigidbody2D>();
        body.SetBodyType(RigidbodyType2D::Static);
        return body;
    }
};

TEST_F(PhysicsJointTest, MotorDrivesTheSecondBodyCounterClockwiseAtItsSpeed) {
    struct Case {
        bool connected;  // joint on a static axle driving the wheel, or on the wheel pinned to the world
        float speed;     // degrees per second
        int substeps;
        float expectedWheelSpeed;
    };
    const Case cases[] = {
        {true, 3000.0f, 4, 3000.0f},
        {false, 3000.0f, 4, -3000.0f},  // the world is the second body: this wheel turns clockwise
        {true, -3000.0f, 4, -3000.0f},
        {true, 9000.0f, 4, 9000.0f},  // 180 degrees a step: past one Box2D step's 90
        {false, 9000.0f, 4, -9000.0f},
        {true, 9000.0f, 1, 4500.0f},  // one substep: Box2D's cap, 90 degrees per 0.02 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.connected ? "axle" : "world") << " " << c.speed << " deg/s, "
                                        << c.substeps << " substeps");
        Physics2D::SetSubsteps(c.substeps);
        Rigidbody2D& wheel = CircleBody("Wheel", {0.0f, 0.0f});
        HingeJoint2D* hinge = nullptr;
        if (c.connected) {
            Rigidbody2D& axle = StaticBody("Axle", {0.0f, 0.0f});
            hinge = &axle.gameObject().AddComponent<HingeJoint2D>();
            hinge->SetConnectedBody(&wheel);
        } else {
            hinge = &wheel.gameObject().AddComponent<HingeJoint2D>();
        }
        hinge->SetUseMotor(true);
        hinge->SetMotor({c.speed, 10000.0f});
        Frames(25);
        EXPECT_NEAR(wheel.angularVelocity(), c.expectedWheelSpeed, std::fabs(c.expectedWheelSpeed) * 0.01f);
        EXPECT_NEAR(hinge->jointSpeed(), c.expectedWheelSpeed * (c.connected ? 1.0f : -1.0f),
                    std::fabs(c.expectedWheelSpeed) * 0.01f);
        EXPECT_NEAR(wheel.position().x, 0.0f, 1e-3f) << "held on the hinge";

        // New motor settings act on the next step; without the motor the wheel coasts.
        hinge->SetMotor({c.speed / 3.0f, 10000.0f});
        Frames(1);
        const float slowed = (c.connected ? c.speed : -c.speed) / 3.0f;  // under the cap in every case
        EXPECT_NEAR(wheel.angularVelocity(), slowed, std::fabs(slowed) * 0.01f);
        hinge->SetUseMotor(false);
        const float coasting = wheel.angularVelocity();
        Frames(5);
        EXPECT_NEAR(wheel.angularVelocity(), coasting, std::fabs(coasting) * 0.01f);
        ClearScene();
    }
}

TEST_F(PhysicsJointTest, HingeLimitsStopTheMotorAndChangeAtOnce) {
    Rigidbody2D& wheel = CircleBody("Flap", {0.0f, 0.0f});
    auto& hinge = wheel.gameObject().AddComponent<HingeJoint2D>();
    hinge.SetUseMotor(true);
    hinge.SetMotor({180.0f, 1000.0f});  // the world turns counter-clockwise relative to the flap
    hinge.SetUseLimits(true);
    hinge.SetLimits({45.0f, 0.0f});  // given the wrong way round: swapped
    Frames(60);
    EXPECT_NEAR(hinge.jointAngle(), 45.0f, 1.0f);
    EXPECT_NEAR(wheel.rotation(), -45.0f, 1.0f);
    hinge.SetLimits({0.0f, 20.0f});
    Frames(60);
    // Pulled back from beyond the new limit, Box2D's position pass stops within its angular slop (2°).
    const float slop = b2_angularSlop * Mathf::Rad2Deg;
    EXPECT_GE(hinge.jointAngle(), 20.0f - 0.5f);
    EXPECT_LE(hinge.jointAngle(), 20.0f + slop + 0.5f);
}

// A chassis on one static wheel: the spring settles where k·x = m·g, and k follows the mass
// (k = m·(2πf)²), so the sag g/(2πf)² stays put when the mass changes at run time.
TEST_F(PhysicsJointTest, WheelSuspensionHoldsTheBodyAtTheSagItsFrequencyGives) {
    for (float frequency : {2.0f, 4.0f}) {
        SCOPED_TRACE(frequency);
        Rigidbody2D& wheel = StaticBody("Wheel", {0.0f, 0.5f});
        wheel.gameObject().AddComponent<CircleCollider2D>().SetRadius(0.5f);
        auto& chassisObject = GameObject::Create("Chassis");
        chassisObject.transform().SetPosition({0.0f, 1.0f, 0.0f});
        auto& chassis = chassisObject.AddComponent<Rigidbody2D>();
        chassis.SetConstraints(RigidbodyConstraints2D::FreezeRotation);
        chassisObject.AddComponent<BoxCollider2D>().SetSize({2.0f, 0.5f});
        auto& joint = chassisObject.AddComponent<WheelJoint2D>();
        joint.SetConnectedBody(&wheel);
        joint.SetAnchor({0.0f, -0.5f});
        joint.SetSuspension({0.7f, frequency, 90.0f});

        const float omega = 2.0f * Mathf::PI * frequency;
        const float sag = 9.81f / (omega * omega);
        for (float mass : {1.0f, 5.0f}) {
            SCOPED_TRACE(mass);
            chassis.SetMass(mass);
            Frames(150);
            EXPECT_NEAR(std::fabs(joint.jointTranslation()), sag, sag * 0.03f);
            EXPECT_NEAR(chassis.position().y, 1.0f - sag, sag * 0.03f);
            EXPECT_NEAR(chassis.velocity().y, 0.0f, 1e-3f);
        }
        ClearScene();
    }
}

TEST_F(PhysicsJointTest, BikeFacingRightDrivesForwardWithNegativeMotorSpeed) {
    GameObject::Create("Terrain").AddComponent<EdgeCollider2D>().SetPoints({{100.0f, 0.0f}, {-100.0f, 0.0f}});
    auto& bike = GameObject::Create("Bike");
    bike.transform().SetPosition({0.0f, 1.2f, 0.0f});
    auto& body = bike.AddComponent<Rigidbody2D>();
    bike.AddComponent<BoxCollider2D>().SetSize({2.0f, 0.4f});
    std::vector<WheelJoint2D*> joints;
    for (float x : {-0.8f, 0.8f}) {
        auto& wheelObject = GameObject::Create("Wheel", &bike.transform());
        wheelObject.transform().SetLocalPosition({x, -0.7f, 0.0f});
        auto& wheel = wheelObject.AddComponent<Rigidbody2D>();
        wheelObject.AddComponent<CircleCollider2D>().SetRadius(0.5f);
        auto& joint = bike.AddComponent<WheelJoint2D>();
        joint.SetConnectedBody(&wheel);
        joint.SetAnchor({x, -0.7f});
        joint.SetUseMotor(true);
        joint.SetMotor({-720.0f, 100.0f});
        joints.push_back(&joint);
    }
    Frames(100);
    EXPECT_GT(body.position().x, 5.0f);
    for (const WheelJoint2D* joint : joints) EXPECT_NEAR(joint->jointSpeed(), -720.0f, 20.0f);
    EXPECT_GT(body.position().y, 0.5f) << "carried on its wheels";
}

TEST_F(PhysicsJointTest, JointGoesDownWithItsConnectedBodyAndComesBackWithANewOne) {
    auto& chassisObject = GameObject::Create("Chassis");
    chassisObject.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
    chassisObject.AddComponent<BoxCollider2D>();
    auto& joint = chassisObject.AddComponent<HingeJoint2D>();
    Rigidbody2D& first = CircleBody("First", {0.0f, -1.0f});
    joint.SetConnectedBody(&first);
    Frames(2);
    ASSERT_NE(joint.joint(), nullptr);
    Destroy(first.gameObject());
    Frames(2);
    EXPECT_EQ(joint.joint(), nullptr);
    EXPECT_EQ(joint.jointSpeed(), 0.0f);
    Rigidbody2D& second = CircleBody("Second", {0.0f, -1.0f});
    joint.SetConnectedBody(&second);
    Frames(50);
    ASSERT_NE(joint.joint(), nullptr);
    EXPECT_NEAR(second.position().y, -1.0f, 0.02f) << "hung on the chassis";
    joint.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(joint.joint(), nullptr);
    Frames(20);
    EXPECT_LT(second.position().y, -1.5f) << "falls once the joint is disabled";
}

}  // namespace
