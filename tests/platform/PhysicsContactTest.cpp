// Contacts: one-sided terrain chains, trigger and collision messages on both sides, and handlers that
// destroy, disable, deactivate or push things while messages are going out.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Runtime.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "services/Log.h"
#include "support/PhysicsFixture.h"

using namespace engine;

namespace {

/// Notes every physics message it gets as "<kind> <other object>".
class Recorder final : public Behaviour {
public:
    std::vector<std::string> events;
    std::vector<Collision2D> collisions;
    // Optional hook for tests that act from inside a message. It runs after the event is noted, so
    // the record stands even when the hook destroys this object or throws.
    std::function<void(Recorder&, Collider2D&)> onTriggerEnter;

    void OnTriggerEnter2D(Collider2D& other) override {
        Note("trigger-enter", other);
        if (onTriggerEnter) onTriggerEnter(*this, other);
    }
    void OnTriggerStay2D(Collider2D& other) override { Note("trigger-stay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("trigger-exit", other); }
    void OnCollisionEnter2D(const Collision2D& c) override { NoteCollision("collision-enter", c); }
    void OnCollisionStay2D(const Collision2D& c) override { NoteCollision("collision-stay", c); }
    void OnCollisionExit2D(const Collision2D& c) override { NoteCollision("collision-exit", c); }

    // The space added after kind makes the whole first word match: "collision" counts nothing,
    // while "collision-enter" counts each such event whatever object it names.
    int Count(std::string_view kind) const {
        int n = 0;
        for (const auto& e : events) n += e.starts_with(std::string(kind) + " ") ? 1 : 0;
        return n;
    }

private:
    void Note(const char* kind, const Collider2D& other) {
        events.push_back(std::string(kind) + " " + other.gameObject().name);
    }
    // Keeps a copy of the collision, since tests look at it long after the handler has returned.
    // Trigger messages add to events alone, so an index into events is not an index into
    // collisions.
    void NoteCollision(const char* kind, const Collision2D& c) {
        collisions.push_back(c);
        events.push_back(std::string(kind) + " " + (c.gameObject ? c.gameObject->name : "?"));
    }
};

class PhysicsContactTest : public testing_support::PhysicsFixture {
protected:
    // Without a Rigidbody2D the box is static. The position is its centre: a ground 1 high at y =
    // -0.5 has its top at y = 0, the height that the resting positions in these tests are measured
    // from.
    static GameObject& StaticBox(const char* name, Vector2 at, Vector2 size, bool trigger = false) {
        auto& object = GameObject::Create(name);
        object.transform().SetPosition(at);
        auto& box = object.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return object;
    }
    /// A bike-like rig: the body on the root, its only collider on a child "Wheel".
    struct Rig {
        // Plain pointers, good only while the objects live. A test that may destroy the rig copies
        // them into Ref first and asks the Ref whether the object is still there.
        Rigidbody2D* body;
        Recorder* bodyRecorder;
        Recorder* wheelRecorder;
    };
    // The wheel gets a collider but no Rigidbody2D, so its contacts belong to the root's body.
    // That puts the collider and the body on different objects, and the two recorders show which
    // messages reach which.
    static Rig RigAt(Vector2 at) {
        auto& root = GameObject::Create("Bike");
        root.transform().SetPosition(at);
        Rig rig{&root.AddComponent<Rigidbody2D>(), &root.AddComponent<Recorder>(), nullptr};
        auto& wheel = GameObject::Create("Wheel", &root.transform());
        wheel.AddComponent<CircleCollider2D>().SetRadius(0.5f);
        rig.wheelRecorder = &wheel.AddComponent<Recorder>();
        return rig;
    }
};

// The same flat line is listed in both directions and only the order of its points differs. Listed
// right to left it carries a ball dropped from above; listed left to right it lets the ball
// through.
TEST_F(PhysicsContactTest, ChainTerrainHoldsBodiesOnItsListedSideOnly) {
    struct Case {
        const char* order;
        std::vector<Vector2> points;
        bool holds;
    };
    const Case cases[] = {
        {"right to left", {{10.0f, 0.0f}, {5.0f, 0.0f}, {0.0f, 0.0f}, {-5.0f, 0.0f}, {-10.0f, 0.0f}}, true},
        {"left to right", {{-10.0f, 0.0f}, {-5.0f, 0.0f}, {0.0f, 0.0f}, {5.0f, 0.0f}, {10.0f, 0.0f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        GameObject::Create("Terrain").AddComponent<EdgeCollider2D>().SetPoints(c.points);
        // Right over a vertex: the ghosts keep it smooth.
        Rigidbody2D& ball = CircleBody("Ball", {0.0f, 3.0f});
        // Long enough for both outcomes: a free fall from y = 3 to below -10 is 13 units, about
        // 1.63 s at 9.81, and landing after 2.5 units takes about 0.71 s.
        Frames(150);
        if (c.holds) {
            EXPECT_NEAR(ball.position().y, 0.5f, 0.03f);
            // The ball lands on the vertex at x = 0, so a sideways kick from either neighbouring
            // segment would show up here.
            EXPECT_NEAR(ball.position().x, 0.0f, 1e-3f);
            EXPECT_NEAR(ball.velocity().y, 0.0f, 1e-2f);
        } else {
            EXPECT_LT(ball.position().y, -10.0f);
        }
        // Without this the terrain of the first case would still be there to catch the ball that
        // the second case expects to fall.
        ClearScene();
    }
}

TEST_F(PhysicsContactTest, BodyFromBelowPassesUpThroughTheSolidSideThenLandsOnTop) {
    GameObject::Create("Terrain").AddComponent<EdgeCollider2D>().SetPoints(
        {{10.0f, 0.0f}, {3.0f, 0.0f}, {-3.0f, 0.0f}, {-10.0f, 0.0f}});
    Rigidbody2D& ball = CircleBody("Ball", {0.0f, -3.0f});
    // Fast enough to clear the line with room to spare: 12² / (2 · 9.81) is a rise of about 7.3,
    // from y = -3 to a peak near 4.3.
    ball.SetVelocity({0.0f, 12.0f});
    // Stops while the ball is still high. Unhindered, it is above y = 2 from about 0.53 s to 1.91
    // s after launch, so the frame count has to keep the check inside that window.
    Frames(40);
    EXPECT_GT(ball.position().y, 2.0f) << "went up through the line";
    Frames(150);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.05f) << "and came to rest on it";
}

class PhysicsTriggerPassTest : public PhysicsContactTest, public ::testing::WithParamInterface<float> {};

// A rig falls (or is shot) through a trigger zone: the zone, the wheel's object (the collider) and
// the bike's root (its rigid body) each hear one enter, the same stays, and one exit.
TEST_P(PhysicsTriggerPassTest, TriggerMessagesReachBothSidesOnceEach) {
    // Zero lets the rig drop under gravity alone; 150 carries it over the zone between two steps.
    const float speed = GetParam();
    GameObject& zoneObject = StaticBox("Zone", {0.0f, 5.0f}, {4.0f, 0.5f}, true);
    auto& zone = zoneObject.AddComponent<Recorder>();
    Rig rig = RigAt({0.0f, 8.0f});
    rig.body->SetVelocity({0.0f, -speed});
    // Covers the whole passage in the slow case. The wheel's bottom starts at 7.5 and meets the
    // zone's top at 5.25 after about 0.68 s; its top leaves the zone's bottom at 4.75 after about
    // 0.87 s.
    Frames(150);

    for (const Recorder* r : {&zone, rig.bodyRecorder, rig.wheelRecorder}) {
        SCOPED_TRACE(r->gameObject().name);
        EXPECT_EQ(r->Count("trigger-enter"), 1);
        EXPECT_EQ(r->Count("trigger-exit"), 1);
        ASSERT_FALSE(r->events.empty());
        EXPECT_TRUE(r->events.front().starts_with("trigger-enter"));
        EXPECT_TRUE(r->events.back().starts_with("trigger-exit"));
        EXPECT_EQ(r->Count("trigger-stay"), zone.Count("trigger-stay"));
    }
    // The zone is told of the collider's object, the wheel, and not of the bike that owns the
    // body. Both objects of the rig are told of the zone.
    EXPECT_EQ(zone.events.front(), "trigger-enter Wheel");
    EXPECT_EQ(rig.bodyRecorder->events.front(), "trigger-enter Zone");
    EXPECT_EQ(rig.wheelRecorder->events.front(), "trigger-enter Zone");
    // A fast rig may enter and leave with no step in between, so stays are required of the slow
    // one alone.
    if (speed < 50.0f) {
        EXPECT_GT(zone.Count("trigger-stay"), 0);
    }
}

// 150 units/s crosses the zone within one step: the enter and exit still both arrive.
INSTANTIATE_TEST_SUITE_P(Speeds, PhysicsTriggerPassTest, ::testing::Values(0.0f, 150.0f),
                         [](const ::testing::TestParamInfo<float>& param) {
                             // The test framework takes only letters, digits and underscores in
                             // these names, so a speed such as 150.0 could not serve as one.
                             return param.param == 0.0f ? std::string("Falling")
                                                        : std::string("ShotThroughInOneStep");
                         });

TEST_F(PhysicsContactTest, CollisionMessagesAreSeenFromEachSide) {
    GameObject& groundObject = StaticBox("Ground", {0.0f, -0.5f}, {20.0f, 1.0f});
    auto& ground = groundObject.AddComponent<Recorder>();
    Rigidbody2D& ball = CircleBody("Ball", {0.0f, 2.0f});
    auto& ballRecorder = ball.gameObject().AddComponent<Recorder>();
    Frames(60);

    ASSERT_EQ(ballRecorder.Count("collision-enter"), 1);
    ASSERT_EQ(ground.Count("collision-enter"), 1);
    EXPECT_GT(ballRecorder.Count("collision-stay"), 10);
    // Speed at touchdown: the ball's centre falls from 2.0 to its resting height of 0.5, a drop of
    // 1.5, which gives about 5.42.
    const float impact = std::sqrt(2.0f * 9.81f * 1.5f);

    // A reference into the recorder's vector. It is read before Frames runs again, because another
    // message could make the vector grow and move its elements. The first entry is the enter, as
    // nothing can precede it.
    const Collision2D& seenByBall = ballRecorder.collisions.front();
    // In a message, collider, gameObject and rigidbody describe the other party, while
    // otherCollider and otherRigidbody are the receiver's own.
    EXPECT_EQ(seenByBall.collider.get(), groundObject.GetComponent<Collider2D>());
    EXPECT_EQ(seenByBall.otherCollider.get(), ball.GetComponent<Collider2D>());
    EXPECT_EQ(seenByBall.gameObject.get(), &groundObject);
    EXPECT_FALSE(seenByBall.rigidbody) << "the ground is static";
    EXPECT_EQ(seenByBall.otherRigidbody.get(), &ball);
    EXPECT_NEAR(seenByBall.normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(seenByBall.normal.y, 1.0f, 1e-4f) << "from the ground toward the ball";
    // The other side's velocity minus the receiver's: 0 - (-5.42) = +5.42 for the ball. The ground
    // gets the same contact mirrored, with both the normal and this velocity reversed.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, impact, 0.3f) << "the impact, not the rest after it";
    ASSERT_FALSE(seenByBall.contactPoints.empty());
    EXPECT_NEAR(seenByBall.contactPoints.front().y, 0.0f, 0.05f);

    const Collision2D& seenByGround = ground.collisions.front();
    EXPECT_EQ(seenByGround.collider.get(), ball.GetComponent<Collider2D>());
    EXPECT_EQ(seenByGround.rigidbody.get(), &ball);
    EXPECT_NEAR(seenByGround.normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -impact, 0.3f);

    ball.transform().SetPosition({0.0f, 10.0f, 0.0f});  // lift it away
    Frames(2);
    EXPECT_EQ(ballRecorder.Count("collision-exit"), 1);
    EXPECT_EQ(ground.Count("collision-exit"), 1);
    // An exit has no touching points left to report, so code that reads the first contact point
    // must check for an empty list.
    EXPECT_TRUE(ground.collisions.back().contactPoints.empty());
}

/// Hears a contact begin and end, and not the steps in between.
class EnterAndExitOnly final : public Behaviour {
public:
    // The trigger count serves the test that places a rig inside a pad, where it proves that the
    // overlap began before the late listener joins.
    int enters = 0, exits = 0, triggerEnters = 0;
    void OnCollisionEnter2D(const Collision2D& /*c*/) override { ++enters; }
    void OnCollisionExit2D(const Collision2D& /*c*/) override { ++exits; }
    void OnTriggerEnter2D(Collider2D& /*other*/) override { ++triggerEnters; }
};

// The ball carries one behaviour that ignores stays and one that hears them, and the ground has
// none that hears them. The stay must still arrive with its points filled in.
TEST_F(PhysicsContactTest, StaysReachTheBehavioursThatHearThemWithTheirContactsBesideOnesThatDoNot) {
    GameObject& groundObject = StaticBox("Ground", {0.0f, -0.5f}, {20.0f, 1.0f});
    auto& groundSide = groundObject.AddComponent<EnterAndExitOnly>();
    Rigidbody2D& ball = CircleBody("Ball", {0.0f, 2.0f});
    auto& ballSide = ball.gameObject().AddComponent<EnterAndExitOnly>();
    auto& listener = ball.gameObject().AddComponent<Recorder>();
    Frames(60);
    EXPECT_EQ(groundSide.enters, 1);
    EXPECT_EQ(ballSide.enters, 1);
    ASSERT_GT(listener.Count("collision-stay"), 10);
    // The last message after sixty frames is a stay, since the ball is at rest by then and has not
    // been lifted yet.
    const Collision2D& resting = listener.collisions.back();
    EXPECT_EQ(resting.gameObject.get(), &groundObject);
    ASSERT_FALSE(resting.contactPoints.empty()) << "gathered for the one that hears the stay";
    EXPECT_NEAR(resting.normal.y, 1.0f, 1e-4f);
    ball.transform().SetPosition({0.0f, 10.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(groundSide.exits, 1);
    EXPECT_EQ(ballSide.exits, 1);
    EXPECT_EQ(listener.Count("collision-exit"), 1);
}

// The zone's enter handler does something drastic and the test then checks who still gets an exit.
// An object that was destroyed or deactivated hears none, nor does a wheel whose zone was
// destroyed, but disabling just the collider ends the contact with an exit on both sides.
TEST_F(PhysicsContactTest, HandlersMayDestroyDisableDeactivateAndPush) {
    struct Case {
        const char* name;
        std::function<void(Recorder& zone, Collider2D& other)> onEnter;
        // Read only if the zone still exists at the end; for the case that destroys the zone this
        // number is never compared.
        int zoneExits;
        int wheelExits;
        bool bikeSurvives;
    };
    const Case cases[] = {
        {"destroy the other object",
         [](Recorder&, Collider2D& o) { Destroy(o.attachedRigidbody()->gameObject()); }, 0, 0, false},
        {"destroy it at once",
         [](Recorder&, Collider2D& o) {
             // The whole bike is gone before the handler returns, so whatever sends the messages
             // has to cope with a contact whose other side vanished midway.
             Runtime::Current().DestroyImmediate(o.attachedRigidbody()->gameObject());
         },
         0, 0, false},
        {"deactivate the other object",
         [](Recorder&, Collider2D& o) { o.attachedRigidbody()->gameObject().SetActive(false); }, 1, 0, true},
        {"disable the zone's collider",
         [](Recorder& z, Collider2D&) { z.GetComponent<Collider2D>()->SetEnabled(false); }, 1, 1, true},
        {"throw the other upward",
         [](Recorder&, Collider2D& o) {
             o.attachedRigidbody()->SetVelocity({0.0f, 20.0f});
         },
         1, 1, true},
        {"destroy the zone itself", [](Recorder& z, Collider2D&) { Destroy(z.gameObject()); }, 0, 0, true},
        {"throw an exception", [](Recorder&, Collider2D&) { throw std::runtime_error("handler failed"); }, 1,
         1, true},
    };
    // Outlives the loop so that the error logged by the throwing case can be looked up after all
    // cases have run.
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& zoneObject = StaticBox("Zone", {0.0f, 5.0f}, {4.0f, 1.0f}, true);
        // A Ref turns false once its object is destroyed, which lets the checks below skip a zone
        // or wheel that no longer exists.
        Ref<Recorder> zone = &zoneObject.AddComponent<Recorder>();
        int entered = 0;
        // Counts outside the Recorder because the zone and its events may be destroyed by the
        // action. The count goes up before the action, so a throwing one is counted too. The
        // captured local stays valid because ClearScene removes the zone within the same pass.
        zone->onTriggerEnter = [&entered, act = c.onEnter](Recorder& z, Collider2D& other) {
            ++entered;
            act(z, other);
        };
        Rig rig = RigAt({0.0f, 7.0f});
        Ref<Rigidbody2D> bike = rig.body;
        Ref<Recorder> wheel = rig.wheelRecorder;
        // Frames are run singly so that the loop stops on the very frame in which the zone was
        // entered, with nothing simulated after the handler.
        int frames = 0;
        while (entered == 0 && frames++ < 100) Frames(1);
        ASSERT_LT(frames, 100) << "never entered";
        // The case is picked out by its text, so renaming it in the table without changing it here
        // would silently drop this check.
        if (std::string_view(c.name) == "throw the other upward") {
            EXPECT_EQ(bike->velocity().y, 20.0f) << "set after the step, read before the next";
        }
        // Has an upper limit as well: thrown up at 20, the bike is back at the same height after 2
        // · 20 / 9.81, about 4.1 s, and would then enter a second time and break the count of one
        // below.
        Frames(120);
        EXPECT_EQ(static_cast<bool>(bike), c.bikeSurvives);
        if (zone) {
            EXPECT_EQ(zone->Count("trigger-exit"), c.zoneExits);
        }
        EXPECT_EQ(entered, 1);
        if (wheel) {
            EXPECT_EQ(wheel->Count("trigger-exit"), c.wheelExits);
            // Zero is accepted along with one, which leaves open whether the wheel still hears its
            // own enter once the zone's handler has acted.
            EXPECT_LE(wheel->Count("trigger-enter"), 1);
        }
        ClearScene();
    }
    EXPECT_TRUE(log.ContainsError("handler failed")) << "a throwing handler is logged, not propagated";
}

TEST_F(PhysicsContactTest, BehavioursAddedOrRemovedDuringAContactHearWhatFollows) {
    StaticBox("Ground", {0.0f, -0.5f}, {20.0f, 1.0f});
    // Starts with a gap of 0.1 above the ground, so it lands within about 0.14 s and ten frames
    // leave time for stays.
    Rigidbody2D& ball = CircleBody("Ball", {0.0f, 0.6f});
    GameObject& object = ball.gameObject();
    Ref<Recorder> first = &object.AddComponent<Recorder>();
    Frames(10);
    ASSERT_GT(first->Count("collision-stay"), 0);
    // Swap it for another in one frame: the component count stays the same.
    Destroy(*first);
    Ref<Recorder> second = &object.AddComponent<Recorder>();
    Frames(3);
    EXPECT_FALSE(first);
    // One stay for each of the three frames. The contact had begun before this behaviour was
    // added, yet it joins in without an enter of its own.
    EXPECT_EQ(second->Count("collision-stay"), 3);
    second->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(second->Count("collision-stay"), 3) << "a disabled behaviour hears nothing";
}

TEST_F(PhysicsContactTest, AListenerJoiningContactsWhoseStaysNobodyHeardHearsTheNextOnes) {
    // A rig rests on the ground inside a trigger pad; every behaviour so far ignores stays.
    struct Case {
        const char* joins;
        int triggerStays;
        int collisionStays;
    };
    // The wheel owns the collider and the bike the body, so both hear both contacts. The pad and
    // the ground each hear only their own contact with the wheel; they also touch each other at y
    // = 0, but two static colliders send no messages.
    const Case cases[] = {{"Wheel", 3, 3}, {"Bike", 3, 3}, {"Pad", 3, 0}, {"Ground", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.joins);
        StaticBox("Ground", {0.0f, -0.5f}, {20.0f, 1.0f}).AddComponent<EnterAndExitOnly>();
        StaticBox("Pad", {0.0f, 0.5f}, {4.0f, 1.0f}, true).AddComponent<EnterAndExitOnly>();
        // Built by hand instead of with RigAt, whose recorders hear stays and would spoil the
        // condition that nobody has listened so far.
        auto& root = GameObject::Create("Bike");
        root.transform().SetPosition({0.0f, 0.6f});
        root.AddComponent<Rigidbody2D>();
        root.AddComponent<EnterAndExitOnly>();
        auto& wheel = GameObject::Create("Wheel", &root.transform());
        wheel.AddComponent<CircleCollider2D>().SetRadius(0.5f);
        const auto& wheelSide = wheel.AddComponent<EnterAndExitOnly>();
        Frames(10);
        ASSERT_EQ(wheelSide.enters, 1) << "on the ground";
        ASSERT_EQ(wheelSide.triggerEnters, 1) << "in the pad";
        // Looks the object up by name, which is why the scene is cleared after each case: a
        // leftover namesake could be found instead.
        GameObject* object = GameObject::Find(c.joins);
        ASSERT_NE(object, nullptr);
        const auto& listener = object->AddComponent<Recorder>();
        Frames(3);
        EXPECT_EQ(listener.Count("trigger-stay"), c.triggerStays);
        EXPECT_EQ(listener.Count("collision-stay"), c.collisionStays);
        ClearScene();
    }
}

/// Hears trigger stays and nothing else.
class TriggerStayOnly final : public Behaviour {
public:
    int stays = 0;
    void OnTriggerStay2D(Collider2D& /*other*/) override { ++stays; }
};

TEST_F(PhysicsContactTest, AContactThatBecomesATriggerSendsItsStaysToWhoHearsTriggerStays) {
    StaticBox("Ground", {0.0f, -0.5f}, {20.0f, 1.0f});
    Rigidbody2D& ball = CircleBody("Ball", {0.0f, 0.6f});
    auto& listener = ball.gameObject().AddComponent<TriggerStayOnly>();
    Frames(10);
    ASSERT_EQ(listener.stays, 0) << "resting on the ground: collision stays, which it does not hear";
    // A trigger is not held up by the ground. Without gravity and speed the ball stays where it
    // rested and goes on overlapping, so stays can follow.
    ball.SetGravityScale(0.0f);
    ball.SetVelocity({0.0f, 0.0f});
    ball.GetComponent<Collider2D>()->SetIsTrigger(true);
    Frames(3);
    // Asks for two of three, leaving one step for the change from collision to trigger.
    EXPECT_GE(listener.stays, 2);
}

TEST_F(PhysicsContactTest, DestroyingTheRigidbodyLeavesItsColliderStatic) {
    GameObject& groundObject = StaticBox("Ground", {0.0f, -0.5f}, {20.0f, 1.0f});
    auto& ground = groundObject.AddComponent<Recorder>();
    Rigidbody2D& ball = CircleBody("Ball", {0.0f, 0.6f});
    Frames(30);
    ASSERT_EQ(ground.Count("collision-enter"), 1);
    // Taken before the body is destroyed, because ball must not be used afterwards. Only the
    // component goes; its object and collider remain.
    GameObject& ballObject = ball.gameObject();
    Destroy(ball);
    Frames(3);
    auto* collider = ballObject.GetComponent<Collider2D>();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    EXPECT_TRUE(collider->isBuilt()) << "rebuilt as a static body of its own";
    EXPECT_EQ(ground.Count("collision-exit"), 1);
    const float y = ballObject.transform().position().y;
    Frames(10);
    // Compared exactly: a static body does not move at all, whereas one still under gravity would
    // have shifted.
    EXPECT_EQ(ballObject.transform().position().y, y);
}

}  // namespace

// --- Layer collision matrix ---

TEST_F(PhysicsContactTest, IgnoredLayersPassThroughSolidsAndTriggersAlike) {
    constexpr int kBall = 3, kFloor = 5, kZone = 6;
    struct Case {
        const char* name;
        bool ignoreFloor, ignoreZone;
        bool landsOnFloor, heardByZone;
    };
    const Case cases[] = {
        {"every pair collides", false, false, true, true},
        {"ball and floor ignore each other", true, false, false, true},
        {"ball and zone ignore each other", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScene();
        // Both pairs are written in every case, false included, so a setting from the case before
        // does not linger. The pair has no order: it is set here as ball and floor and read back
        // as floor and ball.
        Physics2D::IgnoreLayerCollision(kBall, kFloor, c.ignoreFloor);
        Physics2D::IgnoreLayerCollision(kZone, kBall, c.ignoreZone);
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(kFloor, kBall), c.ignoreFloor);
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kFloor, kZone));
        GameObject& floor = StaticBox("Floor", {0.0f, 0.0f}, {10.0f, 1.0f});
        floor.layer = kFloor;
        // Lies between the ball's start at y = 6 and the floor, so the ball crosses it in every
        // case whether or not the floor then stops it.
        GameObject& zone = StaticBox("Zone", {0.0f, 3.0f}, {4.0f, 0.5f}, true);
        zone.layer = kZone;
        auto& heard = zone.AddComponent<Recorder>();
        auto& ball = GameObject::Create("Ball");
        ball.layer = kBall;
        ball.transform().SetPosition({0.0f, 6.0f});
        auto& body = ball.AddComponent<Rigidbody2D>();
        ball.AddComponent<CircleCollider2D>().SetRadius(0.5f);
        Frames(120);
        // The floor's top is at 0.5, so a ball that lands rests near y = 1. One that passes
        // through is below 0 after about 1.1 s of falling.
        EXPECT_EQ(body.position().y > 0.0f, c.landsOnFloor) << body.position().y;
        EXPECT_EQ(heard.Count("trigger-enter") == 1, c.heardByZone);
    }
}

TEST_F(PhysicsContactTest, IgnoringALayerPairEndsTheirContactAndAllowingItRestoresIt) {
    constexpr int kBox = 2;
    GameObject& floor = StaticBox("Floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    auto& box = GameObject::Create("Box");
    box.layer = kBox;
    box.transform().SetPosition({0.0f, 1.0f});
    auto& body = box.AddComponent<Rigidbody2D>();
    box.AddComponent<BoxCollider2D>();
    auto& heard = floor.AddComponent<Recorder>();
    Frames(30);
    ASSERT_EQ(heard.Count("collision-enter"), 1);
    // Measured, not worked out, so that the later checks compare with where this box really came
    // to rest.
    const float resting = body.position().y;

    Physics2D::IgnoreLayerCollision(0, kBox);
    // Falling 0.2 from rest takes about 0.2 s, so these frames have to last at least that long for
    // the check below.
    Frames(10);
    EXPECT_EQ(heard.Count("collision-exit"), 1);
    EXPECT_LT(body.position().y, resting - 0.2f) << "falls through the floor";

    Physics2D::IgnoreLayerCollision(0, kBox, false);
    // The box has sunk into or below the floor by now and is moving. Putting it back at rest makes
    // the second landing like the first.
    box.transform().SetPosition({0.0f, 1.0f});
    body.SetVelocity({});
    Frames(30);
    // The count runs over the whole test: one enter from the first landing and one from the
    // second.
    EXPECT_EQ(heard.Count("collision-enter"), 2);
    EXPECT_NEAR(body.position().y, resting, 0.05f);
}

TEST_F(PhysicsContactTest, ALayerOutsideTheMatrixIsRefusedAndCollidesWithEverything) {
    LogCapture log;
    // Layer 32 is one past the last. The call logs a message and leaves the pair unignored.
    Physics2D::IgnoreLayerCollision(0, 32);
    EXPECT_TRUE(log.Contains("layers run from 0 to 31"));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 32));
    // A valid entry for the floor's own layer 0, so the matrix is not blank when the ball on layer
    // 40 arrives; that ball must still land.
    Physics2D::IgnoreLayerCollision(0, 1);
    StaticBox("Floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    auto& ball = GameObject::Create("Ball");
    ball.layer = 40;
    ball.transform().SetPosition({0.0f, 3.0f});
    auto& body = ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    Frames(120);
    // With the floor's top at 0.5 the ball rests near y = 1; had it been let through, it would be
    // below 0 after about 0.78 s.
    EXPECT_GT(body.position().y, 0.0f);
}
