// The player bike controller: the mode table, the drive routine's motor states, the rotation torque,
// the angular-velocity reset, the engine sound and the animator feed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BikeTestScene.h"
#include "animation/Animator.h"
#include "animation/SkeletonAnimation.h"
#include "bike/Bike_Body_script.h"
#include "bike/Bike_Controller.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "bike/ParallaxBG.h"
#include "core/Services.h"
#include "core/Time.h"
#include "physics/CircleCollider2D.h"
#include "physics/Joint2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "services/Device.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "support/CasePrinter.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::PrintTo;  // table cases print as their names

using engine::Mathf::Deg2Rad;
using engine::Mathf::Rad2Deg;

// Long enough for the drive routine (every 0.2 s) to have run once more.
constexpr double kDrivePeriod = 0.25;

// Shared set-up for the controller tests. There is no ground in the scene, so a test that needs a
// grounded bike sets isGrounded or isgrounded_fr by hand, and a test that needs another mode sets
// it before it spawns its bike.
class BikeControllerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Mode 1 gives torque 800, speed 3500 and no brake hold, as the Campaign row of the mode
        // table shows. Tests that expect 3500 or 800 without setting a mode rely on this default.
        PrefKeys::Mode.Set(1);
        bike_test::MakeHudAndNoticeBoard();
    }

    /// The player bike in mid-air (no ground anywhere), after its first frame.
    Bike_Controller& AirborneBike() {
        // At height 500 the bike just falls for the length of a test, so no contact can change the
        // grounded flags a test has set.
        Bike_Controller& bike = bike_test::SpawnBike({0.0f, 500.0f, 0.0f});
        Frames(1);
        return bike;
    }

    // Dereferences the static instance without a check, so it is usable after SetUp has made the
    // HUD and not before.
    static GamePlay& Hud() { return *GamePlay::ins.ptr(); }
};

// --- Mode table -----------------------------------------------------------------------------------

struct ModeCase {
    // The name becomes the test's suffix in the generated suite, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    int mode;
    // Written to GameplayManager::LivesLeft. It decides the brake hold: in modes 2, 4, 5 and 7,
    // two lives start the bike held and one life starts it free.
    int livesLeft;
    float torque;
    float movement;
    // Expected isforcefullyBrake, the flag that keeps the bike braking even while accelerate is
    // pressed.
    bool heldBraked;
    // One expectation for both FrontCollider and BackCollider, which are switched together.
    bool attackColliders;
    bool pointer;
};

class BikeModeTableTest : public BikeControllerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(BikeModeTableTest, CreationAppliesTheModesMotorValuesAndBrakeHold) {
    const ModeCase c = GetParam();
    // Mode and lives must both be in place before the bike is spawned. Set after AirborneBike they
    // would come too late, as no further frame runs before the values are checked.
    PrefKeys::Mode.Set(c.mode);
    GameplayManager::LivesLeft = c.livesLeft;
    Bike_Controller& bike = AirborneBike();
    // Exact comparison is fine here: the table holds whole numbers that a float represents
    // exactly.
    EXPECT_EQ(bike._maxMotorTorque, c.torque);
    EXPECT_EQ(bike.movement, c.movement);
    EXPECT_EQ(bike.isforcefullyBrake, c.heldBraked);
    EXPECT_EQ(bike.FrontCollider->activeSelf(), c.attackColliders);
    EXPECT_EQ(bike.BackCollider->activeSelf(), c.attackColliders);
    EXPECT_EQ(bike.pointerObject->activeSelf(), c.pointer);
}

