// The player bike template on the ground: a positive motor speed drives it forward to a sensible top
// speed, its wheels report ground contact, and crossing the finish ends the race once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BikeTestScene.h"
#include "bike/Bike_Controller.h"
#include "bike/CameraFollow2D.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/GameObject.h"
#include "physics/BoxCollider2D.h"
#include "physics/Collider2D.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GameplayManager.h"
#include "scenes/PlayerBike.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"

namespace {

/// Counts the trigger enters its object hears.
class CountEnters final : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D&) override { ++*count; }
    int* count = nullptr;
};

class BikeDriveTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PrefKeys::Mode.Set(1);
        bike_test::MakeHudAndNoticeBoard();
    }
};

TEST_F(BikeDriveTest, AcceleratingOnTheFlatDrivesForwardToAboutTopSpeed) {
    bike_test::MakeGround([](float) { return 0.0f; }, -50.0f, 600.0f);
    Bike_Controller& bike = bike_test::SpawnBike({0.0f, 2.0f, 0.0f});
    Seconds(0.5);  // land
    const float startX = bike.rb->position().x;
    GamePlay::ins->speedF(true);
    Seconds(6.0);
    const float topSpeed = content::kWheelRadius * 3500.0f * engine::Mathf::Deg2Rad;
    EXPECT_GT(bike.rb->position().x, startX + 100.0f);
    EXPECT_NEAR(bike.rb->velocity().x, topSpeed, 0.1f * topSpeed);
    EXPECT_LT(std::fabs(engine::Mathf::DeltaAngle(0.0f, bike.rb->rotation())), 10.0f);
    std::printf("flat: speed after 6 s %.2f units/s (wheel top speed %.2f)\n", bike.rb->velocity().x,
                topSpeed);
}

TEST_F(BikeDriveTest, TheWheelsReportTouchingTheGroundAndLeavingIt) {
    bike_test::MakeGround([](float x) { return x < 40.0f ? 0.0f : -30.0f; }, -50.0f, 200.0f, 0.5f);
    Bike_Controller& bike = bike_test::SpawnBike({0.0f, 3.0f, 0.0f});
    Seconds(0.2);
    EXPECT_FALSE(bike.isGrounded || bike.isgrounded_fr) << "still falling";
    Seconds(0.8);
    EXPECT_TRUE(bike.isGrounded);
    EXPECT_TRUE(bike.isgrounded_fr);
    GamePlay::ins->speedF(true);
    while (bike.rb->position().x < 45.0f) Frames(1);  // off the cliff edge
    Frames(3);
    EXPECT_FALSE(bike.isGrounded);
    EXPECT_FALSE(bike.isgrounded_fr);
}

TEST_F(BikeDriveTest, CrossingTheFinishEndsTheRaceOnceAndTurnsTheCameraToIt) {
    bike_test::MakeGround([](float) { return 0.0f; }, -50.0f, 300.0f);
    auto& race = engine::GameObject::Create("Race").AddComponent<GameplayManager>();
    engine::GameObject& rigObject = engine::GameObject::Create("Rig");
    auto& rig = rigObject.AddComponent<CameraFollow2D>();
    rig.cam = &rigObject;
    // The finish: a point object with the trigger on a child, as the level builds it.
    engine::GameObject& finishPoint = engine::GameObject::Create("FinishPoint");
    finishPoint.transform().SetPosition({60.0f, 0.0f, 0.0f});
    engine::GameObject& line = engine::GameObject::Create("FinishLine", &finishPoint.transform());
    line.tag = "Finish";
    line.transform().SetLocalPosition({0.0f, 8.0f, 0.0f});
    auto& box = line.AddComponent<engine::BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetSize({2.0f, 16.0f});
    int finishes = 0;
    line.AddComponent<CountEnters>().count = &finishes;

    Bike_Controller& bike = bike_test::SpawnBike({0.0f, 2.0f, 0.0f});
    Seconds(0.5);
    race.raceHasStarted = true;
    rig.target = &bike.gameObject();
    GamePlay::ins->speedF(true);
    // Rotate forward only on the run-in to the line (held all the way, the bike flips and crashes),
    // and give up after 30 s of game time: a bike that is gone or stuck must fail, not hang.
    engine::Ref<Bike_Controller> bikeRef(bike);
    for (int frame = 0; frame < 60 * 30 && bikeRef && !LevelManager::instance->Comp; ++frame) {
        if (bikeRef->rb->position().x > 50.0f) GamePlay::ins->right_bikebtn(true);
        Frames(1);
    }
    ASSERT_TRUE(bikeRef);
    ASSERT_TRUE(LevelManager::instance->Comp);
    EXPECT_FALSE(race.raceHasStarted);
    EXPECT_FALSE(GamePlay::ins->isRight) << "the rotate buttons are let go";
    EXPECT_EQ(CameraFollow2D::CamType.get(), CameraMode::Finish);
    EXPECT_EQ(rig.target.get(), &finishPoint);
    EXPECT_EQ(rig.xOffset, 5.0f);
    EXPECT_EQ(rig.yOffset, -3.0f);

    // The rest of the bike crosses the line too: the finish is not handled again.
    const int entersAtFinish = finishes;
    rig.xOffset = 1.0f;
    Seconds(1.0);
    EXPECT_GT(finishes, entersAtFinish) << "more of the bike's colliders entered the line";
    EXPECT_EQ(rig.xOffset, 1.0f);
    ASSERT_TRUE(bikeRef);
    EXPECT_FALSE(bikeRef->IsRunning("BikeAcceleration"));
}

}  // namespace
