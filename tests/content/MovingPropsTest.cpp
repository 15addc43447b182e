// The trigger zones and moving props as a level template builds them: objects linked by id, the hidden
// path a zone opens, the one-shot flags a respawn makes fresh, and what a malformed one leaves behind.
#include "scenes/MovingProps.h"

#include <gtest/gtest.h>

#include <string>

#include "animation/Animator.h"
#include "animation/TweenAnimation.h"
#include "bike/Bike_Body_script.h"
#include "content/LevelPropsScene.h"
#include "level_objects/AdVelocity.h"
#include "level_objects/AddForce.h"
#include "level_objects/AllTriggerWork.h"
#include "level_objects/GearRotate.h"
#include "level_objects/GivePath.h"
#include "level_objects/GraelReferer.h"
#include "level_objects/OnPlayerReach.h"
#include "level_objects/PlayAnimationOnCheckPoint.h"
#include "level_objects/SetFalse.h"
#include "level_objects/TweenAnimations.h"
#include "physics/EdgeCollider2D.h"
#include "physics/PathTerrain2D.h"
#include "physics/WheelJoint2D.h"
#include "scenes/RocketsAndBlasts.h"
#include "services/Log.h"

namespace content {
namespace {

using MovingPropsTest = LevelPropsScene;

// Elements of a JSON list without its brackets. A built object is named after its kind and its
// place in the whole list, counted from 0 across all kinds: the vehicle is "Vehicle 4" because
// four props come before it. Inserting a prop therefore renames those after it, while links by id
// stay intact.
constexpr std::string_view kLinkedProps = R"(
    {"id": "lift1", "kind": "MovingPlatform", "shape": "box", "size": [6, 0.5], "position": [40, 3],
     "params": {"tween": {"by": [0, 4], "duration": 2, "loops": -1, "yoyo": true}}},
    {"id": "gear", "kind": "GearRotate", "shape": "circle", "radius": 2, "position": [80, 6],
     "params": {"idle": true}},
    {"id": "bridge", "kind": "PathTerrain", "position": [100, 0], "params": {"hidden": true,
     "points": [[0, 0], [10, 2], [20, 0]]}},
    {"kind": "GraelReferer", "position": [0, 0], "params": {"paths": ["bridge"]}},
    {"id": "cart", "kind": "Vehicle", "shape": "box", "size": [4, 1], "position": [60, 2]})";

// Zones are numbered from 0 on their own. They name their targets by the ids given in the props,
// so the two lists have to be loaded together.
constexpr std::string_view kLinkedZones = R"(
    {"tag": "Untagged", "kind": "AllTriggerWork", "shape": "box", "size": [2, 6], "position": [35, 3],
     "params": {"setParent": true, "doPlatformMotion": true, "startVehical": true, "newParent": "lift1",
                "animationHolder": "lift1", "objectToDisable": "cart", "startPosition": [40, 3],
                "EndPosition": [70, 3]}},
    {"tag": "Untagged", "kind": "TweenAnimations", "shape": "box", "size": [2, 6], "position": [30, 3],
     "params": {"tweenRefrences": "lift1"}},
    {"tag": "Untagged", "kind": "AnimStart", "shape": "box", "size": [2, 6], "position": [75, 3],
     "params": {"AnimObj": "gear"}},
    {"tag": "Untagged", "kind": "PlayAnimationOnCheckPoint", "shape": "box", "size": [2, 6],
     "position": [78, 3], "params": {"parent": "gear"}},
    {"tag": "Untagged", "kind": "GivePath", "shape": "box", "size": [2, 6], "position": [90, 3],
     "params": {"anim": "bridge"}})";