// The first three rows use two lives and still expect no hold, so lives alone do not cause it.
// Mode 5 lowers the torque to 600 and turns on the attack colliders. Mode 7 uses 700 with a lower
// speed of 3200 and shows the pointer.
INSTANTIATE_TEST_SUITE_P(
    Modes, BikeModeTableTest,
    ::testing::Values(ModeCase{"Campaign", 1, 2, 800, 3500, false, false, false},
                      ModeCase{"Fun", 3, 2, 800, 3500, false, false, false},
                      ModeCase{"Challenge", 6, 2, 800, 3500, false, false, false},
                      ModeCase{"PvpTwoLives", 2, 2, 800, 3500, true, false, false},
                      ModeCase{"PvpLastLife", 2, 1, 800, 3500, false, false, false},
                      ModeCase{"SkyHighTwoLives", 4, 2, 800, 3500, true, false, false},
                      ModeCase{"SkyHighLastLife", 4, 1, 800, 3500, false, false, false},
                      ModeCase{"MissileAttackTwoLives", 5, 2, 600, 3500, true, true, false},
                      ModeCase{"MissileAttackLastLife", 5, 1, 600, 3500, false, true, false},
                      ModeCase{"LineUpTwoLives", 7, 2, 700, 3200, true, false, true},
                      ModeCase{"LineUpLastLife", 7, 1, 700, 3200, false, false, true}),
    [](const ::testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.name); });

// Mode 7 with two lives starts with isforcefullyBrake set. One second covers about five drive
// passes at 0.2 s each, so the hold is shown to outlast repeated passes with accelerate pressed,
// not just the first one.
TEST_F(BikeControllerTest, AHeldLineUpRaceStaysBrakedUntilTheCountDownFreesIt) {
    PrefKeys::Mode.Set(7);
    GameplayManager::LivesLeft = 2;
    Bike_Controller& bike = AirborneBike();
    // Needed for the second half: in the air an accelerating pass leaves the rear motor alone, so
    // useMotor would stay false after the release.
    bike.isGrounded = true;
    Hud().speedF(true);
    Seconds(1.0);
    EXPECT_TRUE(bike.isbrake);
    EXPECT_TRUE(bike.frontTyre->useMotor());
    EXPECT_FALSE(bike.rearTyre->useMotor());

    bike.isforcefullyBrake = false;  // the race start's count-down ends
    // One pass is enough to swap the motors, front off and rear on. The speed it writes is mode
    // 7's 3200, not the 3500 of the other modes.
    Seconds(kDrivePeriod);
    EXPECT_TRUE(bike.isaccelrate);
    EXPECT_FALSE(bike.frontTyre->useMotor());
    EXPECT_TRUE(bike.rearTyre->useMotor());
    EXPECT_EQ(bike.rearTyre->motor().motorSpeed, 3200.0f);
}

TEST_F(BikeControllerTest, TheLineUpRacesPointerShowsThePlayersFace) {
    // The DataManager and its face name must exist before the bike is spawned, because the pointer
    // image is checked straight after the bike's first frame.
    engine::GameObject::Create("DataManager").AddComponent<DataManager>();
    DataManager::Instance->playerFaceImage = "face_3";
    PrefKeys::Mode.Set(7);
    EXPECT_EQ(AirborneBike().pointerImage.name, "face_3");
}

// --- Drive routine --------------------------------------------------------------------------------

TEST_F(BikeControllerTest, BeforeTheFirstFrameTheBodyBalancesOnTheFrontAxle) {
    Bike_Controller& bike = AirborneBike();
    // The centre of mass is in the body's own space, so it is compared with the wheel's local
    // position, not its world position. A change to where the front wheel sits therefore also
    // moves the balance point.
    const engine::Vector3 axle = bike.front_wheel->transform().localPosition();
    EXPECT_EQ(bike.bikeRB2D->centerOfMass(), (engine::Vector2{axle.x, axle.y}));
    EXPECT_EQ(bike.bikeRB2D.get(), bike.bike_body->GetComponent<engine::Rigidbody2D>());
    EXPECT_EQ(bike.frontWheelRB2D.get(), bike.front_wheel->GetComponent<engine::Rigidbody2D>());
    EXPECT_EQ(bike.rearWheelRB2D.get(), bike.rearWheel->GetComponent<engine::Rigidbody2D>());
    EXPECT_EQ(Bike_Controller::instance.ptr(), &bike);
}

