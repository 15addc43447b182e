// Rigid bodies: motion under gravity and substeps, drag, the speed cap, mass and inertia, forces,
// constraints, and the transform sync both ways.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include "core/Time.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Physics2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // the default fixed step; the fixture runs one per frame

class PhysicsBodyTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        frameSeconds = kStep;
    }
    static Rigidbody2D& Box(Vector2 at, Vector2 size = {1.0f, 1.0f}, const char* name = "Box") {
        auto& object = GameObject::Create(name);
        object.transform().SetPosition(at);
        auto& body = object.AddComponent<Rigidbody2D>();
        object.AddComponent<BoxCollider2D>().SetSize(size);
        return body;
    }
};

// Box2D integrates semi-implicitly: after n substeps of h from rest, v = g·h·n and the drop is
// g·h²·n(n+1)/2, so the distance fallen in one second tells how many substeps actually ran.
class PhysicsFallTest : public PhysicsBodyTest, public ::testing::WithParamInterface<int> {};

TEST_P(PhysicsFallTest, BoxFallsTheDistanceItsSubstepsGive) {
    const int substeps = GetParam();
    Physics2D::SetSubsteps(substeps);
    Rigidbody2D& box = Box({0.0f, 100.0f});
    Frames(50);  // one second
    const double n = 50.0 * substeps;
    const double h = kStep / substeps;
    const double drop = 9.81 * h * h * n * (n + 1.0) / 2.0;
    EXPECT_NEAR(100.0 - box.position().y, drop, drop * 1e-4);
    EXPECT_NEAR(box.velocity().y, -9.81, 1e-3);
    EXPECT_FLOAT_EQ(box.transform().position().y, box.position().y) << "pose written back to the transform";
}

INSTANTIATE_TEST_SUITE_P(Substeps, PhysicsFallTest, ::testing::Values(1, 4, 8),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Substeps" + std::to_string(param.param);
                         });

TEST_F(PhysicsBodyTest, DragIsExactlyBox2DLinearDamping) {
    for (float drag : {0.0f, 0.5f, 2.0f, 10.0f}) {
        SCOPED_TRACE(drag);
        Rigidbody2D& ours = Box({0.0f, 0.0f});
        ours.SetDrag(drag);
        ours.SetVelocity({10.0f, 5.0f});

        b2World bare(b2Vec2(0.0f, -9.81f));
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.linearDamping = drag;
        def.angularDamping = 0.05f;
        def.linearVelocity.Set(10.0f, 5.0f);
        b2Body* reference = bare.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        reference->CreateFixture(&shape, 1.0f);

        for (int frame = 0; frame < 30; ++frame) {
            Frames(1);
            for (int i = 0; i < PhysicsWorld::kDefaultSubsteps; ++i)
                bare.Step(kStep / PhysicsWorld::kDefaultSubsteps, PhysicsWorld::kVelocityIterations,
                          PhysicsWorld::kPositionIterations);
        }
        EXPECT_FLOAT_EQ(ours.velocity().x, reference->GetLinearVelocity().x);
        EXPECT_FLOAT_EQ(ours.velocity().y, reference->GetLinearVelocity().y);
        EXPECT_FLOAT_EQ(ours.position().x, reference->GetPosition().x);
        runtime().DestroyImmediate(ours.gameObject());
    }
}

// Box2D clamps each of its steps to 2 units of travel (the velocity itself is cut), so the top speed
// is 2 / (step / substeps).
TEST_F(PhysicsBodyTest, SubstepsLiftBox2DSpeedCap) {
    struct Case {
        int substeps;
        float speed;
        float expected;
    };
    const Case cases[] = {
        {1, 300.0f, 100.0f}, {4, 300.0f, 300.0f}, {4, 1000.0f, 400.0f}, {8, 700.0f, 700.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.substeps << " substeps at " << c.speed);
        Physics2D::SetSubsteps(c.substeps);
        Rigidbody2D& box = Box({0.0f, 0.0f});
        box.SetGravityScale(0.0f);
        box.SetVelocity({c.speed, 0.0f});
        Frames(1);
        EXPECT_NEAR(box.velocity().x, c.expected, c.expected * 1e-4f);
        EXPECT_NEAR(box.position().x, c.expected * kStep, c.expected * kStep * 1e-3f);
        runtime().DestroyImmediate(box.gameObject());
    }
}

