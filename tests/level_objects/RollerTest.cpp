// The roller: its first landing booms and shakes the camera, later landings do not; planks it rolls
// into are knocked away; the breaker trigger plays the wood sound.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "animation/Animator.h"
#include "bike/CameraFollow2D.h"
#include "bike/Camera_Shake.h"
#include "core/Camera.h"
#include "core/Runtime.h"
#include "level_objects/Roller.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GamePlayAudioManager.h"
#include "scenes/CameraRig.h"
#include "support/PhysicsFixture.h"
#include "support/game/RaceSounds.h"

namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector2;

// Has its own small set of helpers because it needs no race manager or pools, only physics, sounds
// and the camera rig.
class RollerTest : public testing_support::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        const std::string sounds[] = {"Wood1", "ExplosionSoundGround"};
        audio = &testing_support::RaceSoundPlayer(sounds);
        runtime().Instantiate(content::CameraRigTemplate());
        // The rig has to run a frame before its instance and main camera are used on the next
        // line.
        Frames(1);
        shake = CameraFollow2D::instance->Maincam->GetComponent<Camera_Shake>();
    }

    static Roller& MakeRoller(Vector2 at) {
        GameObject& object = GameObject::Create("Roller");
        object.transform().SetPosition(at);
        object.AddComponent<Rigidbody2D>();
        object.AddComponent<engine::CircleCollider2D>().SetRadius(0.5f);
        return object.AddComponent<Roller>();
    }

    // Has no rigid body, so on its own it stays put as ground or as a trigger zone. The plank test
    // adds a body to it.
    static GameObject& Box(const char* name, const char* tag, Vector2 at, Vector2 size,
                           bool trigger = false) {
        GameObject& object = GameObject::Create(name);
        object.tag = tag;
        object.transform().SetPosition(at);
        auto& box = object.AddComponent<engine::BoxCollider2D>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return object;
    }

    GamePlayAudioManager* audio = nullptr;
    Camera_Shake* shake = nullptr;
};

TEST_F(RollerTest, OnlyTheFirstLandingBoomsAndShakesTheCamera) {
    ASSERT_NE(shake, nullptr);
    // The shake must start switched off, or finding it on after the landing would prove nothing.
    ASSERT_FALSE(shake->enabled());
    // Centred at y = -1 and 1 high, so its top is at -0.5. The roller, of radius 0.5, starts at y
    // = 1 and comes to rest at y = 0 after falling 1 unit.
    Box("Ground", "Ground", {0.0f, -1.0f}, {20.0f, 1.0f});
    Roller& roller = MakeRoller({0.0f, 1.0f});
    Frames(40);
    EXPECT_TRUE(audio->Playing("ExplosionSoundGround"));
    EXPECT_TRUE(shake->enabled());
    EXPECT_FALSE(roller.once);

    // The level switches the shake off again; the roller is lifted and lands a second time.
    roller.ShakeScript_off();
    EXPECT_FALSE(shake->enabled());
    // Silenced so that the check after the second landing can only hear a sound started by that
    // landing.
    audio->Stop("ExplosionSoundGround");
    // Leftover speed would carry over to the new position, so the second fall starts from rest,
    // and from higher than the first.
    roller.GetComponent<Rigidbody2D>()->SetVelocity({0.0f, 0.0f});
    roller.transform().SetPosition({0.0f, 2.0f});
    Frames(40);
    EXPECT_FALSE(audio->Playing("ExplosionSoundGround"));
    EXPECT_FALSE(shake->enabled());
}

TEST_F(RollerTest, APlankItRollsIntoIsKnockedAwayWithItsAnimation) {
    GameObject& plank = Box("Plank", "woods", {2.0f, 0.0f}, {0.3f, 2.0f});
    auto& plankBody = plank.AddComponent<Rigidbody2D>();
    // Kinematic, so the plank holds still until it is hit. The roller has to make the body dynamic
    // before an impulse can move it.
    plankBody.SetIsKinematic(true);
    plankBody.SetGravityScale(0.0f);
    auto& animator = plank.AddComponent<engine::Animator>();
    // Off until the hit, so that finding it on afterwards shows the roller started the animation.
    animator.SetEnabled(false);
    Roller& roller = MakeRoller({0.0f, 0.0f});
    auto& rollerBody = *roller.GetComponent<Rigidbody2D>();
    // Without gravity the roller travels level. Its edge starts at x = 0.5 and the plank's face is
    // at 2 - 0.15 = 1.85, so it covers 1.35 units before they touch.
    rollerBody.SetGravityScale(0.0f);
    rollerBody.SetVelocity({6.0f, 0.0f});

    Frames(30);
    EXPECT_FALSE(plank.GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_TRUE(animator.enabled());
    EXPECT_FALSE(plankBody.isKinematic());
    // An impulse of 5 on 1 kg gives about 5 units a second, and the bound of 2 leaves room for
    // other effects of the collision.
    EXPECT_GT(plankBody.velocity().x, 2.0f);  // 5 N·s on a 1 kg plank
}

TEST_F(RollerTest, TheBreakerTriggerPlaysTheWoodSound) {
    // The untagged zone comes first as the counter-example: the same overlap must stay silent
    // without the breaker's tag.
    for (const char* tag : {"Untagged", "woodbreaker"}) {
        SCOPED_TRACE(tag);
        audio->Stop("Wood1");
        GameObject& zone = Box("Breaker", tag, {0.0f, 0.0f}, {3.0f, 3.0f}, true);
        Roller& roller = MakeRoller({0.0f, 0.0f});
        // Keeps the roller inside the zone, where it is created, so the overlap itself sets off
        // the trigger.
        roller.GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
        Frames(5);
        // The string view compares the characters. Comparing the two C strings directly would
        // compare their addresses.
        EXPECT_EQ(audio->Playing("Wood1"), std::string_view(tag) == "woodbreaker");
        // Both go at once, so the next roller meets only its own zone.
        runtime().DestroyImmediate(zone);
        runtime().DestroyImmediate(roller.gameObject());
    }
}

}  // namespace
