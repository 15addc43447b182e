// The one-line props and zones: what starts an animation, a tween or a path, the rock that booms
// once, the flimsy box, the turning gear, the scrolling fan, and the pieces that throw themselves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "LevelObjectsScene.h"
#include "animation/Animator.h"
#include "animation/TweenAnimation.h"
#include "bike/Bike_Controller.h"
#include "level_objects/AddForce.h"
#include "level_objects/AnimStart.h"
#include "level_objects/DisableCollider.h"
#include "level_objects/Fan_Fins_Script.h"
#include "level_objects/GearRotate.h"
#include "level_objects/GivePath.h"
#include "level_objects/HitGroundSound.h"
#include "level_objects/PlayAnimationOnCheckPoint.h"
#include "level_objects/TweenAnimations.h"
#include "level_objects/adforce.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Collider2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GamePlayAudioManager.h"

namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector2;

// Zones are driven by calling their handlers with a collider from Collider, while the rock, the
// box and the thrown pieces go through real physics steps.
class SmallReactionsTest : public level_objects_test::LevelObjectsScene {
protected:
    engine::Collider2D& Collider(const std::string& tag) {
        return *Box("Other", tag, {500.0f, 500.0f}).GetComponent<engine::Collider2D>();
    }
    static std::shared_ptr<engine::AnimatorController> Controller() {
        // The path animator has to leave "closed" for "openPath", so the name of the current state
        // tells whether a zone has started it.
        auto c = std::make_shared<engine::AnimatorController>();
        c->states = {{"closed", "closed", true, 1.0f}, {"openPath", "open", false, 1.0f}};
        return c;
    }
    /// A disabled animator on a new object.
    static engine::Animator& Animated(const char* name) {
        auto& animator = GameObject::Create(name).AddComponent<engine::Animator>();
        animator.SetController(Controller());
        // The animator starts disabled, so finding it enabled later is the zone's doing.
        animator.SetEnabled(false);
        return animator;
    }
};