TEST_F(PhysicsBodyTest, MassScalesTheShapesInertia) {
    struct Case {
        Vector2 size;
        float mass;
        bool autoMass;
        float expectedMass;
    };
    const Case cases[] = {
        {{1.0f, 1.0f}, 1.0f, false, 1.0f},  // the default: 1 kg whatever the area
        {{2.0f, 1.0f}, 6.0f, false, 6.0f},
        {{4.0f, 0.5f}, 0.25f, false, 0.25f},
        {{2.0f, 3.0f}, 1.0f, true, 6.0f},  // density 1 x area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " mass " << c.mass);
        Rigidbody2D& box = Box({0.0f, 0.0f}, c.size);
        box.SetMass(c.mass);
        box.SetUseAutoMass(c.autoMass);
        Frames(1);
        const float boxInertia = c.expectedMass * (c.size.x * c.size.x + c.size.y * c.size.y) / 12.0f;
        EXPECT_NEAR(box.mass(), c.expectedMass, 1e-5f);
        EXPECT_NEAR(box.inertia(), boxInertia, boxInertia * 1e-4f);
        box.SetUseAutoMass(false);
        box.SetMass(c.expectedMass * 3.0f);  // at run time too
        EXPECT_NEAR(box.inertia(), boxInertia * 3.0f, boxInertia * 3e-4f);
        runtime().DestroyImmediate(box.gameObject());
    }
}