// Checks the wiring only, without running the ride: every target is compared by address, so an
// object of the same kind or name would not pass for the one the id stands for.
TEST_F(MovingPropsTest, ObjectsNamedByIdAreTheOnesTheZonesDrive) {
    GameObject& level = Load(kLinkedProps, kLinkedZones);
    GameObject& lift = At(level, "Props/MovingPlatform 0");
    GameObject& gear = At(level, "Props/GearRotate 1");
    GameObject& cart = At(level, "Props/Vehicle 4");

    const auto& work = *At(level, "Zones/AllTriggerWork 0").GetComponent<AllTriggerWork>();
    EXPECT_EQ(work.newParent.get(), &lift);
    EXPECT_EQ(work.animationHolder.get(), &lift);
    EXPECT_EQ(work.objectToDisable.get(), &cart);
    EXPECT_TRUE(work.setParent && work.doPlatformMotion && work.startVehical && !work.blastHappenes);
    // Points given as plain coordinates in the file become objects whose transforms hold them,
    // with z at 0.
    EXPECT_EQ(work.EndPosition->transform().position(), (engine::Vector3{70.0f, 3.0f, 0.0f}));
    EXPECT_EQ(work.startPosition->transform().position(), (engine::Vector3{40.0f, 3.0f, 0.0f}));
    // The vehicle's wheels are its children 0 and 1, their motors off until the zone starts them.
    ASSERT_EQ(cart.transform().childCount(), 2);
    // Checked before any bike exists, so the motor's state comes from the build and not from a
    // zone.
    EXPECT_FALSE(cart.transform().GetChild(1).gameObject().GetComponent<engine::WheelJoint2D>()->useMotor());

    EXPECT_EQ(At(level, "Zones/TweenAnimations 1").GetComponent<TweenAnimations>()->tweenRefrences.get(),
              lift.GetComponent<engine::TweenAnimation>());
    // The checkpoint zone hangs under the gear it starts, where the file put it.
    GameObject& checkpointZone = At(level, "Props/GearRotate 1/PlayAnimationOnCheckPoint 3");
    EXPECT_NE(checkpointZone.GetComponent<PlayAnimationOnCheckPoint>(), nullptr);
    // The position in the file is a world position even though the zone becomes a child. With the
    // gear at x 80, its local offset is -2. Reading 78 as a local position would put it at 158,
    // far beyond the gear.
    EXPECT_NEAR(checkpointZone.transform().position().x, 78.0f, 1e-4f);
    ASSERT_NE(gear.GetComponent<engine::Animator>(), nullptr);
    // The Animator is present but switched off at load, so the gear's animation waits for a zone.
    EXPECT_FALSE(gear.GetComponent<engine::Animator>()->enabled());
}

TEST_F(MovingPropsTest, AHiddenPathIsBuiltAtTheStartAndSolidOnceItsZoneOpensIt) {
    GameObject& level = Load(kLinkedProps, kLinkedZones);
    GameObject& bridge = At(level, "Props/PathTerrain 2");
    // One frame lets the start-up code run, which computes the samples of the curve even while the
    // path is hidden.
    Frames(1);
    const auto& path = *bridge.GetComponent<engine::PathTerrain2D>();
    EXPECT_FALSE(path.samples().empty());
    EXPECT_EQ(bridge.tag, "Ground");
    auto& edge = *bridge.GetComponent<engine::EdgeCollider2D>();
    // Hidden means built but not solid: the samples and the tag are there, and only the collider
    // is off.
    EXPECT_FALSE(edge.enabled());
    // Dropped at x 110, which is the bridge's 100 plus the 10 of its middle point, where the curve
    // peaks at a height of 2. A solid path would hold the ball there, so ending below 1 proves
    // that it fell through.
    auto& ball = CircleBody("Ball", {110.0f, 6.0f});
    Seconds(1.5);
    EXPECT_LT(ball.position().y, 1.0f);  // nothing there yet: down to the flat ground

    // Starts short of the zone, which spans x 89 to 91, so the path is still closed when the ride
    // begins.
    Rigidbody2D& bike = Bike(85.0f);
    ASSERT_TRUE(RunUntil([&] { return edge.enabled(); }, 3.0));
    // By the time the collider is on, the bike's centre has passed the middle of the zone at 90.
    EXPECT_GT(bike.position().x, 90.0f);
    EXPECT_LT(Now(), 3.0);
    // A new ball is needed, because the first one already lies on the ground under the curve and
    // would stay there.
    auto& later = CircleBody("Later", {110.0f, 6.0f});
    Seconds(1.0);
    EXPECT_GT(later.position().y, 1.5f);  // resting on the curve
}