TEST_F(BikeControllerTest, AcceleratingOnTheGroundDrivesTheRearMotorWithoutDrag) {
    Bike_Controller& bike = AirborneBike();
    bike.isGrounded = true;
    Hud().speedF(true);
    // A pass is due every 0.2 s, so waiting 0.25 s guarantees at least one after the button went
    // down, whatever the phase of the routine at that moment.
    Seconds(kDrivePeriod);
    EXPECT_TRUE(bike.isaccelrate);
    EXPECT_FALSE(bike.isbrake);
    EXPECT_TRUE(bike.rearTyre->useMotor());
    EXPECT_EQ(bike.rearTyre->motor().motorSpeed, 3500.0f);
    EXPECT_EQ(bike.rearTyre->motor().maxMotorTorque, 800.0f);
    // The controller keeps its own motor value besides the one on the joint. Both must carry the
    // new speed.
    EXPECT_EQ(bike.motor.motorSpeed, 3500.0f);
    EXPECT_FALSE(bike.frontTyre->useMotor());
    // Zero drag belongs to accelerating. The coasting pass sets it to 1, so this would fail if the
    // idle value were left behind.
    EXPECT_EQ(bike.bikeRB2D->drag(), 0.0f);
}

TEST_F(BikeControllerTest, HoldingBrakeAndAccelerateBrakes) {
    Bike_Controller& bike = AirborneBike();
    bike.isGrounded = true;
    // Switched on first so that the last check can see the braking pass clear it. With both
    // buttons held, brake wins and also ends the boost.
    Bike_Body_script::isBoost = true;
    Hud().speedF(true);
    Hud().speedR(true);
    Seconds(kDrivePeriod);
    EXPECT_TRUE(bike.isbrake);
    EXPECT_FALSE(bike.isaccelrate);
    EXPECT_TRUE(bike.frontTyre->useMotor());
    EXPECT_FALSE(bike.rearTyre->useMotor());
    EXPECT_FALSE(Bike_Body_script::isBoost);
}

TEST_F(BikeControllerTest, WithNoButtonHeldTheBikeCoastsWithBothMotorsOff) {
    Bike_Controller& bike = AirborneBike();
    bike.isGrounded = true;
    // Starting from a driving state makes the later checks meaningful: the rear motor has to be
    // switched off and the drag raised, instead of having been that way all along.
    Hud().speedF(true);
    Seconds(kDrivePeriod);
    // Frozen by hand so that the idle pass has a constraint to remove. Without this line the check
    // for None could pass on a wheel that was never frozen.
    bike.frontWheelRB2D->SetConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
    // A speed different from the 3500 already on the joint. Reading 4000 back afterwards shows
    // that coasting rewrites the joint's motor although it leaves it switched off.
    bike.movement = 4000.0f;
    Hud().speedF(false);
    Seconds(kDrivePeriod);
    EXPECT_FALSE(bike.isaccelrate);
    EXPECT_FALSE(bike.isbrake);
    EXPECT_FALSE(bike.rearTyre->useMotor());
    EXPECT_FALSE(bike.frontTyre->useMotor());
    EXPECT_EQ(bike.bikeRB2D->drag(), 1.0f);
    EXPECT_EQ(bike.rearTyre->motor().motorSpeed, 4000.0f) << "the idle pass stores the motor";
    EXPECT_EQ(bike.frontWheelRB2D->constraints(), engine::RigidbodyConstraints2D::None);
}