TEST_F(PhysicsBodyTest, ForcesAndImpulsesChangeVelocityByMass) {
    struct Case {
        const char* name;
        float rotation;
        void (*apply)(Rigidbody2D&);
        int steps;
        Vector2 velocity;
        float angularVelocity;  // degrees per second
    };
    // A 2 kg unit box: inertia 2/6 about its centre.
    const Case cases[] = {
        {"impulse",
         0.0f,
         [](Rigidbody2D& b) {
             b.AddForce({2.0f, 0.0f}, ForceMode2D::Impulse);
         },
         0,
         {1.0f, 0.0f},
         0.0f},
        {"relative impulse",
         90.0f,
         [](Rigidbody2D& b) {
             b.AddRelativeForce({2.0f, 0.0f}, ForceMode2D::Impulse);
         },
         0,
         {0.0f, 1.0f},
         0.0f},
        // A force acts over every substep of the step it was added in, then is cleared.
        {"force",
         0.0f,
         [](Rigidbody2D& b) {
             b.AddForce({10.0f, 0.0f});
         },
         2,
         {0.1f, 0.0f},
         0.0f},
        {"angular impulse",
         0.0f,
         [](Rigidbody2D& b) { b.AddTorque(1.0f, ForceMode2D::Impulse); },
         0,
         {},
         3.0f * Mathf::Rad2Deg},
        {"impulse off centre",
         0.0f,
         [](Rigidbody2D& b) {
             b.AddForceAtPosition({0.0f, 2.0f}, {0.5f, 0.0f}, ForceMode2D::Impulse);
         },
         0,
         {0.0f, 1.0f},
         3.0f * Mathf::Rad2Deg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody2D& box = Box({0.0f, 0.0f});
        box.transform().SetEulerZ(c.rotation);
        box.SetMass(2.0f);
        box.SetGravityScale(0.0f);
        box.SetAngularDrag(0.0f);
        c.apply(box);  // before the first step: the body is built on demand
        Frames(c.steps);
        EXPECT_NEAR(box.velocity().x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(box.velocity().y, c.velocity.y, 1e-4f);
        EXPECT_NEAR(box.angularVelocity(), c.angularVelocity, 1e-2f);
        runtime().DestroyImmediate(box.gameObject());
    }
}

TEST_F(PhysicsBodyTest, ConstraintsHoldFrozenAxes) {
    struct Case {
        RigidbodyConstraints2D constraints;
        bool movesX, movesY, turns;
    };
    const Case cases[] = {
        {RigidbodyConstraints2D::None, true, true, true},
        {RigidbodyConstraints2D::FreezePositionX, false, true, true},
        {RigidbodyConstraints2D::FreezePositionY, true, false, true},
        {RigidbodyConstraints2D::FreezeRotation, true, true, false},
        {RigidbodyConstraints2D::FreezeAll, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.constraints));
        Rigidbody2D& box = Box({1.0f, 2.0f});
        box.SetConstraints(c.constraints);
        box.SetVelocity({5.0f, 5.0f});
        box.SetAngularVelocity(90.0f);
        Frames(25);
        EXPECT_EQ(std::fabs(box.position().x - 1.0f) > 0.5f, c.movesX) << box.position().x;
        EXPECT_EQ(std::fabs(box.position().y - 2.0f) > 0.5f, c.movesY) << box.position().y;
        EXPECT_EQ(std::fabs(box.rotation()) > 10.0f, c.turns) << box.rotation();
        runtime().DestroyImmediate(box.gameObject());
    }
}

TEST_F(PhysicsBodyTest, MovingTheTransformTeleportsTheBody) {
    Rigidbody2D& box = Box({0.0f, 0.0f});
    box.SetGravityScale(0.0f);
    box.SetVelocity({1.0f, 0.0f});
    Frames(5);
    box.transform().SetPosition({10.0f, 10.0f, 3.0f});
    box.transform().SetEulerZ(30.0f);
    Frames(1);
    EXPECT_NEAR(box.position().x, 10.0f + kStep, 1e-4f);
    EXPECT_NEAR(box.position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(box.rotation(), 30.0f, 1e-3f);
    EXPECT_NEAR(box.velocity().x, 1.0f, 1e-5f) << "a teleport keeps the velocity";
    EXPECT_EQ(box.transform().position().z, 3.0f) << "draw depth untouched by the write-back";

    // A plain parent moved by game code carries the body on its child along.
    auto& rig = GameObject::Create("Rig");
    auto& wheelObject = GameObject::Create("Wheel", &rig.transform());
    wheelObject.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    auto& wheel = wheelObject.AddComponent<Rigidbody2D>();
    wheelObject.AddComponent<CircleCollider2D>();
    wheel.SetGravityScale(0.0f);
    Frames(2);
    rig.transform().SetPosition({5.0f, 1.0f, 0.0f});
    Frames(1);
    EXPECT_NEAR(wheel.position().x, 7.0f, 1e-4f);
    EXPECT_NEAR(wheel.position().y, 1.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, AStaticColliderFollowsEveryWayItsTransformOrAParentsCanMove) {
    // A static box on "Child" (local (2, 0)) under "Parent" under "Root", all at rest long enough
    // for the sync to have seen them unchanged; then one move, and the box must be where it says.
    struct Case {
        const char* name;
        std::function<void(Transform& root, Transform& parent, Transform& child)> move;
        Vector2 expected;
    };
    const Case cases[] = {
        {"its local position",
         [](Transform&, Transform&, Transform& c) {
             c.SetLocalPosition({3, 1, 0});
         },
         {3, 1}},
        {"its world position",
         [](Transform&, Transform&, Transform& c) {
             c.SetPosition({-4, 2, 0});
         },
         {-4, 2}},
        {"its parent's position",
         [](Transform&, Transform& p, Transform&) {
             p.SetLocalPosition({0, 5, 0});
         },
         {2, 5}},
        {"its parent's turn", [](Transform&, Transform& p, Transform&) { p.Rotate(90.0f); }, {0, 2}},
        {"its parent's world turn",
         [](Transform&, Transform& p, Transform&) { p.SetEulerZ(180.0f); },
         {-2, 0}},
        {"its parent's scale",
         [](Transform&, Transform& p, Transform&) {
             p.SetLocalScale({3, 1, 1});
         },
         {6, 0}},
        {"its grandparent",
         [](Transform& r, Transform&, Transform&) {
             r.Translate({0, -3, 0});
         },
         {2, -3}},
        {"a new parent elsewhere",
         [](Transform& r, Transform&, Transform& c) {
             auto& other = GameObject::Create("Other", &r);
             other.transform().SetLocalPosition({10, 0, 0});
             c.SetParent(&other.transform(), false);
         },
         {12, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& root = GameObject::Create("Root");
        auto& parent = GameObject::Create("Parent", &root.transform());
        auto& child = GameObject::Create("Child", &parent.transform());
        child.transform().SetLocalPosition({2, 0, 0});
        child.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
        Frames(3);
        ASSERT_EQ(Physics2D::OverlapCircle({2, 0}, 0.1f), child.GetComponent<Collider2D>());
        c.move(root.transform(), parent.transform(), child.transform());
        Frames(1);
        EXPECT_EQ(Physics2D::OverlapCircle(c.expected, 0.1f), child.GetComponent<Collider2D>());
        runtime().DestroyImmediate(root);
        Frames(1);
    }
}

TEST_F(PhysicsBodyTest, BodiesFollowTheParentTheyWereMovedUnder) {
    // "Carrier" is no body's ancestor until the object with the body moves under it.
    for (const bool staticCollider : {false, true}) {
        SCOPED_TRACE(staticCollider ? "a static collider" : "a body");
        auto& carrier = GameObject::Create("Carrier");
        auto& carried = GameObject::Create("Carried");
        carried.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
        if (!staticCollider) carried.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
        Frames(3);
        carried.transform().SetParent(&carrier.transform(), true);
        Frames(3);
        carrier.transform().SetPosition({4.0f, 1.0f, 0.0f});
        Frames(1);
        EXPECT_EQ(Physics2D::OverlapCircle({4.0f, 1.0f}, 0.1f), carried.GetComponent<Collider2D>());
        runtime().DestroyImmediate(carrier);
        Frames(1);
    }
}

TEST_F(PhysicsBodyTest, ABodyLeftOutOfTheSimulationKeepsUpWithTheBodyItHangsFrom) {
    // The parent's write-back moves the child's transform; the child's body follows at the next sync.
    for (const bool builtUnderIt : {true, false}) {
        SCOPED_TRACE(builtUnderIt ? "built under it" : "moved under it");
        Rigidbody2D& parent = Box({0.0f, 0.0f}, {1.0f, 1.0f}, "Parent");
        parent.SetGravityScale(0.0f);
        parent.SetVelocity({3.0f, 0.0f});
        auto& childObject = GameObject::Create("Child", builtUnderIt ? &parent.transform() : nullptr);
        childObject.transform().SetLocalPosition({0.0f, 5.0f, 0.0f});
        auto& child = childObject.AddComponent<Rigidbody2D>();
        childObject.AddComponent<CircleCollider2D>();
        child.SetSimulated(false);
        Frames(2);
        if (!builtUnderIt) childObject.transform().SetParent(&parent.transform(), false);
        Frames(48);
        EXPECT_NEAR(parent.position().x, 3.0f, 1e-3f);
        EXPECT_NEAR(child.position().x, 3.0f - 3.0f * kStep, 1e-3f) << "one step behind its parent";
        EXPECT_NEAR(child.position().y, 5.0f, 1e-4f);
        runtime().DestroyImmediate(parent.gameObject());
        Frames(1);
    }
}

TEST_F(PhysicsBodyTest, ChildBodiesFollowTheirOwnSimulationUnderAMovingParentBody) {
    // Parent and child both simulated: the child's transform must show its own body's pose, not the
    // pose the parent's motion dragged it to (no phantom teleport).
    Rigidbody2D& parent = Box({0.0f, 0.0f}, {1.0f, 1.0f}, "Parent");
    parent.SetGravityScale(0.0f);
    parent.SetVelocity({3.0f, 0.0f});
    auto& childObject = GameObject::Create("Child", &parent.transform());
    childObject.transform().SetLocalPosition({0.0f, 5.0f, 0.0f});
    auto& child = childObject.AddComponent<Rigidbody2D>();
    childObject.AddComponent<CircleCollider2D>();
    child.SetGravityScale(0.0f);
    Frames(50);
    EXPECT_NEAR(parent.position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(child.position().x, 0.0f, 1e-4f) << "the child body was never pushed";
    EXPECT_NEAR(childObject.transform().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(childObject.transform().position().y, 5.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, KinematicMovePositionArrivesInOneStep) {
    Rigidbody2D& platform = Box({0.0f, 0.0f});
    platform.SetBodyType(RigidbodyType2D::Kinematic);
    Frames(1);
    platform.MovePosition({3.0f, 4.0f});
    platform.MoveRotation(45.0f);
    Frames(1);
    EXPECT_NEAR(platform.position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(platform.position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(platform.rotation(), 45.0f, 1e-3f);
    EXPECT_EQ(platform.velocity(), Vector2{}) << "velocity restored after the move";
    Frames(3);
    EXPECT_NEAR(platform.position().x, 3.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, PropertiesSetBeforeAwakeApplyWhenTheBodyIsBuilt) {
    Template blueprint{"Thrown", [](GameObject& root) {
                           auto& body = root.AddComponent<Rigidbody2D>();
                           root.AddComponent<CircleCollider2D>().SetRadius(0.25f);
                           body.SetVelocity({3.0f, 0.0f});
                           body.SetAngularVelocity(90.0f);
                           body.SetGravityScale(0.0f);
                           body.SetAngularDrag(0.0f);
                           body.SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
                       }};
    GameObject& thrown = Instantiate(blueprint, {1.0f, 2.0f, 0.0f}, 10.0f);
    auto* body = thrown.GetComponent<Rigidbody2D>();
    EXPECT_EQ(body->body(), nullptr) << "nothing built before the first step";
    Frames(1);
    ASSERT_NE(body->body(), nullptr);
    EXPECT_TRUE(body->body()->IsBullet());
    EXPECT_NEAR(body->position().x, 1.0f + 3.0f * kStep, 1e-5f);
    EXPECT_NEAR(body->position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(body->rotation(), 10.0f + 90.0f * kStep, 1e-3f);
}

TEST_F(PhysicsBodyTest, BodyTypeSwitchesAtRunTimeKeepTheMassSettings) {
    Rigidbody2D& box = Box({0.0f, 10.0f}, {2.0f, 1.0f});
    box.SetMass(4.0f);
    Frames(5);
    const float inertia = box.inertia();
    box.SetBodyType(RigidbodyType2D::Static);
    Frames(5);
    EXPECT_EQ(box.velocity(), Vector2{});
    const float parked = box.position().y;
    Frames(5);
    EXPECT_EQ(box.position().y, parked);
    box.SetIsKinematic(true);
    box.SetVelocity({0.0f, 1.0f});
    Frames(5);
    EXPECT_NEAR(box.position().y, parked + 5 * kStep, 1e-4f) << "kinematic: velocity, no gravity";
    box.SetIsKinematic(false);
    Frames(1);
    EXPECT_LT(box.velocity().y, 1.0f);
    EXPECT_NEAR(box.mass(), 4.0f, 1e-5f);
    EXPECT_NEAR(box.inertia(), inertia, inertia * 1e-5f);
}

TEST_F(PhysicsBodyTest, NoStepRunsAtTimeScaleZeroOrWhileNotSimulated) {
    Rigidbody2D& box = Box({0.0f, 10.0f});
    Frames(1);
    const float y = box.position().y;
    Time::SetTimeScale(0.0f);
    Frames(20);
    EXPECT_EQ(box.position().y, y);
    Time::SetTimeScale(1.0f);
    box.SetSimulated(false);
    Frames(20);
    EXPECT_EQ(box.position().y, y);
    box.SetSimulated(true);
    Frames(1);
    EXPECT_LT(box.position().y, y);
    box.gameObject().SetActive(false);
    const float parked = box.position().y;
    Frames(5);
    EXPECT_EQ(box.position().y, parked) << "an inactive object's body is out of the simulation";
}

}  // namespace
