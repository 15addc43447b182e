// The gameplay camera: the follow's step-tied smoothing, the zoom of each mode, manual zones, the
// shake presets and the opponent shake.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bike/CameraFollow2D.h"
#include "bike/CameraZoomAndOffset.h"
#include "bike/Camera_Shake.h"
#include "bike/GamePlay.h"
#include "core/Camera.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "opponents/Bike_Controller_enemy.h"
#include "physics/BoxCollider2D.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GameplayManager.h"
#include "support/CasePrinter.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::PrintTo;  // table cases print as their names

using engine::GameObject;
using engine::Vector3;

// Builds the rig but leaves follow_->target unset, so each test that wants movement assigns it.
// The plain pointers below do not own the objects.
class CameraFollowTest : public testing_support::EngineFixture {
protected:
    /// A rig that moves `Rig` and zooms the camera on `Lens`, following `Target`.
    void MakeRig() {
        // Built as a template is: the references are in place when the rig wakes.
        runtime().Construct([this] {
            // The follow component sits on the root, moves the child Rig and zooms the camera on
            // Lens below it. Lens therefore inherits the follow movement, while its local position
            // stays free for the shake.
            GameObject& root = GameObject::Create("CameraRig");
            rig_ = &GameObject::Create("Rig", &root.transform());
            lens_ = &GameObject::Create("Lens", &rig_->transform());
            camera_ = &lens_->AddComponent<engine::Camera>();
            target_ = &GameObject::Create("Target");
            follow_ = &root.AddComponent<CameraFollow2D>();
            follow_->cam = rig_;
            follow_->camera_orthographic = lens_;
        });
    }
    /// Exactly one physics step of `step` seconds (and one frame).
    void OneStep(float step) {
        // The frame is as long as the fixed step, so exactly one physics step fits in it. Set one
        // without the other and a frame could run none or several.
        engine::Time::SetFixedDeltaTime(step);
        runtime().Frame(step);
    }

    GameObject* rig_ = nullptr;
    GameObject* lens_ = nullptr;
    GameObject* target_ = nullptr;
    engine::Camera* camera_ = nullptr;
    CameraFollow2D* follow_ = nullptr;
};

TEST_F(CameraFollowTest, CreationSetsTheDefaultsAndFindsTheCamera) {
    // A value other than the default, so the check for None proves that creating the rig resets
    // the static mode.
    CameraFollow2D::CamType = CameraMode::Finish;
    MakeRig();
    EXPECT_EQ(CameraFollow2D::CamType.get(), CameraMode::None);
    EXPECT_EQ(CameraFollow2D::instance.ptr(), follow_);
    EXPECT_EQ(follow_->OrthoCam.get(), camera_);
    EXPECT_EQ(follow_->xOffset, 10.0f);
    EXPECT_EQ(follow_->yOffset, 4.0f);
    EXPECT_EQ(follow_->cameraLerpMul, 20.0f);
}

struct StepCase {
    const char* name;
    float fixedStep;
    // This is cameraLerpMul times the fixed step: 20 * 0.02 = 0.4 and 20 * 0.002 = 0.04.
    float share;  // of the gap closed in one step
};

class CameraFollowStepTest : public CameraFollowTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CameraFollowStepTest, EachStepClosesAShareOfTheGapTiedToTheFixedStep) {
    const StepCase c = GetParam();
    MakeRig();
    follow_->target = target_;
    // Start and goal on one ray from the origin, so the spherical interpolation is a straight one.
    rig_->transform().SetPosition({10.0f, 4.0f, 0.0f});
    target_->transform().SetPosition({90.0f, 36.0f, 0.0f});  // + offset (10, 4) = (100, 40)
    // Tilted beforehand so that the last check can see the follow straighten the rig.
    rig_->transform().SetEulerZ(30.0f);
    OneStep(c.fixedStep);
    const Vector3 at = rig_->transform().position();
    // With a share of 0.4 the rig goes from (10, 4) to (46, 18.4); with 0.04 it reaches (13.6,
    // 5.44). The fraction per step shrinks with the step, which keeps the speed per second roughly
    // the same.
    EXPECT_NEAR(at.x, 10.0f + 90.0f * c.share, 1e-3f);
    EXPECT_NEAR(at.y, 4.0f + 36.0f * c.share, 1e-3f);
    EXPECT_EQ(at.z, 0.0f);
    EXPECT_EQ(rig_->transform().eulerZ(), 0.0f) << "the camera never tilts";
}