// The idle pass stores 3500 on the joint, then movement becomes 4500 with no wheel down. Later
// accelerating passes lower the drag from 1 to 0 but write no motor, so the joint still reads 3500
// and stays off.
TEST_F(BikeControllerTest, InTheAirAccelerateClearsTheDragButLeavesTheRearMotorAlone) {
    Bike_Controller& bike = AirborneBike();
    Seconds(kDrivePeriod);  // idle: motors off, drag 1
    // Stops the test if a wheel counts as grounded, since the rest would then describe the driving
    // case.
    ASSERT_FALSE(bike.isGrounded || bike.isgrounded_fr);
    bike.movement = 4500.0f;
    Hud().speedF(true);
    Seconds(1.0);
    EXPECT_TRUE(bike.isaccelrate);
    EXPECT_EQ(bike.bikeRB2D->drag(), 0.0f);
    EXPECT_FALSE(bike.rearTyre->useMotor());
    EXPECT_EQ(bike.rearTyre->motor().motorSpeed, 3500.0f) << "the idle pass's motor, not the new speed";
}

TEST_F(BikeControllerTest, AutoAccelerateDrivesWithoutInput) {
    Bike_Controller& bike = AirborneBike();
    // The front wheel's flag alone is set here, while the other driving tests set isGrounded.
    // Either one is enough to let the rear motor run.
    bike.isgrounded_fr = true;
    bike.isAutoAccelrate = true;
    // Differs from the mode's 3500, so the check proves that the pass reads the current movement
    // and not the value from creation.
    bike.movement = 4500.0f;
    Seconds(kDrivePeriod);
    EXPECT_TRUE(bike.rearTyre->useMotor());
    EXPECT_EQ(bike.rearTyre->motor().motorSpeed, 4500.0f);
}

// Setting Comp ends the routine, so the swapped buttons are not acted on. The motors are not reset
// on the way out: the rear one stays on as the last pass left it, and the brake flag stays false.
TEST_F(BikeControllerTest, AfterTheFinishTheDriveRoutineEndsAndTheMotorsKeepTheirState) {
    Bike_Controller& bike = AirborneBike();
    bike.isGrounded = true;
    Hud().speedF(true);
    Seconds(kDrivePeriod);
    ASSERT_TRUE(bike.rearTyre->useMotor());
    LevelManager::instance->Comp = true;
    Hud().speedF(false);
    Hud().speedR(true);
    // Several periods long, so the routine has had time to notice Comp and finish, and a pass that
    // still ran would have switched to braking.
    Seconds(1.0);
    EXPECT_FALSE(bike.IsRunning("BikeAcceleration"));
    EXPECT_TRUE(bike.rearTyre->useMotor());
    EXPECT_FALSE(bike.frontTyre->useMotor());
    EXPECT_FALSE(bike.isbrake);
}

TEST_F(BikeControllerTest, RestartBikeAccelerationRunsTheRoutineAgainAfterReactivation) {
    Bike_Controller& bike = AirborneBike();
    // Deactivating the object stops its coroutines and reactivating does not bring them back. Code
    // that hides and shows the bike must therefore call RestartBikeAcceleration, or the buttons
    // stop driving it.
    bike.gameObject().SetActive(false);
    bike.gameObject().SetActive(true);
    EXPECT_FALSE(bike.IsRunning("BikeAcceleration"));
    bike.RestartBikeAcceleration();
    EXPECT_TRUE(bike.IsRunning("BikeAcceleration"));
    bike.isGrounded = true;
    Hud().speedF(true);
    Seconds(kDrivePeriod);
    EXPECT_TRUE(bike.rearTyre->useMotor());
}

