// The two scrolling background layers: how fast they follow the bike in each speed band, standing
// still at low speed, and the scroll ending with the race.

#include <gtest/gtest.h>

#include <memory>

#include "bike/Bike_Controller.h"
#include "bike/ParallaxBG.h"
#include "core/GameObject.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GameplayManager.h"
#include "support/CasePrinter.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::PrintTo;  // table cases print as their names

using engine::GameObject;
using engine::Vector2;

// Runs the background scroll against a bike of known speed and compares the texture offsets of the
// two layers before and after. SetUp() creates a started race and a background with two materials.
// BikeAt() supplies the speed, StartBackgroundMotion() starts the MoveParallax routine, and Far()
// and Near() read what it did to each layer. Scrolling needs both a running race and a registered
// bike: without the bike the routine waits, and without the race it ends.
class ParallaxTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        race_ = &GameObject::Create("Race").AddComponent<GameplayManager>();
        race_->raceHasStarted = true;
        background_ = &GameObject::Create("Background").AddComponent<ParallaxBG>();
        background_->material = {std::make_shared<engine::Material>(), std::make_shared<engine::Material>()};
        // The two layers start at different offsets above zero, so a mix-up of layers or a reset
        // to zero would show.
        background_->material[0]->mainTextureOffset = {0.5f, 0.0f};
        background_->material[1]->mainTextureOffset = {0.25f, 0.0f};
        background_->L1Velocity = 0.06f;
        background_->L2Velocity = 0.12f;
        background_->y = 0.01f;
    }
    /// A player bike body flying at a steady `speed` (units/s) without touching anything.
    void BikeAt(float speed) {
        GameObject& bike = GameObject::Create("Bike");
        auto& body = bike.AddComponent<engine::Rigidbody2D>();
        // A kinematic body ignores gravity and forces, so the speed stays exactly as set for the
        // whole test.
        body.SetBodyType(engine::RigidbodyType2D::Kinematic);
        body.SetVelocity({speed, 0.0f});
        bike.AddComponent<Bike_Controller>();
        Frames(1);  // the controller registers itself
    }
    Vector2 Far() const { return background_->material[0]->mainTextureOffset; }
    Vector2 Near() const { return background_->material[1]->mainTextureOffset; }

    GameplayManager* race_ = nullptr;
    ParallaxBG* background_ = nullptr;
};

// One speed and the scroll expected from it. The share depends on the band, not on the exact
// speed: 10 and 5.5 both give 0.25, so the far layer moves 0.06 × 0.25 = 0.015 per second. A
// negative share scrolls backwards.
struct BandCase {
    const char* name;
    float speed;
    float share;  // of rate × time added per frame; 0 with `still`
    bool still;
};

class ParallaxBandTest : public ParallaxTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(ParallaxBandTest, EachSpeedBandScrollsAtItsShareOrStandsStill) {
    const BandCase c = GetParam();
    BikeAt(c.speed);
    background_->StartBackgroundMotion();  // its first step runs at once
    // Read after the start call has already made its first step, so exactly the 30 steps below lie
    // between the two readings.
    const Vector2 far0 = Far(), near0 = Near();
    constexpr int kFrames = 30;
    Frames(kFrames);
    const float t = static_cast<float>(frameSeconds) * kFrames;
    if (c.still) {
        // At rest each layer is placed from its stored x and the plain vertical offset, with no
        // time factor.
        EXPECT_EQ(Far(), (Vector2{background_->A1Velocity, 0.01f}));
        EXPECT_EQ(Near(), (Vector2{background_->A2Velocity, 0.01f}));
        // `offset` and `offset1` change their meaning with the band: here they hold the layers'
        // positions, while in a moving band `offset` holds the far layer's rates, 0.06 and 0.01.
        EXPECT_EQ(background_->offset, Far());
        EXPECT_EQ(background_->offset1, Near());
    } else {
        EXPECT_NEAR(Far().x - far0.x, 0.06f * t * c.share, 1e-4f);
        EXPECT_NEAR(Near().x - near0.x, 0.12f * t * c.share, 1e-4f);
        EXPECT_NEAR(Far().y - far0.y, 0.01f * t * c.share, 1e-4f);
        // While moving, the stored x follows the layer every step. That is what lets it stand
        // still later without a jump.
        EXPECT_EQ(background_->A1Velocity, Far().x);
        EXPECT_EQ(background_->A2Velocity, Near().x);
        EXPECT_EQ(background_->offset, (Vector2{0.06f, 0.01f}));
    }
}

// The speeds sit on both sides of each change: 5.5 and 5 around the upper one, 2 and 1.9 around
// the lower one. Of the negative speeds, −2 still counts as standing and −3 as reversing.
INSTANTIATE_TEST_SUITE_P(
    Bands, ParallaxBandTest,
    ::testing::Values(BandCase{"Fast", 10.0f, 0.25f, false}, BandCase{"JustOverFive", 5.5f, 0.25f, false},
                      BandCase{"Five", 5.0f, 1.0f / 20.0f, false}, BandCase{"Two", 2.0f, 1.0f / 20.0f, false},
                      BandCase{"Reversing", -3.0f, -1.0f / 10.0f, false},
                      BandCase{"JustUnderTwo", 1.9f, 0.0f, true}, BandCase{"Stopped", 0.0f, 0.0f, true},
                      BandCase{"MinusTwo", -2.0f, 0.0f, true}),
    [](const ::testing::TestParamInfo<BandCase>& param) { return std::string(param.param.name); });

TEST_F(ParallaxTest, SlowingDownFreezesTheLayersWhereTheyGotTo) {
    BikeAt(10.0f);
    background_->StartBackgroundMotion();
    Frames(20);
    const Vector2 reached = Far();
    auto* body = Bike_Controller::instance->GetComponent<engine::Rigidbody2D>();
    // A speed of 1 falls in the band that stands still, while the routine goes on running.
    body->SetVelocity({1.0f, 0.0f});
    Frames(20);
    // Compared exactly: x must be held from the last moving step and not go back to the starting
    // 0.5.
    EXPECT_EQ(Far().x, reached.x);
    EXPECT_EQ(Far().y, 0.01f) << "at rest the layer sits at the vertical offset";
}

TEST_F(ParallaxTest, TheScrollEndsWhenTheRaceIsOver) {
    BikeAt(10.0f);
    background_->StartBackgroundMotion();
    Frames(5);
    race_->raceHasStarted = false;
    // One frame is enough for the routine to notice the flag and end.
    Frames(1);
    EXPECT_FALSE(background_->IsRunning("MoveParallax"));
    const Vector2 stopped = Far();
    // Starting the race again does not bring the routine back. It ended for good, and only a new
    // StartBackgroundMotion() would scroll the layers again.
    race_->raceHasStarted = true;
    Frames(10);
    EXPECT_EQ(Far(), stopped);
}

TEST_F(ParallaxTest, WithoutABikeTheLayersWaitForOne) {
    background_->StartBackgroundMotion();
    Frames(10);
    // Neither layer may be touched before there is a speed to read, not even to apply the vertical
    // offset.
    EXPECT_EQ(Far(), (Vector2{0.5f, 0.0f}));
    EXPECT_TRUE(background_->IsRunning("MoveParallax"));
}

}  // namespace