// Every flag is first shown to be spent and then shown to be fresh after the respawn. Without the
// first half, a flag that was never used up would pass as renewed.
TEST_F(MovingPropsTest, ARespawnMakesEveryOneShotFlagFreshAgain) {
    constexpr std::string_view props = R"(
        {"kind": "Mine", "shape": "box", "size": [0.8, 0.5], "trigger": true, "position": [20, 0.25]},
        {"id": "lift1", "kind": "MovingPlatform", "shape": "box", "size": [6, 0.5], "position": [40, 6]},
        {"kind": "AddForce", "shape": "box", "size": [1, 1], "position": [60, 0.5],
         "params": {"reach": [4, 4], "VecY": 5}})";
    constexpr std::string_view zones = R"(
        {"tag": "Untagged", "kind": "AllTriggerWork", "shape": "box", "size": [2, 6], "position": [35, 3],
         "params": {"setParent": true, "blastHappenes": true, "newParent": "lift1", "objectToDisable": "lift1"}})";
    CreateRocketAndBlastPools();
    // Kept as a pointer because the respawn hands back another level, and the same variable has to
    // move on to it.
    GameObject* level = &Load(props, zones);
    // The flags work in both directions: Once and fired turn true when used, while setParent and
    // blastHappenes turn false. Each function hides that difference and looks its object up in the
    // level it is given, so it can be asked again after the respawn.
    struct Shot {
        const char* name;
        std::function<bool(GameObject& level)> spent;
    };
    const Shot shots[] = {
        {"the mine's Once",
         [](GameObject& l) { return At(l, "Props/Mine 0").GetComponent<SetFalse>()->Once; }},
        {"the ride's setParent",
         [](GameObject& l) {
             return !At(l, "Zones/AllTriggerWork 0").GetComponent<AllTriggerWork>()->setParent;
         }},
        {"the zone's blastHappenes (its mine thrown)",
         [](GameObject& l) {
             return !At(l, "Zones/AllTriggerWork 0").GetComponent<AllTriggerWork>()->blastHappenes;
         }},
        {"the loose object's throw",
         [](GameObject& l) { return At(l, "Props/AddForce 2").GetComponent<OnPlayerReach>()->fired; }},
    };
    Rigidbody2D& bike = Bike(10.0f);
    GameplayManager& race = *engine::Runtime::Current().FindObjectOfType<GameplayManager>();
    race.playerObject = &bike.gameObject();
    // x 70 lies beyond the last prop, at 60, so the bike has met the mine, the zone and the loose
    // object. From x 10 within 5 s, this needs an average of at least 12 units/s.
    ASSERT_TRUE(RunUntil([&] { return bike.position().x > 70.0f; }, 5.0));
    // Nothing in a level file binds the zone's AddOn: it is called as level data would.
    At(*level, "Zones/AllTriggerWork 0").GetComponent<AllTriggerWork>()->AddOn();
    for (const Shot& shot : shots) EXPECT_TRUE(shot.spent(*level)) << shot.name;

    // The zone's setParent puts the bike under the lift, which belongs to the level. The bike is
    // taken out first, so that it does not share the fate of the old level's objects.
    bike.transform().SetParent(nullptr);
    // References into the old level must not be used from here on. The checks below look
    // everything up again.
    level = &Respawn(*level);
    for (const Shot& shot : shots) EXPECT_FALSE(shot.spent(*level)) << shot.name;
}

