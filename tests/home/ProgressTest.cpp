// The race progress bar follows the bike's straight-line distance from the start while the race runs.
#include "home/Progress.h"

#include <gtest/gtest.h>

#include "bike/Bike_Body_script.h"
#include "bike/CameraFollow2D.h"
#include "home/MainManager.h"
#include "race/GameplayManager.h"
#include "scenes/Scenes.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"
#include "ui/Slider.h"

namespace {

// The real race scene is loaded, and the bar's slider is compared with distances the tests work
// out themselves from object positions. Progress holds the current distance, the camera rig owns
// the start point and the slider, and the bike body gives the moving position. The value is
// refreshed by a running routine, so the tests let time pass after each change before reading it.
class ProgressTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterScenes(runtime());
        PrefKeys::Mode.Set(1);
        MainManager::CurrentLevel = 1;
        runtime().LoadSceneImmediately(3);
        Seconds(0.3);
    }
    static engine::Vector2 Flat(const engine::GameObject& o) {
        // Depth is dropped, so objects on different z planes still measure as they do in the 2D
        // race.
        const engine::Vector3 p = o.transform().position();
        return {p.x, p.y};
    }
};

TEST_F(ProgressTest, RangeIsStartToFinishAndTheValueFollowsTheBike) {
    const Progress& progress = *Progress::Instance.ptr();
    const CameraFollow2D& rig = *CameraFollow2D::instance.ptr();
    ASSERT_TRUE(progress.FinishPoint);
    const float length =
        engine::Vector2::Distance(Flat(*rig.StartPoint.get()), Flat(*progress.FinishPoint.get()));
    // A lower bound guards against both points coinciding, where a range of zero would still match
    // the slider.
    EXPECT_GT(length, 100.0f);
    EXPECT_FLOAT_EQ(rig.SliderImage->maxValue(), length);
    EXPECT_FLOAT_EQ(rig.SliderImage->minValue(), 0.0f);

    engine::GameObject& bike = *Bike_Body_script::instance->bikeTransform.get();
    bike.transform().Translate({40.0f, 0.0f, 0.0f});
    Seconds(0.2);
    const float expected = engine::Vector2::Distance(Flat(bike), Flat(*rig.StartPoint.get()));
    // The bike was moved 40 units; the margin of 5 allows for where it stood and how it moves
    // meanwhile.
    EXPECT_GT(expected, 35.0f);
    // The bike can move between the last refresh and this reading, hence the wide tolerance, while
    // the slider must match the refreshed value closely.
    EXPECT_NEAR(progress.current, expected, 1.0f);
    EXPECT_NEAR(rig.SliderImage->value(), progress.current, 1e-3f);
}

TEST_F(ProgressTest, StopsFollowingOnceTheRaceIsOver) {
    Progress& progress = *Progress::Instance.ptr();
    // The routine must be seen running first, or its absence later would prove nothing.
    ASSERT_TRUE(progress.IsRunning("ProgressControl"));
    GameplayManager::Instance->raceHasStarted = false;
    Seconds(0.2);
    EXPECT_FALSE(progress.IsRunning("ProgressControl"));
}

}  // namespace