TEST_F(SmallReactionsTest, ZonesStartTheirAnimationWhenTheRightColliderEnters) {
    // Each row builds its own zone and hands back a check of the effect, which lets one loop test
    // components that share nothing but the trigger handler.
    struct Case {
        const char* name;
        // Builds the zone; returns its reaction to an entering collider and whether its effect shows.
        std::function<std::pair<engine::Behaviour*, std::function<bool()>>()> build;
        const char* tag;  // the tag that sets it off
    };
    const Case cases[] = {
        {"GivePath plays openPath",
         [] {
             engine::Animator& path = Animated("Path");
             // This zone changes the state of a running animator, so the animator must be on
             // already; the other animator zones are judged by switching it on.
             path.SetEnabled(true);
             auto& zone = GameObject::Create("Zone").AddComponent<GivePath>();
             zone.anim = &path;
             // `path` is itself a reference, so the capture names the animator on its object and
             // stays usable after the builder returns, for as long as that object lives.
             return std::pair{static_cast<engine::Behaviour*>(&zone), std::function<bool()>([&path] {
                                  return path.currentStateName() == GivePath::kOpenPathState;
                              })};
         },
         "Player"},
        {"AnimStart enables the animator",
         [] {
             engine::Animator& gear = Animated("Gear");
             auto& zone = GameObject::Create("Zone").AddComponent<AnimStart>();
             zone.AnimObj = &gear.gameObject();
             return std::pair{static_cast<engine::Behaviour*>(&zone),
                              std::function<bool()>([&gear] { return gear.enabled(); })};
         },
         "Player"},
        {"TweenAnimations plays the tween",
         [] {
             auto& tween = GameObject::Create("Platform").AddComponent<engine::TweenAnimation>();
             // A real distance to cover gives the tween something to play.
             tween.by = {0.0f, 2.0f};
             auto& zone = GameObject::Create("Zone").AddComponent<TweenAnimations>();
             zone.tweenRefrences = &tween;
             return std::pair{static_cast<engine::Behaviour*>(&zone),
                              std::function<bool()>([&tween] { return tween.IsPlaying(); })};
         },
         "Player"},
        {"PlayAnimationOnCheckPoint enables its parent's animator for its tag",
         [] {
             engine::Animator& gear = Animated("Gear");
             // The zone is created as a child of the gear because this component looks for the
             // animator on its parent.
             auto& zone =
                 GameObject::Create("Zone", &gear.transform()).AddComponent<PlayAnimationOnCheckPoint>();
             // The tag to react to is data here, so the loop also checks that the player leaves
             // this zone alone.
             zone.tagToCheck = "TrafficOppoBody";
             return std::pair{static_cast<engine::Behaviour*>(&zone),
                              std::function<bool()>([&gear] { return gear.enabled(); })};
         },
         "TrafficOppoBody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [zone, shows] = c.build();
        // One frame passes before any touch, so the new components have started.
        Frames(1);
        zone->OnTriggerEnter2D(Collider("Ground"));
        if (std::string(c.tag) != "Player") zone->OnTriggerEnter2D(Collider("Player"));
        // The wrong touches get a frame to take effect before the check; a reaction that shows up
        // a frame late would otherwise go unnoticed.
        Frames(1);
        EXPECT_FALSE(shows());
        zone->OnTriggerEnter2D(Collider(c.tag));
        Frames(1);
        EXPECT_TRUE(shows());
        ClearProps();
    }
}

TEST_F(SmallReactionsTest, ARockBoomsOnItsFirstTouchOfTheGroundOnly) {
    GameObject& ground = Box("Ground", "Ground", {0.0f, 0.0f});
    GameObject& crate = Box("Crate", "Untagged", {6.0f, 0.0f});
    ground.GetComponent<engine::BoxCollider2D>()->SetSize({40.0f, 1.0f});
    // The rock starts straight above the crate, so its first landing is on something not tagged
    // Ground.
    auto& rock = CircleBody("Rock", {6.0f, 4.0f});
    auto& boom = rock.gameObject().AddComponent<HitGroundSound>();
    Seconds(1.0);  // lands on the crate first
    // The crate's touch must not use up the one boom: OnceSound has to be still false when the
    // ground is reached.
    EXPECT_FALSE(boom.OnceSound);
    EXPECT_FALSE(audio->Playing("ExplosionSoundGround"));
    engine::Destroy(crate);
    Seconds(1.5);
    EXPECT_TRUE(boom.OnceSound);
    EXPECT_TRUE(audio->Playing("ExplosionSoundGround"));
    // With the first boom silenced, any playing found at the end must come from a second one.
    audio->Stop("ExplosionSoundGround");
    rock.SetVelocity({0.0f, 8.0f});  // bounces back onto the ground
    // Under a gravity of 9.81, a throw of 8 units/s comes back after about 2 × 8 / 9.81 = 1.6 s,
    // so 2 s covers the second landing.
    Seconds(2.0);
    EXPECT_FALSE(audio->Playing("ExplosionSoundGround"));
}

TEST_F(SmallReactionsTest, AFlimsyBoxStopsBeingSolidOnlyWhenThePlayerTouchesIt) {
    for (const char* tag : {"TrafficOppoBody", "Player"}) {
        SCOPED_TRACE(tag);
        GameObject& box = Box("Flimsy", "Untagged", {0.0f, 0.0f});
        box.AddComponent<DisableCollider>();
        auto& ball = CircleBody("Ball", {0.0f, 3.0f});
        // The tag is set before any frame runs, so the first contact already carries it.
        ball.gameObject().tag = tag;
        Seconds(1.5);
        const bool player = std::string(tag) == "Player";
        EXPECT_EQ(box.GetComponent<engine::BoxCollider2D>()->enabled(), !player);
        // The box is centred at height 0. A ball below that has passed through it, while a ball
        // held up by it stays above.
        EXPECT_EQ(ball.position().y < 0.0f, player);  // fell through, or rests on it
        ClearProps();
    }
}

TEST_F(SmallReactionsTest, AGearTurnsSteadilyOnceItsAnimatorIsOn) {
    GameObject& gear = Box("Gear", "Untagged", {0.0f, 0.0f});
    gear.AddComponent<GearRotate>();
    auto& animator = gear.AddComponent<engine::Animator>();
    animator.SetEnabled(false);
    Seconds(1.0);
    // The first second is the control: the gear must stand still while its animator is off, even
    // though GearRotate is present.
    EXPECT_FLOAT_EQ(gear.transform().eulerZ(), 0.0f);
    animator.SetEnabled(true);
    Seconds(1.0);
    // After exactly one second of turning, the angle in degrees equals the rate. The margin of 3
    // allows for the frame in which turning begins or ends.
    EXPECT_NEAR(gear.transform().eulerZ(), GearRotate::kDegreesPerSecond, 3.0f);
}

TEST_F(SmallReactionsTest, AFanScrollsItsTextureAQuarterOfItsVelocityPerSecond) {
    auto& fan = GameObject::Create("Fan").AddComponent<Fan_Fins_Script>();
    fan.material = std::make_shared<engine::Material>();
    fan.xVelocity = 2.0f;
    fan.yVelocity = -4.0f;
    Seconds(2.0);
    // The expected scroll is velocity × seconds / 4: 2 × 2 / 4 = 1 across and -4 × 2 / 4 = -2
    // down.
    EXPECT_NEAR(fan.material->mainTextureOffset.x, 1.0f, 0.05f);
    EXPECT_NEAR(fan.material->mainTextureOffset.y, -2.0f, 0.05f);
    // `offset` holds the plain velocity and not the distance scrolled; that distance builds up in
    // the material.
    EXPECT_EQ(fan.offset, (Vector2{2.0f, -4.0f}));
}

TEST_F(SmallReactionsTest, APieceThrownOffAsItIsCreatedGoesHarderWhenTheBikeIsFast) {
    struct Case {
        float accelration;
        Vector2 impulse;
    };
    // 150 still counts as slow and 151 as fast, so the limit itself belongs to the slow side.
    const Case cases[] = {
        {0.0f, adforce::kSlowImpulse}, {150.0f, adforce::kSlowImpulse}, {151.0f, adforce::kFastImpulse}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accelration);
        GameObject::Create("Bike").AddComponent<Bike_Controller>().accelration = c.accelration;
        Frames(1);
        // The value is written again after the bike's first frame, so the piece reads the case's
        // number whatever that frame did to it.
        Bike_Controller::instance->accelration = c.accelration;
        auto& piece = CircleBody("Piece", {0.0f, 50.0f});
        piece.SetGravityScale(0.0f);
        // At a mass of 1, velocity and impulse are the same number, so the constants can be
        // compared directly.
        piece.SetMass(1.0f);
        // The component is added last because it throws the piece as it starts; mass and gravity
        // must be in place by then.
        piece.gameObject().AddComponent<adforce>();
        Frames(2);
        EXPECT_NEAR(piece.velocity().x, c.impulse.x, 1e-3f);
        EXPECT_NEAR(piece.velocity().y, c.impulse.y, 1e-3f);
        // Positive is counterclockwise, the opposite of the spin that AddForce gives.
        EXPECT_GT(piece.angularVelocity(), 0.0f);
        ClearProps();
    }
}

