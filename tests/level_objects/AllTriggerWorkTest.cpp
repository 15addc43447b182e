// The multi-purpose trigger zone: what the player entering it does by its flags, what other objects'
// tags do, the one ride on a platform, the platform carried out and back, and the mine's throw.
#include "level_objects/AllTriggerWork.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LevelObjectsScene.h"
#include "animation/TweenAnimation.h"
#include "bike/Bike_Body_script.h"
#include "bike/CameraFollow2D.h"
#include "level_objects/BombEffectPooler.h"
#include "physics/BoxCollider2D.h"
#include "physics/HingeJoint2D.h"
#include "physics/Rigidbody2D.h"
#include "physics/WheelJoint2D.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"

namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector2;

// The tests build a zone with Zone() and then call its trigger handlers directly through Enter and
// Leave, so no physics contact is needed to fire them. ClearProps takes player and body along with
// the props, so a looping test that uses them must call Riders again before building its next
// zone.
class AllTriggerWorkTest : public level_objects_test::LevelObjectsScene {
protected:
    void SetUp() override {
        // The scene's own set-up comes first because Riders writes the new bike into race.
        LevelObjectsScene::SetUp();
        Riders();
    }

    /// The player bike object and its body component (ClearProps takes them with the props).
    void Riders() {
        player = &GameObject::Create("PlayerBike");
        race->playerObject = player;
        body = &GameObject::Create("BikeBody").AddComponent<Bike_Body_script>();
        // The body's transform reference points at its own object, which is what the
        // doRevertCamera case later expects the camera to follow.
        body->bikeTransform = &body->gameObject();
    }

    /// A zone at (0, 0) with a weightless 2 kg body, its Start run, set up by `configure`.
    AllTriggerWork& Zone(const std::function<void(AllTriggerWork&)>& configure = {}) {
        GameObject& object = GameObject::Create("Zone");
        auto& own = object.AddComponent<Rigidbody2D>();
        // Without gravity, the only velocity the body picks up comes from the zone's own pushes,
        // so the tests can compare it with exact values.
        own.SetGravityScale(0.0f);
        own.SetMass(2.0f);
        object.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
        auto& zone = object.AddComponent<AllTriggerWork>();
        // The flags and references are set before the frame that runs Start, so Start already sees
        // the configured zone. Setting them after Zone returns would be too late for anything
        // Start reads.
        if (configure) configure(zone);
        Frames(1);
        return zone;
    }
    /// `zone` entered, or left, by part `part` of an object tagged `tag`.
    void Enter(AllTriggerWork& zone, const std::string& tag, int part = 0) {
        zone.OnTriggerEnter2D(Part(tag, part));
    }
    void Leave(AllTriggerWork& zone, const std::string& tag, int part = 0) {
        zone.OnTriggerExit2D(Part(tag, part));
    }
    /// A vehicle: a deck with two wheel children whose joints' motors are off.
    static GameObject& Vehicle() {
        GameObject& deck = Box("Vehicle", "Untagged", {20.0f, 0.0f});
        // The wheels become children 0 and 1 of the deck, and Motors looks them up by those
        // indexes. Another child added ahead of them would break that lookup.
        for (const char* name : {"Rear", "Front"}) {
            GameObject& wheel = GameObject::Create(name, &deck.transform());
            wheel.AddComponent<Rigidbody2D>();
            auto& joint = wheel.AddComponent<engine::WheelJoint2D>();
            joint.SetConnectedBody(deck.GetComponent<Rigidbody2D>());
            joint.SetUseMotor(false);
        }
        return deck;
    }
    static bool Motors(const GameObject& vehicle) {
        // The result is true only when both wheels' motors run. A false result therefore means at
        // least one is off, not necessarily both.
        bool on = true;
        for (int i = 0; i < 2; ++i)
            on =
                on &&
                vehicle.transform().GetChild(i).gameObject().GetComponent<engine::WheelJoint2D>()->useMotor();
        return on;
    }
    /// A zone that carries `platform` between the origin and `end`.
    AllTriggerWork& PlatformZone(GameObject& platform, Vector2 end) {
        // The lambda captures its arguments by reference, which holds because Zone calls it before
        // returning and does not keep it for later.
        return Zone([&](AllTriggerWork& z) {
            z.doPlatformMotion = true;
            z.animationHolder = &platform;
            z.startPosition = &Marker("Start", {0.0f, 0.0f});
            z.EndPosition = &Marker("End", end);
        });
    }
    static GameObject& Marker(const char* name, Vector2 at) {
        GameObject& marker = GameObject::Create(name);
        marker.transform().SetPosition(at);
        return marker;
    }

