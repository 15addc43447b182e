// The tilting scenery: turning towards its preset angles while a zone flag is set, and the turn
// ending 3 s after the first zone however many follow.

#include <gtest/gtest.h>

#include <cmath>

#include "bike/Bike_Body_script.h"
#include "bike/LerpMe.h"
#include "core/GameObject.h"
#include "home/Progress.h"
#include "support/CasePrinter.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::PrintTo;  // table cases print as their names

using engine::GameObject;

// Sets the static zone flags by hand and watches how the scenery's z angle answers, frame by
// frame. SetUp() creates the Progress whose i and n pick an entry from the left and right angle
// tables, and the scenery that holds those tables. While a flag is set the scenery turns, and
// SecondsUntilCleared() measures how long that lasts. The other tests cover what must stop or
// prevent a turn: a finished race, a reset and an index outside the table.
class LerpMeTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        progress_ = &GameObject::Create("Progress").AddComponent<Progress>();
        progress_->i = 1;
        progress_->n = 0;
        scenery_ = &GameObject::Create("Scenery").AddComponent<LerpMe>();
        scenery_->LeftRotations = {10.0f, 30.0f};
        scenery_->RightRotations = {-25.0f};
    }
    float Angle() const { return scenery_->transform().eulerZ(); }
    /// Seconds until `flag` clears, at most `limit`.
    double SecondsUntilCleared(const engine::Static<bool>& flag, double limit) {
        double t = 0.0;
        // The limit ends the wait when a flag never clears. Time is counted in whole frames, so
        // the result can be a frame off, which the callers' tolerances allow for.
        while (flag.get() && t < limit) {
            Frames(1);
            t += frameSeconds;
        }
        return t;
    }

    Progress* progress_ = nullptr;
    LerpMe* scenery_ = nullptr;
};

// `flag` points at the static flag that starts the turn. `goal` is signed and compared through
// DeltaAngle, so −25 and 335 degrees count as the same angle.
struct TurnCase {
    const char* name;
    engine::Static<bool>* flag;
    float goal;  // degrees
    bool usesIndex;
};

class LerpMeTurnTest : public LerpMeTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(LerpMeTurnTest, EachZoneTurnsTowardsItsAngleAndEnds3sLater) {
    const TurnCase c = GetParam();
    scenery_->transform().SetEulerZ(5.0f);
    *c.flag = true;
    Frames(1);
    // Spherical interpolation about z by the frame time: the gap shrinks by that share each frame.
    const float gap = engine::Mathf::DeltaAngle(5.0f, c.goal);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(5.0f, Angle()), gap * static_cast<float>(frameSeconds), 1e-3f);
    // Adds the one frame already run above, before the measuring began.
    const double turning = SecondsUntilCleared(*c.flag, 5.0) + frameSeconds;
    EXPECT_NEAR(turning, 3.0, 2.0 * frameSeconds);
    // Shrinking by the frame's share each time leaves about e^-3, or 5 %, of the gap after 3 s:
    // roughly 1.2 of 25 degrees. The turn therefore ends close to its goal, not on it.
    EXPECT_LT(std::fabs(engine::Mathf::DeltaAngle(Angle(), c.goal)), std::fabs(gap) * 0.1f);
    const float stopped = Angle();
    Frames(30);
    // Compared exactly, since with the flag cleared no further step may touch the angle.
    EXPECT_EQ(Angle(), stopped);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LerpMeTurnTest,
    ::testing::Values(TurnCase{"Left", &LerpMe::LerpLeft, 30.0f, true},     // element i = 1
                      TurnCase{"Right", &LerpMe::LerpRight, -25.0f, true},  // element n = 0
                      TurnCase{"Reset", &LerpMe::LerpReset, 0.0f, false}),
    [](const ::testing::TestParamInfo<TurnCase>& param) { return std::string(param.param.name); });

TEST_F(LerpMeTest, ASecondZoneWithin3sDoesNotStretchTheTurn) {
    LerpMe::LerpLeft = true;
    Seconds(1.0);
    LerpMe::LerpLeft = true;  // the next "LerpLeft" zone
    const double left = SecondsUntilCleared(LerpMe::LerpLeft, 5.0);
    // The flag must clear about 2 s after the second zone. Had that zone started a new 3 s, the
    // sum would be 4.
    EXPECT_NEAR(1.0 + left, 3.0, 2.0 * frameSeconds);
}

TEST_F(LerpMeTest, ResetClearsEveryFlag) {
    LerpMe::LerpLeft = true;
    LerpMe::LerpRight = true;
    scenery_->UndoReset();
    EXPECT_FALSE(LerpMe::LerpLeft || LerpMe::LerpRight || LerpMe::LerpReset);
}

TEST_F(LerpMeTest, NothingTurnsOnceThePlayersRaceIsComplete) {
    // The finished race is set up before any flag, so no frame can turn the scenery first.
    GameObject::Create("Bike").AddComponent<Bike_Body_script>().islevelComplete = true;
    scenery_->transform().SetEulerZ(5.0f);
    LerpMe::LerpReset = true;
    LerpMe::LerpLeft = true;
    // Longer than the 3 s after which a turn would have cleared its flag, so a flag still set
    // means that no clear was planned.
    Seconds(4.0);
    EXPECT_EQ(Angle(), 5.0f);
    EXPECT_TRUE(LerpMe::LerpLeft) << "and no clear is scheduled";
}

TEST_F(LerpMeTest, AnIndexPastTheTableIsLoggedAndLeavesTheSceneryAlone) {
    // The left table has two entries, so 5 lies outside it. Only the left flag is set below, so n
    // plays no part.
    progress_->i = 5;
    progress_->n = 0;
    scenery_->transform().SetEulerZ(5.0f);
    engine::LogCapture log;
    LerpMe::LerpLeft = true;
    Frames(3);
    EXPECT_EQ(Angle(), 5.0f);
    EXPECT_TRUE(log.ContainsError("no left angle at index 5"));
}

}  // namespace