TEST_F(BikeControllerTest, PressingADrivingButtonPassesTheSpeedToTheBackgroundLayers) {
    // Created before the bike, so the layers are there to receive the speed from its first pass
    // on.
    auto& background = engine::GameObject::Create("Background").AddComponent<ParallaxBG>();
    Hud().speedR(true);  // braking from the first pass: no coasting drag
    Bike_Controller& bike = AirborneBike();
    auto& body = *bike.GetComponent<engine::Rigidbody2D>();
    // The wheels have bodies of their own. If the main body alone were set moving, the joints
    // would drag it back towards the resting wheels and the speed would not stay steady.
    for (auto* part : bike.gameObject().GetComponentsInChildren<engine::Rigidbody2D>())
        part->SetVelocity({12.0f, 0.0f});  // the whole bike flying forward at a steady 12 units/s
    Seconds(kDrivePeriod);
    // Compares with the speed the body has now, so the divisors are tested on their own: at 12
    // units/s the layers get 12 / 500 = 0.024 and 12 / 250 = 0.048.
    EXPECT_NEAR(background.L1Velocity, body.velocity().x / 500.0f, 1e-4f);
    EXPECT_NEAR(background.L2Velocity, body.velocity().x / 250.0f, 1e-4f);
    // Guards against a passing comparison of two zeros. The tolerance of 0.001 still allows the
    // body to have drifted by half a unit per second.
    EXPECT_NEAR(background.L1Velocity, 12.0f / 500.0f, 1e-3f);
}

// --- Rotation ------------------------------------------------------------------------------------

/// A controller on a lone body with no wheels or joints, so that the torque of one step shows up
/// exactly as the body's angular velocity after it: ω = τ·dt / I.
class BikeRotationTest : public BikeControllerTest {
protected:
    Bike_Controller& LoneBody() {
        auto& object = engine::GameObject::Create("Body");
        auto& body = object.AddComponent<engine::Rigidbody2D>();
        // Gravity and angular drag are removed so that the controller's torque is the one thing
        // that can change the spin.
        body.SetGravityScale(0.0f);
        body.SetAngularDrag(0.0f);
        // The collider gives the body its rotational inertia, which TorqueOfLastStep multiplies
        // by.
        object.AddComponent<engine::CircleCollider2D>().SetRadius(1.0f);
        auto& bike = object.AddComponent<Bike_Controller>();
        // Assigned by hand because this object has none of the bike's parts. It must be set before
        // the first frame runs.
        bike.rb = &body;
        runtime().Frame(0.02);  // Start, and the body is built
        return bike;
    }
    /// Torque (N·m) the controller added in the last step, from the body's spin after it.
    static float TorqueOfLastStep(const Bike_Controller& bike) {
        const float dt = engine::Time::fixedDeltaTime();
        return bike.rb->angularVelocity() * Deg2Rad * bike.rb->inertia() / dt;
    }
};

struct RotationCase {
    const char* name;
    bool back;
    bool front;
    bool rearGrounded;
    bool frontGrounded;
    bool tilt;
    // Sideways device acceleration. Its size scales the torque when tilt control is on: -0.8 gives
    // a factor of 0.8 and 0.02 gives 0.02. With tilt off it is ignored.
    float tiltX;
    // At a fixed step of 0.02 s, 7 * 20000 means 140000 * 0.02 = 2800 N·m. Rotating back is
    // positive, rotating forward negative.
    float torquePerStep;  // expected torque ÷ fixed step (N·m per s)
};

class BikeRotationTableTest : public BikeRotationTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(BikeRotationTableTest, RotateButtonsAddTheirTorqueForOneStep) {
    const RotationCase c = GetParam();
    Bike_Controller& bike = LoneBody();
    bike.isGrounded = c.rearGrounded;
    bike.isgrounded_fr = c.frontGrounded;
    bike.isControlTilt = c.tilt;
    // Set in each case, also with tilt off, so that the TiltIgnoredWhenOff row can show the full
    // torque despite a nearly flat device.
    engine::Services::Get<engine::Device>().acceleration = {c.tiltX, 0.0f, -1.0f};
    Hud().Left_bikebtn(c.back);
    Hud().right_bikebtn(c.front);
    runtime().Frame(0.02);
    const float expected = c.torquePerStep * engine::Time::fixedDeltaTime();
    // One percent of the expected value plus a small constant. For the flattest tilt row at a 0.02
    // s step, 56 N·m is expected with about 0.56 of slack, so a torque of zero would still fail.
    EXPECT_NEAR(TorqueOfLastStep(bike), expected, 0.01f * std::fabs(expected) + 1e-3f);
    EXPECT_TRUE(bike.leftORright);
}

