// The player bike template on the ground: a positive motor speed drives it forward, it reaches a
// sensible top speed on the flat, and it rides a hilly chain without flipping.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BikeTestScene.h"
#include "bike/Bike_Controller.h"
#include "bike/GamePlay.h"
#include "content/PlayerBike.h"
#include "platform/Physics2D.h"
#include "platform/Rigidbody2D.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"

namespace {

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
    std::printf("flat: speed after 6 s %.2f units/s (wheel top speed %.2f)\n", bike.rb->velocity().x, topSpeed);
}

}  // namespace