    GameObject* player = nullptr;
    Bike_Body_script* body = nullptr;
};

TEST_F(AllTriggerWorkTest, EachFlagDoesItsPartWhenThePlayerEnters) {
    // Here set runs while the zone is being configured, and done is asked twice: it must be false
    // after a "Ground" entry and true after a "Player" entry. A done that already held beforehand
    // would fail the first check.
    struct Case {
        const char* name;
        std::function<void(AllTriggerWork&)> set;
        std::function<bool(const AllTriggerWork&)> done;
    };
    const Case cases[] = {
        {"doChangeCamera: the camera follows the target", [](AllTriggerWork& z) { z.doChangeCamera = true; },
         [this](const AllTriggerWork& z) { return rig->target.get() == z.objectToDisable.get(); }},
        {"doRevertCamera: the camera follows the bike body",
         [this](AllTriggerWork& z) {
             z.doRevertCamera = true;
             // The camera starts on the vehicle, so the case shows it being moved from one target
             // to another and not merely being given a first one.
             rig->target = z.objectToDisable;
         },
         [this](const AllTriggerWork&) { return rig->target.get() == &body->gameObject(); }},
        {"startVehical: the wheel motors run", [](AllTriggerWork& z) { z.startVehical = true; },
         [](const AllTriggerWork& z) { return Motors(*z.objectToDisable); }},
        {"playAnimation: the holder's tween plays",
         [](AllTriggerWork& z) {
             z.playAnimation = true;
             auto& tween = z.animationHolder->AddComponent<engine::TweenAnimation>();
             tween.by = {0.0f, 3.0f};
             // The tween starts disabled, so finding it enabled and playing afterwards can only be
             // the result of the player's entry.
             tween.SetEnabled(false);
         },
         [](const AllTriggerWork& z) {
             const auto* tween = z.animationHolder->GetComponent<engine::TweenAnimation>();
             return tween->enabled() && tween->IsPlaying();
         }},
        {"addForce: the push repeats", [](AllTriggerWork& z) { z.addForce = true; },
         [](const AllTriggerWork& z) { return z.IsInvoking(AllTriggerWork::kPushForce); }},
        {"doPlatformMotion: the platform routine runs",
         [](AllTriggerWork& z) {
             z.doPlatformMotion = true;
             // The platform routine needs both ends of its path, so the case supplies two markers
             // 10 units apart.
             z.startPosition = &Marker("Start", {0.0f, 0.0f});
             z.EndPosition = &Marker("End", {10.0f, 0.0f});
         },
         [](const AllTriggerWork& z) { return z.IsRunning(AllTriggerWork::kPlatformMotion); }},
        {"disableObject: the target is hidden", [](AllTriggerWork& z) { z.disableObject = true; },
         [](const AllTriggerWork& z) { return !z.objectToDisable->activeSelf(); }},
        {"blastHappenes: a blast at the target", [](AllTriggerWork& z) { z.blastHappenes = true; },
         [](const AllTriggerWork& z) {
             // Vehicle() stands at x = 20, so this position shows that the blast was placed at the
             // target and not at the zone, which is at the origin.
             return z.obj && z.obj->activeSelf() && z.obj->transform().position().x == 20.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous pass's ClearProps removed the riders, so each pass makes new ones before
        // the zone is built.
        Riders();
        MakeBlastPool(1);
        // The camera target is cleared so that the doChangeCamera case cannot pass on a target
        // left by an earlier pass.
        rig->target = nullptr;
        AllTriggerWork& zone = Zone([&](AllTriggerWork& z) {
            z.objectToDisable = &Vehicle();
            z.animationHolder = &Box("Platform", "Untagged", {0.0f, -5.0f});
            c.set(z);
        });
        Enter(zone, "Ground");  // only the player counts
        EXPECT_FALSE(c.done(zone));
        Enter(zone, "Player");
        EXPECT_TRUE(c.done(zone));
        ClearProps();
    }
}

TEST_F(AllTriggerWorkTest, OtherObjectsTagsStopThePushReverseTheHingeOrStopTheVehicle) {
    struct Case {
        const char* tag;
        bool pushOn;        // the repeating push still pending
        bool addForce;      // the flag after it
        bool frozen;        // own body kinematic and out of the simulation
        float hingeSpeed;   // the target's hinge motor (it was 30)
        float hingeTorque;  // and its torque (it was 500)
        bool motors;        // the wheel motors (they were on)
    };
    // "Pushup_Stop" ends the push, clears the flag and freezes the body, while "Pushup_Cancel"
    // only ends the repeats and leaves flag and body as they were. "Revert_Rotaion" turns 30 into
    // -30 and also replaces the torque. "Untagged" is the control row, where nothing may change.
    const Case cases[] = {
        {"Pushup_Stop", false, false, true, 30.0f, 500.0f, true},
        {"Pushup_Cancel", false, true, false, 30.0f, 500.0f, true},
        {"Revert_Rotaion", true, true, false, -30.0f, AllTriggerWork::kRevertTorque, true},
        {"startVehical_Cancel", true, true, false, 30.0f, 500.0f, false},
        {"Untagged", true, true, false, 30.0f, 500.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GameObject& target = Vehicle();
        auto& hinge = target.AddComponent<engine::HingeJoint2D>();
        hinge.SetUseMotor(true);
        hinge.SetMotor({30.0f, 500.0f});
        // Vehicle() leaves the wheel motors off, so they are switched on here. Otherwise the
        // "startVehical_Cancel" row could not be told from the others.
        for (int i = 0; i < 2; ++i)
            target.transform().GetChild(i).gameObject().GetComponent<engine::WheelJoint2D>()->SetUseMotor(
                true);
        AllTriggerWork& zone = Zone([&](AllTriggerWork& z) {
            z.addForce = true;
            z.objectToDisable = &target;
        });
        // The player's entry starts the repeating push that some of the tags cancel. The assertion
        // after it stops the test if there is no push to cancel, since the later checks would then
        // prove nothing.
        Enter(zone, "Player");
        ASSERT_TRUE(zone.IsInvoking(AllTriggerWork::kPushForce));
        Enter(zone, c.tag);
        EXPECT_EQ(zone.IsInvoking(AllTriggerWork::kPushForce), c.pushOn);
        EXPECT_EQ(zone.addForce, c.addForce);
        EXPECT_EQ(zone.Object->isKinematic(), c.frozen);
        // A frozen body must be kinematic and also out of the simulation, so the two states are
        // checked separately.
        EXPECT_EQ(zone.Object->simulated(), !c.frozen);
        EXPECT_FLOAT_EQ(hinge.motor().motorSpeed, c.hingeSpeed);
        EXPECT_FLOAT_EQ(hinge.motor().maxMotorTorque, c.hingeTorque);
        EXPECT_EQ(Motors(target), c.motors);
        ClearProps();
    }
}

TEST_F(AllTriggerWorkTest, ThePushMovesTheZonesBodyInItsOwnAxesUntilStopped) {
    AllTriggerWork& zone = Zone([](AllTriggerWork& z) {
        z.addForce = true;
        // The force points along the zone's own up axis. With the zone turned by -90 degrees,
        // local (0, 100) becomes world (100, 0), so the speed must appear in x while y stays near
        // zero.
        z.forceAmount = {0.0f, 100.0f};
    });
    zone.transform().SetEulerZ(-90.0f);  // its up is the world's right
    Frames(1);
    Enter(zone, "Player");
    Seconds(0.5);
    const Vector2 moving = zone.Object->velocity();
    EXPECT_GT(moving.x, 1.0f);
    EXPECT_NEAR(moving.y, 0.0f, 0.05f);
    Enter(zone, "Pushup_Stop");
    // Time passes after the stop so that a push which scheduled itself again would be caught by
    // the checks below.
    Seconds(0.3);
    EXPECT_FALSE(zone.addForce);
    EXPECT_FALSE(zone.IsInvoking(AllTriggerWork::kPushForce));
}

TEST_F(AllTriggerWorkTest, ASetParentZoneCarriesThePlayerOnce) {
    GameObject& platform = Box("Platform", "Untagged", {0.0f, -2.0f});
    AllTriggerWork& zone = Zone([&](AllTriggerWork& z) {
        z.setParent = true;
        z.newParent = &platform;
    });
    // The bike's body and wheel come in, the body leaves: the wheel is still on the platform.
    Enter(zone, "Player", 0);
    Enter(zone, "Player", 1);
    EXPECT_EQ(player->transform().parent(), &platform.transform());
    // If this exit were counted, the two entries would be used up as soon as part 0 left, and the
    // next parent check would fail.
    Leave(zone, "Ground");  // only the player's leaving counts
    Leave(zone, "Player", 0);
    EXPECT_EQ(player->transform().parent(), &platform.transform());
    Leave(zone, "Player", 1);
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_FALSE(zone.setParent);

    // The ride is spent once setParent is false, so a new entry must leave the player without a
    // parent.
    Enter(zone, "Player");
    EXPECT_EQ(player->transform().parent(), nullptr);
}

TEST_F(AllTriggerWorkTest, APlatformZoneEnteredTwiceRunsTwoRoutinesOnTheSamePlatform) {
    // One routine carries the platform at 4 units/s; a second entry doubles that. The bike's parts
    // arriving one after another are one entry.
    struct Case {
        const char* name;
        std::function<void(AllTriggerWork&)> ride;
        int routines;
    };
    // Only leaving in between makes the second "Player" entry a new one. Three parts arriving in a
    // row still start a single routine, whereas entering, leaving and entering again starts two.
    const Case cases[] = {
        {"entered once", [this](AllTriggerWork& z) { Enter(z, "Player"); }, 1},
        {"three parts of the bike entering",
         [this](AllTriggerWork& z) {
             for (int part = 0; part < 3; ++part) Enter(z, "Player", part);
         },
         1},
        {"entered, left, entered again",
         [this](AllTriggerWork& z) {
             Enter(z, "Player");
             Leave(z, "Player");
             Enter(z, "Player");
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& platform = Box("Platform", "Untagged", {0.0f, 0.0f});
        // The end is 40 units away, so even two routines, covering about 8 units in the measured
        // second, stay far from the turning point and the distance still shows the speed.
        AllTriggerWork& zone = PlatformZone(platform, {40.0f, 0.0f});
        c.ride(zone);
        Seconds(1.0);
        // The expected travel is 4 units for one routine and 8 for two. The 0.3 slack absorbs a
        // frame or so of start-up and is far too small to confuse the two.
        EXPECT_NEAR(platform.transform().position().x, AllTriggerWork::kPlatformSpeed * c.routines, 0.3f);
        ClearProps();
    }
}

TEST_F(AllTriggerWorkTest, ThePlatformGoesOutAndBackThreeTimesAndStaysAtTheStart) {
    GameObject& platform = Box("Platform", "Untagged", {0.0f, 0.0f});
    AllTriggerWork& zone = PlatformZone(platform, {4.0f, 2.0f});
    Enter(zone, "Player");
    int outward = 0;
    bool wasOut = false;
    float farthest = 0.0f;
    // The frame limit makes a routine that never finishes fail the checks below instead of hanging
    // the test. The path is about 4.5 units long, so three round trips at 4 units/s take roughly 7
    // s, well inside 1200 frames at 60 a second.
    for (int frame = 0; frame < 60 * 20 && zone.IsRunning(AllTriggerWork::kPlatformMotion); ++frame) {
        Frames(1);
        // An outward trip is counted only when reachedEndPoint changes from false to true.
        // Counting every frame in which it is true would count one trip many times.
        if (zone.reachedEndPoint && !wasOut) ++outward;
        wasOut = zone.reachedEndPoint;
        farthest = std::max(farthest, platform.transform().position().x);
    }
    EXPECT_FALSE(zone.IsRunning(AllTriggerWork::kPlatformMotion));
    EXPECT_EQ(outward, AllTriggerWork::kPlatformTrips);
    // Arrival is accepted within kPlatformArrival of the marker, so the platform need not reach x
    // = 4 exactly. The gap in x alone is never longer than the straight-line distance, which makes
    // this a valid lower bound.
    EXPECT_GT(farthest, 4.0f - AllTriggerWork::kPlatformArrival - 0.01f);
    EXPECT_LE(platform.transform().position().x, AllTriggerWork::kPlatformArrival);
    EXPECT_FALSE(zone.reachedEndPoint);
}

TEST_F(AllTriggerWorkTest, AMineZoneIsThrownOnceEvenWithTheBlastPoolEmpty) {
    for (int pool : {1, 0}) {
        SCOPED_TRACE(pool ? "a blast free" : "no blast free");
        BombEffectPooler& blasts = MakeBlastPool(1);
        // The pool still holds its one blast, but the blast is already active, so none is free to
        // hand out. That is how the empty case is produced.
        if (pool == 0) blasts.ListBombs[0]->SetActive(true);  // showing elsewhere
        AllTriggerWork& zone = Zone([](AllTriggerWork& z) {
            z.blastHappenes = true;
            z.forceAmount = {4.0f, 6.0f};
            z.bomb = &GameObject::Create("Bomb");
        });
        zone.AddOn();
        Frames(1);
        // The force is applied as one impulse: (4, 6) divided by the 2 kg mass gives a velocity of
        // (2, 3).
        EXPECT_NEAR(zone.Object->velocity().x, 2.0f, 1e-3f);  // 4 N·s on 2 kg
        EXPECT_NEAR(zone.Object->velocity().y, 3.0f, 1e-3f);
        EXPECT_LT(zone.Object->angularVelocity(), 0.0f);
        EXPECT_FALSE(zone.bomb->activeSelf());
        EXPECT_FALSE(zone.blastHappenes);
        // The throw, the hidden bomb and the cleared flag are expected in both passes. Only the
        // blast object and its sound depend on a free blast.
        EXPECT_EQ(static_cast<bool>(zone.obj), pool == 1);
        EXPECT_EQ(audio->Playing("ExplosionSoundGround"), pool == 1);

        // The body is stopped first so that a second throw would show up as new velocity. With no
        // gravity, x must stay at exactly zero.
        zone.Object->SetVelocity({0.0f, 0.0f});
        zone.AddOn();  // spent
        Frames(1);
        EXPECT_FLOAT_EQ(zone.Object->velocity().x, 0.0f);
        // The sound is stopped so that the next pass, which expects silence, does not hear the one
        // started here.
        audio->Stop("ExplosionSoundGround");
        ClearProps();
    }
}

}  // namespace