// Rotating back is stronger with either wheel down (20000) than in the air (12000); rotating
// forward goes from 12000 to 10000. With both buttons held, forward wins outright and the two
// torques do not cancel.
INSTANTIATE_TEST_SUITE_P(
    Buttons, BikeRotationTableTest,
    ::testing::Values(RotationCase{"BackGrounded", true, false, true, false, false, 0.0f, 7 * 20000.0f},
                      RotationCase{"BackFrontWheelDown", true, false, false, true, false, 0.0f, 7 * 20000.0f},
                      RotationCase{"BackInTheAir", true, false, false, false, false, 0.0f, 7 * 12000.0f},
                      RotationCase{"FrontGrounded", false, true, true, true, false, 0.0f, -7 * 12000.0f},
                      RotationCase{"FrontInTheAir", false, true, false, false, false, 0.0f, -7 * 10000.0f},
                      RotationCase{"BothRotateForward", true, true, false, false, false, 0.0f, -7 * 10000.0f},
                      RotationCase{"TiltScales", true, false, true, false, true, -0.8f, 0.8f * 7 * 20000.0f},
                      RotationCase{"TiltFlatGivesAlmostNothing", true, false, true, false, true, 0.02f,
                                   0.02f * 7 * 20000.0f},
                      RotationCase{"TiltIgnoredWhenOff", false, true, false, false, false, 0.02f,
                                   -7 * 10000.0f}),
    [](const ::testing::TestParamInfo<RotationCase>& param) { return std::string(param.param.name); });

TEST_F(BikeRotationTest, ReleasingTheRotateButtonsClearsTheLatchedDirection) {
    Bike_Controller& bike = LoneBody();
    Hud().Left_bikebtn(true);
    runtime().Frame(0.02);
    ASSERT_TRUE(bike.left);
    Hud().Left_bikebtn(false);
    runtime().Frame(0.02);
    EXPECT_FALSE(bike.left || bike.right || bike.leftORright);
    // No torque is added once the button is up, and the spin from the earlier step has been
    // cleared, so the body stands still at once and does not coast.
    EXPECT_NEAR(bike.rb->angularVelocity(), 0.0f, 1e-4f);
}

TEST_F(BikeRotationTest, TheBodysSpinIsClearedEveryStepWhateverTheState) {
    Bike_Controller& bike = LoneBody();
    for (const bool accelerating : {false, true}) {
        Hud().speedF(accelerating);
        for (int step = 0; step < 10; ++step) {
            const float before = bike.rb->rotation();
            // At 300° per second one 0.02 s step would turn the body by 6°. The angle may change
            // by just 0.001°, so the spin has to be cleared before the step moves the body, not
            // after it.
            bike.rb->SetAngularVelocity(300.0f);
            runtime().Frame(0.02);
            EXPECT_NEAR(bike.rb->rotation(), before, 1e-3f);
            EXPECT_NEAR(bike.rb->angularVelocity(), 0.0f, 1e-4f);
        }
    }
}

// --- Engine sound and animator -------------------------------------------------------------------

class BikeSoundTest : public BikeControllerTest {
protected:
    void SetUp() override {
        BikeControllerTest::SetUp();
        // The names are lookup keys and must match the strings given to Source exactly, including
        // the spelling of BikeIdel.
        std::vector<Sound> table(2);
        table[0].name = "BikeEngine";
        table[1].name = "BikeIdel";
        for (Sound& sound : table) {
            sound.clip =
                std::make_shared<const engine::AudioClip>(sound.name, std::vector<float>(4410, 0.0f));
            sound.loop = true;
        }
        // The table is moved into the manager, so from here on the sounds are reached through the
        // manager and not through the local vector.
        engine::GameObject::Create("Audio").AddComponent<GamePlayAudioManager>(std::move(table));
        race_ = &engine::GameObject::Create("Race").AddComponent<GameplayManager>();
    }
    engine::AudioSource& Source(const char* name) {
        // Neither the lookup nor the source is checked for null, so the name must be one of the
        // two in the table.
        return *FindSound(GamePlayAudioManager::instance->sounds, name)->events.get();
    }
    GameplayManager* race_ = nullptr;
};