// The flag that moves the prop sits on the bike's body script, not on the prop: the zone at 30
// sets it and the stop at 66 clears it. The test follows the prop through standing, sliding and
// standing again.
TEST_F(MovingPropsTest, ThePushZoneTheBikeRidesThroughSlidesThePropUntilItsStop) {
    GameObject& level = Load(
        R"({"kind": "AdVelocity", "shape": "box", "size": [1.5, 1.5], "position": [60, 0.76], "params": {"mass": 5}})",
        R"({"tag": "movetrans", "shape": "box", "size": [2, 6], "position": [30, 3]},
           {"tag": "freezeRigid", "shape": "box", "size": [1, 6], "position": [66, 3]})");
    GameObject& prop = At(level, "Props/AdVelocity 0");
    Rigidbody2D& bike = Bike(10.0f);
    // The test bike does not bring this script, so it is added here and given the bike's object
    // before the ride starts.
    auto& body = bike.gameObject().AddComponent<Bike_Body_script>();
    body.bikeTransform = &bike.gameObject();
    bike.GetComponent<Throttle>()->speed = 8.0f;  // the prop keeps ahead of it
    Seconds(1.0);
    // At 8 units/s the bike is at about x 18 after a second, short of the zone's near edge at 29,
    // so the prop must not have moved yet.
    EXPECT_NEAR(prop.transform().position().x, 60.0f, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return body.movetransform; }, 4.0));
    Seconds(0.5);
    // Half a second has passed, but only 0.3 s of sliding at full speed is asked for, which leaves
    // room for the start.
    EXPECT_GT(prop.transform().position().x, 60.0f + AdVelocity::kSlideSpeed * 0.3f);
    // It slides into the stop, which clears the flag: there it stays.
    ASSERT_TRUE(RunUntil([&] { return !body.movetransform; }, 2.0));
    const float stoppedAt = prop.transform().position().x;
    // The prop is 1.5 wide and the stop's near edge is at 65.5, so they touch when the prop's
    // centre is at 64.75. The bound of 67 allows for some run-out.
    EXPECT_LT(stoppedAt, 67.0f);
    // A second look half a second later tells a prop that has stopped from one that is merely
    // slowing down.
    Seconds(0.5);
    EXPECT_NEAR(prop.transform().position().x, stoppedAt, 0.05f);
}

TEST_F(MovingPropsTest, ACartStandsStillUntilItsZoneStartsItsMotorsThenDrivesOff) {
    for (float speed : {-720.0f, 720.0f}) {
        SCOPED_TRACE(speed);
        // Each speed gets its own world, so the cart and bike of the first run cannot push or
        // trigger anything in the second.
        NewWorld();
        // The speed is spliced into the JSON as text, for example "-720.000000", which is a valid
        // JSON number.
        GameObject& level =
            Load(R"({"id": "cart", "kind": "Vehicle", "shape": "box", "size": [4, 1],
                                     "position": [60, 1.2], "params": {"motorSpeed": )" +
                     std::to_string(speed) + "}}",
                 R"({"tag": "Untagged", "kind": "AllTriggerWork", "shape": "box", "size": [2, 6],
                                     "position": [30, 3], "params": {"startVehical": true, "objectToDisable": "cart"}})");
        GameObject& cart = At(level, "Props/Vehicle 0");
        Seconds(1.5);  // settles on its wheels
        // Measured only after settling, so that any shift while the cart drops onto its wheels
        // does not count as driving.
        const float parked = cart.transform().position().x;
        Bike(0.0f).GetComponent<Throttle>()->speed = 10.0f;
        // At 10 units/s the bike is now near x 15 and the zone begins at 29, so a cart that moves
        // here has started by itself.
        Seconds(1.5);
        EXPECT_NEAR(cart.transform().position().x, parked, 0.1f) << "not before the bike reaches its zone";
        Seconds(3.0);  // the bike went through the zone at 3 s
        // A positive speed drives it right, a negative one left.
        const float moved = cart.transform().position().x - parked;
        // The sign is turned for the negative speed, so one bound serves both directions, and
        // driving the wrong way fails as surely as standing still.
        EXPECT_GT(speed > 0.0f ? moved : -moved, 2.0f);
    }
}

// One faulty level fragment and the error it must raise. An empty props or zones string stands for
// an empty list, and the object's number is its place in its own list.
struct BadMovingProp {
    const char* name;
    const char* props;
    const char* zones;
    const char* object;   // what the error names
    const char* message;  // part of the error
};