TEST_F(SmallReactionsTest, AddForceGivesItsObjectABodyAndThrowsIt) {
    GameObject& object = GameObject::Create("Loose");
    // The object has a collider but no body. AddForce has to supply the body, which is why rb2D is
    // asserted before it is used.
    object.AddComponent<engine::BoxCollider2D>();
    auto& thrown = object.AddComponent<AddForce>();
    thrown.VecX = 3.0f;
    thrown.VecY = 5.0f;
    Frames(1);
    ASSERT_TRUE(thrown.rb2D);
    EXPECT_EQ(AddForce::Instance.ptr(), &thrown);
    thrown.rb2D->SetGravityScale(0.0f);
    thrown.rb2D->SetVelocity({0.0f, 0.0f});  // what the first step's gravity gave it
    // The body is made by the component, so its mass is read instead of assumed, and the expected
    // speed is the impulse divided by it.
    const float mass = thrown.rb2D->mass();
    thrown.AddOn();
    Frames(1);
    EXPECT_NEAR(thrown.rb2D->velocity().x, 3.0f / mass, 1e-3f);
    EXPECT_NEAR(thrown.rb2D->velocity().y, 5.0f / mass, 1e-3f);
    EXPECT_LT(thrown.rb2D->angularVelocity(), 0.0f);
}

}  // namespace