TEST_F(BikeSoundTest, EnginePitchRisesWhileDrivingAndFallsWhenIdleWithinItsRange) {
    Bike_Controller& bike = AirborneBike();
    race_->raceHasStarted = true;
    bike.isGrounded = true;
    Hud().speedF(true);
    // The extremes are gathered over both the driving and the idle phase. Checking them at the end
    // proves that pitch reached 0.5 and 1.1 and did not leave that range on any frame.
    float lowest = bike.pitch, highest = bike.pitch;
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        lowest = std::min(lowest, bike.pitch);
        highest = std::max(highest, bike.pitch);
    }
    EXPECT_FLOAT_EQ(highest, 1.1f);
    EXPECT_FLOAT_EQ(Source("BikeEngine").pitch(), 1.1f);
    EXPECT_TRUE(Source("BikeEngine").isPlaying());
    // The two loops replace each other: the idle source is silent while driving and plays again
    // once the throttle is released.
    EXPECT_FALSE(Source("BikeIdel").isPlaying());

    Hud().speedF(false);
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        lowest = std::min(lowest, bike.pitch);
        highest = std::max(highest, bike.pitch);
    }
    EXPECT_FLOAT_EQ(lowest, 0.5f);
    EXPECT_FLOAT_EQ(highest, 1.1f);
    EXPECT_FLOAT_EQ(Source("BikeEngine").volume(), 0.1f);
    EXPECT_TRUE(Source("BikeIdel").isPlaying());
}

// raceHasStarted is left untouched here. Even with the throttle held on the ground for two seconds
// the pitch keeps its starting 0.6, and the engine source is not started.
TEST_F(BikeSoundTest, BeforeTheRaceStartsTheEngineSoundIsLeftAlone) {
    Bike_Controller& bike = AirborneBike();
    bike.isGrounded = true;
    Hud().speedF(true);
    Seconds(2.0);
    EXPECT_FLOAT_EQ(bike.pitch, 0.6f);
    EXPECT_FALSE(Source("BikeEngine").isPlaying());
}

TEST_F(BikeControllerTest, TheAnimatorFollowsTheButtonsAndTheBody) {
    Bike_Controller& bike = AirborneBike();
    Hud().speedF(true);
    Hud().Left_bikebtn(true);
    // The bike is in free fall meanwhile, so its vertical velocity is negative. The positive
    // VelocityY below shows that the animator is fed the magnitude.
    Seconds(0.1);
    const engine::Animator& animator = *bike.animator;
    EXPECT_TRUE(animator.GetBool("Accelerate"));
    EXPECT_TRUE(animator.GetBool("BackFlip"));
    EXPECT_FALSE(animator.GetBool("FrontFlip"));
    EXPECT_FALSE(animator.GetBool("Brake"));
    EXPECT_FALSE(animator.GetBool("Grounded"));
    EXPECT_GT(animator.GetFloat("VelocityY"), 0.0f) << "the size of the fall speed";
    EXPECT_EQ(animator.currentStateName(), "LeanBack");
}

TEST_F(BikeControllerTest, TheBoostFlameLoopsSlowlyOnTrackZero) {
    Bike_Controller& bike = AirborneBike();
    bike.SetAnimationForBoost();
    const auto entry = bike.BoostAnimSkeleton->state().GetCurrent(0);
    // Stops the test when the track is empty, because the next lines dereference the entry.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animationName(), bike.BoostEffect);
    EXPECT_TRUE(entry->loop);
    EXPECT_FLOAT_EQ(entry->timeScale, 0.1f);
}

}  // namespace