TEST_F(MovingPropsTest, AMalformedOneIsLoggedByNameAndLeftUndressed) {
    // The message is usually the path of the offending field, counted from 0 in lists: the points
    // [0, 0] and [0.1, 0] are too close together, and the second one, params.points[1], is blamed.
    // For a bad value, such as an unknown texture or tag, the value itself has to be in the error.
    const BadMovingProp cases[] = {
        {"gravity zone without its gravity", "",
         R"({"tag": "Untagged", "kind": "GravityChanger", "shape": "box", "size": [2, 2], "position": [30, 1]})",
         "GravityChanger 0", "params.valueForGravity"},
        {"slow motion stopping time", "",
         R"({"tag": "Untagged", "kind": "GravityChanger", "shape": "box", "size": [2, 2], "position": [30, 1],
             "params": {"valueForGravity": [0, -5], "slowMotion": true, "slowMoAmount": 0}})",
         "GravityChanger 0", "params.slowMoAmount"},
        {"platform run without its end", "",
         R"({"tag": "Untagged", "kind": "AllTriggerWork", "shape": "box", "size": [2, 2], "position": [30, 1],
             "params": {"doPlatformMotion": true, "startPosition": [30, 1]}})",
         "AllTriggerWork 0", "params.EndPosition"},
        {"tween of no loops",
         R"({"kind": "MovingPlatform", "shape": "box", "size": [4, 0.5], "position": [30, 3],
             "params": {"tween": {"by": [0, 2], "loops": 0}}})",
         "", "MovingPlatform 0", "loops"},
        {"tween with an unknown field",
         R"({"kind": "MovingPlatform", "shape": "box", "size": [4, 0.5], "position": [30, 3],
             "params": {"tween": {"by": [0, 2], "speed": 3}}})",
         "", "MovingPlatform 0", "params.tween.speed"},
        {"path points on top of each other",
         R"({"id": "p", "kind": "PathTerrain", "position": [30, 0], "params": {"points": [[0, 0], [0.1, 0]]}},
            {"kind": "GraelReferer", "position": [0, 0], "params": {"paths": ["p"]}})",
         "", "PathTerrain 0", "params.points[1]"},
        {"timed prop without its time",
         R"({"kind": "Destroy", "shape": "box", "size": [2, 1], "position": [30, 1]})", "", "Destroy 0",
         "params.timer"},
        {"fan of lava", R"({"kind": "Fan_Fins_Script", "position": [30, 3], "params": {"texture": "lava"}})",
         "", "Fan_Fins_Script 0", "lava"},
        {"vehicle with a trigger deck",
         R"({"kind": "Vehicle", "shape": "box", "size": [4, 1], "trigger": true, "position": [30, 1]})", "",
         "Vehicle 0", "solid"},
        {"arm without a pivot",
         R"({"kind": "HingedArm", "shape": "box", "size": [4, 0.5], "position": [30, 3]})", "", "HingedArm 0",
         "params.pivot"},
        {"tilting scenery without angles", R"({"kind": "LerpMe", "position": [30, 3]})", "", "LerpMe 0",
         "params.LeftRotations"},
        {"checkpoint zone for an unknown tag",
         R"({"id": "g", "kind": "GearRotate", "shape": "circle", "radius": 1, "position": [30, 3]})",
         R"({"tag": "Untagged", "kind": "PlayAnimationOnCheckPoint", "shape": "box", "size": [2, 2],
             "position": [30, 1], "params": {"parent": "g", "tagToCheck": "Nobody"}})",
         "PlayAnimationOnCheckPoint 0", "Nobody"},
        {"opening a path that is not hidden",
         R"({"id": "p", "kind": "PathTerrain", "position": [30, 0], "params": {"points": [[0, 0], [5, 0]]}},
            {"kind": "GraelReferer", "position": [0, 0], "params": {"paths": ["p"]}})",
         R"({"tag": "Untagged", "kind": "GivePath", "shape": "box", "size": [2, 2], "position": [30, 1],
             "params": {"anim": "p"}})",
         "GivePath 0", "not hidden"},
    };
    for (const BadMovingProp& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        // Created before the load so that it catches the load's errors, and anew for every case so
        // that an earlier case's error cannot satisfy this one.
        engine::LogCapture log;
        GameObject& level = Load(c.props, c.zones);
        EXPECT_TRUE(log.ContainsError(c.object)) << c.object;
        EXPECT_TRUE(log.ContainsError(c.message)) << c.message;
        // Its collider and tag only: none of the kind's components.
        const GameObject* found = nullptr;
        // A case does not say which group its object is in, so both are searched. The object has
        // to exist: a malformed entry is not dropped from the level.
        for (const char* group : {"Zones/", "Props/"}) {
            if (engine::Transform* t = level.transform().Find(std::string(group) + c.object))
                found = &t->gameObject();
        }
        ASSERT_NE(found, nullptr);
        // For a kind without a shape, such as LerpMe, both lookups give null, and equality then
        // means that the object has no behaviour at all.
        EXPECT_EQ(found->GetComponent<engine::Behaviour>(), found->GetComponent<engine::Collider2D>());
    }
}

}  // namespace
}  // namespace content