INSTANTIATE_TEST_SUITE_P(Steps, CameraFollowStepTest,
                         ::testing::Values(StepCase{"FiftyHertz", 0.02f, 0.4f},
                                           StepCase{"FiveHundredHertz", 0.002f, 0.04f}),
                         [](const ::testing::TestParamInfo<StepCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(CameraFollowTest, TheOffsetItselfEasesTowardsTheWantedOneByTheFixedStep) {
    MakeRig();
    follow_->target = target_;
    // xOffset and yOffset are the wanted values, while _offSet is the one in use and trails
    // behind. After one step of 0.02 it has gone from (10, 4) to (9.9, 3.86).
    follow_->xOffset = 5.0f;
    follow_->yOffset = -3.0f;
    OneStep(0.02f);
    EXPECT_NEAR(follow_->_offSet.x, 10.0f + (5.0f - 10.0f) * 0.02f, 1e-5f);
    EXPECT_NEAR(follow_->_offSet.y, 4.0f + (-3.0f - 4.0f) * 0.02f, 1e-5f);
}

TEST_F(CameraFollowTest, WithoutATargetNothingMoves) {
    MakeRig();
    // The depth of -10 matters too: a following step puts z at 0, so an unchanged z shows that the
    // position was not written at all.
    rig_->transform().SetPosition({3.0f, 2.0f, -10.0f});
    camera_->orthographicSize = 7.0f;
    OneStep(0.02f);
    EXPECT_EQ(rig_->transform().position(), (Vector3{3.0f, 2.0f, -10.0f}));
    EXPECT_EQ(camera_->orthographicSize, 7.0f);
}

struct ZoomCase {
    const char* name;
    CameraMode mode;
    bool racePressed;
    float size;
    // Multiplied by the fixed step this is the share of the remaining gap closed. At 0.02 s, a
    // factor of 2 closes 4% and 0.25 closes 0.5%.
    float factorPerStep;  // × fixed step
};

class CameraZoomTest : public CameraFollowTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(CameraZoomTest, EachModeZoomsToItsSizeAtItsSpeed) {
    const ZoomCase c = GetParam();
    // The HUD is created before the rig and carries the pressed flag, which changes the size for
    // RaceStart and RacePressed.
    GameObject::Create("HUD").AddComponent<GamePlay>().isRacePressed = c.racePressed;
    MakeRig();
    follow_->target = target_;
    // 17 differs from the sizes of the other modes in the table, so using it outside Manual, or
    // ignoring it there, would show up.
    follow_->zoomAmount = 17;
    camera_->orthographicSize = 50.0f;
    OneStep(0.02f);  // Start runs first: the mode is set after it
    CameraFollow2D::CamType = c.mode;
    // Read after the first step, because that step has already zoomed a little from 50. The
    // expected value must start from where the second step really begins.
    const float before = camera_->orthographicSize;
    OneStep(0.02f);
    // As a rough example, from 50 the Finish mode moves 4% of the 35 units to 15, or 1.4, while
    // None moves 0.5% of the 25 units to 25, or 0.125.
    const float expected = before + (c.size - before) * c.factorPerStep * 0.02f;
    EXPECT_NEAR(camera_->orthographicSize, expected, 1e-4f);
    // The static size rule is checked with the same inputs, so a failure above but not here points
    // to the easing and not to the choice of size.
    EXPECT_EQ(CameraFollow2D::TargetSize(c.mode, c.racePressed, 17), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CameraZoomTest,
    ::testing::Values(ZoomCase{"ZoomIn", CameraMode::ZoomIn, false, 13.0f, 1.0f},
                      ZoomCase{"ZoomOut", CameraMode::ZoomOut, false, 30.0f, 1.0f},
                      ZoomCase{"ZoomOutOrtho", CameraMode::ZoomOutOrtho, false, 45.0f, 1.0f},
                      ZoomCase{"Mode5Cam", CameraMode::Mode5Cam, false, 23.0f, 1.0f},
                      ZoomCase{"RaceStartNotPressed", CameraMode::RaceStart, false, 12.0f, 1.0f},
                      ZoomCase{"RaceStartPressed", CameraMode::RaceStart, true, 15.0f, 1.0f},
                      ZoomCase{"RacePressedNotPressed", CameraMode::RacePressed, false, 10.0f, 0.25f},
                      ZoomCase{"RacePressedPressed", CameraMode::RacePressed, true, 20.0f, 0.25f},
                      ZoomCase{"None", CameraMode::None, false, 25.0f, 0.25f},
                      ZoomCase{"Finish", CameraMode::Finish, false, 15.0f, 2.0f},
                      ZoomCase{"Manual", CameraMode::Manual, false, 17.0f, 2.0f}),
    [](const ::testing::TestParamInfo<ZoomCase>& param) { return std::string(param.param.name); });

TEST_F(CameraFollowTest, AManualZoneKeepsItsOffsetAndZoomAfterTheBikeLeavesIt) {
    // Without gravity the bike flies straight along y = 0, through the middle of the zone.
    engine::Physics2D::SetGravity({0.0f, 0.0f});
    MakeRig();
    follow_->target = target_;
    GameObject& zone = GameObject::Create("Zone");
    zone.transform().SetPosition({5.0f, 0.0f, 0.0f});
    auto& box = zone.AddComponent<engine::BoxCollider2D>();
    box.SetIsTrigger(true);
    // Centred on x = 5, the zone spans x from 4 to 6. At 10 units/s the bike is through it well
    // within the second wait.
    box.SetSize({2.0f, 10.0f});
    auto& manual = zone.AddComponent<CameraZoomAndOffset>();
    manual.offSet = {3.0f, -2.0f};
    manual.zoomAmount = 17;

    GameObject& bike = GameObject::Create("Bike");
    // The bike is tagged as the player before it reaches the zone.
    bike.tag = "Player";
    auto& body = bike.AddComponent<engine::Rigidbody2D>();  // dynamic: static zones see only those
    body.SetVelocity({10.0f, 0.0f});
    bike.AddComponent<engine::BoxCollider2D>();
    Seconds(0.3);  // x = 3: not there yet
    EXPECT_EQ(CameraFollow2D::CamType.get(), CameraMode::None);
    Seconds(0.5);  // through it
    Seconds(2.0);  // and well past it
    // Makes sure the bike has left the zone, so the following checks are about values that stay
    // and not about ones set while inside.
    ASSERT_GT(body.position().x, 15.0f);
    EXPECT_EQ(CameraFollow2D::CamType.get(), CameraMode::Manual);
    EXPECT_EQ(follow_->xOffset, 3.0f);
    EXPECT_EQ(follow_->yOffset, -2.0f);
    EXPECT_EQ(follow_->zoomAmount, 17);
    // Manual zoom closes a share of the gap in each step and so approaches 17 without landing on
    // it, which is why the tolerance is wide.
    EXPECT_NEAR(camera_->orthographicSize, 17.0f, 2.0f) << "zooming towards the zone's size";
}

TEST_F(CameraFollowTest, AnOpponentsDeathShakesBrieflyThenSwitchesTheShakeOff) {
    MakeRig();
    auto& shake = lens_->AddComponent<Camera_Shake>();
    // Disabled first so that ShakeOnOppoDie has to switch the component on itself.
    shake.SetEnabled(false);
    follow_->ShakeOnOppoDie();
    EXPECT_TRUE(shake.enabled());
    EXPECT_EQ(shake.shakeDuration, 0.2f);
    EXPECT_EQ(shake.shakeAmount, 0.2f);
    EXPECT_EQ(shake.decreaseFactor, 0.5f);
    // The shake runs out after 0.2 / 0.5 = 0.4 s, yet the component is still enabled at 0.45 s. It
    // is switched off separately, somewhere between 0.45 and 0.55 s.
    Seconds(0.45);
    EXPECT_TRUE(shake.enabled());
    Seconds(0.1);
    EXPECT_FALSE(shake.enabled());
}

TEST_F(CameraFollowTest, TheClosestOpponentIsTheNearestAndTheFirstOfEquals) {
    MakeRig();
    auto& race = GameObject::Create("Race").AddComponent<GameplayManager>();
    // The second and third are tied at 3, so the expected winner is index 1: a later bike must be
    // strictly nearer to replace it.
    const float distances[] = {5.0f, 3.0f, 3.0f, 4.0f};
    std::vector<GameObject*> bikes;
    for (float distance : distances) {
        GameObject& bike = GameObject::Create("Opponent");
        // The distance lives on a child, but the search returns the opponent's root object from
        // enemyBike.
        GameObject::Create("Driver", &bike.transform()).AddComponent<Bike_Controller_enemy>().PlayerDistance =
            distance;
        race.enemyBike.push_back(&bike);
        bikes.push_back(&bike);
    }
    // Put at the front, so an entry without a driver is met before a best choice exists. The local
    // bikes vector is not shifted and still gives index 1.
    race.enemyBike.insert(race.enemyBike.begin(), &GameObject::Create("NotABike"));  // no driver: skipped
    EXPECT_EQ(follow_->FindClosestEnemy(), bikes[1]);
    EXPECT_EQ(follow_->closest.get(), bikes[1]);

    // An empty list leaves closest as it was, so a caller can get a bike that is no longer in the
    // race list.
    race.enemyBike.clear();
    EXPECT_EQ(follow_->FindClosestEnemy(), bikes[1]) << "with no opponents the last choice stays";
}

// --- Camera_Shake ---------------------------------------------------------------------------------

class CameraShakeTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        lens_ = &GameObject::Create("Lens");
        // A rest position away from the origin, so that returning to zero would not pass for
        // returning to rest.
        lens_->transform().SetLocalPosition({1.0f, 2.0f, -10.0f});
        shake_ = &lens_->AddComponent<Camera_Shake>();
        shake_->SetEnabled(false);
    }
    GameObject* lens_ = nullptr;
    Camera_Shake* shake_ = nullptr;
};

struct ShakeCase {
    const char* name;
    // A plain function pointer, which the capture-free lambdas in the table convert to. It lets
    // each row call a different preset method.
    void (*preset)(Camera_Shake&);
    float duration;
    float amount;
    float factor;
    // The duration divided by the factor, as the countdown runs at the factor's rate: 0.15 / 0.6 =
    // 0.25 s for Level2 and 0.2 / 0.5 = 0.4 s for Level3.
    float lasts;  // seconds
};

class CameraShakePresetTest : public CameraShakeTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(CameraShakePresetTest, APresetShakesForItsTimeThenPutsTheCameraBack) {
    const ShakeCase c = GetParam();
    // Enabled before the preset, while the lens is still at its rest position, since that is the
    // place the shake returns to.
    shake_->SetEnabled(true);
    c.preset(*shake_);
    EXPECT_EQ(shake_->shakeDuration, c.duration);
    EXPECT_EQ(shake_->shakeAmount, c.amount);
    EXPECT_EQ(shake_->decreaseFactor, c.factor);

    const Vector3 rest{1.0f, 2.0f, -10.0f};
    double shaking = 0.0;
    float farthest = 0.0f;
    // The five-second limit ends the loop if the countdown does not run. The time check below then
    // fails.
    while (shake_->shakeDuration > 0.0f && shaking < 5.0) {
        Frames(1);
        shaking += frameSeconds;
        farthest = std::max(farthest, Vector3::Distance(lens_->transform().localPosition(), rest));
        EXPECT_LE(Vector3::Distance(lens_->transform().localPosition(), rest), c.amount + 1e-4f);
    }
    // The countdown moves once a frame, so the measured time can be off by a frame; the extra half
    // covers rounding.
    EXPECT_NEAR(shaking, c.lasts, 1.5 * frameSeconds);
    EXPECT_GT(farthest, 0.0f);
    // Putting the lens back takes one more frame after the duration has run out, so the position
    // is checked after it.
    Frames(1);
    EXPECT_EQ(lens_->transform().localPosition(), rest);
}

INSTANTIATE_TEST_SUITE_P(
    Presets, CameraShakePresetTest,
    ::testing::Values(
        ShakeCase{"Level1", [](Camera_Shake& s) { s.shake_value_level1(); }, 1.0f, 0.7f, 1.0f, 1.0f},
        ShakeCase{"Level2", [](Camera_Shake& s) { s.Shake_value_level2(); }, 0.15f, 0.2f, 0.6f, 0.25f},
        ShakeCase{"Level3", [](Camera_Shake& s) { s.Shake_value_level3(); }, 0.2f, 0.2f, 0.5f, 0.4f},
        ShakeCase{"Dum", [](Camera_Shake& s) { s.shake_value_level_dum(); }, 0.3f, 0.3f, 1.0f, 0.3f}),
    [](const ::testing::TestParamInfo<ShakeCase>& param) { return std::string(param.param.name); });

TEST_F(CameraShakeTest, APresetWhileDisabledShakesNothingUntilEnabled) {
    shake_->Shake_value_level3();
    Frames(10);
    EXPECT_EQ(lens_->transform().localPosition(), (Vector3{1.0f, 2.0f, -10.0f}));
    // The countdown stands still while disabled, so the full shake is still waiting when the
    // component is enabled.
    EXPECT_EQ(shake_->shakeDuration, 0.2f);

    lens_->transform().SetLocalPosition({4.0f, 5.0f, -10.0f});  // the rest position when enabled
    shake_->SetEnabled(true);
    Frames(1);
    EXPECT_NE(lens_->transform().localPosition(), (Vector3{4.0f, 5.0f, -10.0f}));
    // Level3 lasts 0.4 s, so after a second the shake is over. The lens returns to (4, 5, -10) and
    // not to its place at creation, so the rest position is taken again on enabling.
    Seconds(1.0);
    EXPECT_EQ(lens_->transform().localPosition(), (Vector3{4.0f, 5.0f, -10.0f}));
}

}  // namespace
