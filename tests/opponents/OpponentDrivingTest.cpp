// Opponent driving: the line-up difficulty and its streaks, the acceleration schedule, the rubber
// band, driving zones, the finish, the player's rank and the motors themselves.

#include <gtest/gtest.h>

#include <string>

#include "opponents/OpponentRig.h"
#include "state/GameModes.h"
#include "state/Tags.h"
#include "support/CasePrinter.h"

namespace opponents_test {
namespace {

using testing_support::PrintTo;  // table cases print as their names

// The offset, the streak counters and the finish count are statics of the driver class, shared by
// the opponents in a race; tests set them before MakeRace and read them back through get().
class DifficultyTest : public OpponentFixture {};

TEST_F(DifficultyTest, AFreshProcessStartsAtOffsetOneWhateverTheSavedLevelSays) {
    // Were the saved level read, profile 1 would start at 19 + 7 = 26. The speed of 20 and the
    // saved value of 1 checked below show the data going the other way: the static offset is
    // written over the preference.
    PrefKeys::AILevel.Set(7);
    MakeRace(GameModes::kMultiplayer);
    const Opponent o = MakeOpponent(10.0f, [](Bike_Controller_enemy& d) { d.AIlevel = 1; });
    EXPECT_EQ(o.driver->speed, 20.0f) << "offset 1 + 19";
    EXPECT_EQ(PrefKeys::AILevel.Get(), 1);
}

TEST_F(DifficultyTest, LineUpSpeedsAtOffsetZeroFollowTheProfile) {
    // With the offset at 0 the speed is the profile's base alone: 19, 20 or 21. The race and the
    // opponents must come after this line, because the speed is worked out while an opponent is
    // being created.
    Bike_Controller_enemy::AiDiffcultySetter = 0;
    MakeRace(GameModes::kMultiplayer);
    const float expected[] = {19.0f, 20.0f, 21.0f};
    for (int level = 1; level <= 3; ++level) {
        const Opponent o = MakeOpponent(10.0f, [&](Bike_Controller_enemy& d) { d.AIlevel = level; });
        EXPECT_EQ(o.driver->speed, expected[level - 1]) << "profile " << level;
    }
    // 33 lies outside the bases 19 to 21, so a speed taken from the profile table would show up at
    // once.
    const Opponent other = MakeOpponent(10.0f, [](Bike_Controller_enemy& d) {
        d.AIlevel = 4;
        d.speed = 33.0f;
    });
    EXPECT_EQ(other.driver->speed, 33.0f) << "an unknown profile keeps the template speed";
}

TEST_F(DifficultyTest, OutsideTheLineUpTheTemplateSpeedStandsAndNoStreakApplies) {
    // In the line-up this streak lifts the offset from 1 to 2 (see the SixWins case). Outside it
    // the offset has to stay at 1, even though an opponent is created.
    Bike_Controller_enemy::constantWins = 6;
    MakeRace(GameModes::kPvp);
    const Opponent o = MakeOpponent(10.0f, [](Bike_Controller_enemy& d) { d.speed = 24.0f; });
    EXPECT_EQ(o.driver->speed, 24.0f);
    EXPECT_EQ(Bike_Controller_enemy::AiDiffcultySetter.get(), 1);
}

struct StreakCase {
    const char* name;
    int wins;
    int losses;
    // The length also sets how many opponents the test creates. Counting starts at offset 1: two
    // losses bring it to 0 with the first opponent, and the next two leave it there instead of
    // going negative.
    std::vector<int> offsets;  // per opponent created, in order
};

class StreakTest : public OpponentFixture, public testing::WithParamInterface<StreakCase> {};

// Checks the offset through both of its outlets, the opponent's speed and the saved AILevel, after
// each creation. No frames run between creations, so creating the opponent is all that can change
// it.
TEST_P(StreakTest, EachOpponentCreatedAppliesTheStreaksAgain) {
    const StreakCase& c = GetParam();
    Bike_Controller_enemy::constantWins = c.wins;
    Bike_Controller_enemy::constantLosses = c.losses;
    MakeRace(GameModes::kMultiplayer);
    for (size_t i = 0; i < c.offsets.size(); ++i) {
        // The Opponent struct holds plain pointers, so its going out of scope does not remove the
        // bike; later opponents join the ones already in the scene. Profile 1 makes the expected
        // speed 19 plus the offset.
        const Opponent o = MakeOpponent(10.0f, [](Bike_Controller_enemy& d) { d.AIlevel = 1; });
        EXPECT_EQ(o.driver->speed, 19.0f + static_cast<float>(c.offsets[i])) << "opponent " << i;
        EXPECT_EQ(PrefKeys::AILevel.Get(), c.offsets[i]) << "opponent " << i;
    }
    // Creating opponents must leave the finish count at zero, ready for the first bike that
    // crosses the line.
    EXPECT_EQ(Bike_Controller_enemy::FinalPositionBikes.get(), 0);
}

INSTANTIATE_TEST_SUITE_P(Streaks, StreakTest,
                         testing::Values(StreakCase{"TwoLossesThreeOpponents", 0, 2, {0, 0, 0}},
                                         StreakCase{"SixWins", 6, 0, {2, 2}},
                                         StreakCase{"ThreeWins", 3, 0, {1, 1}},
                                         StreakCase{"FiveLossesClampAtZero", 0, 5, {0, 0}}),
                         CaseName<StreakCase>);

// Needs no race scene: PositionText is called on the class and builds the rich text from the
// number alone.
TEST(RankText, SuffixesFollowTheNumberNotItsLastDigit) {
    const std::pair<int, const char*> cases[] = {
        {1, "1<size= 40><sup>st</sup>"},   {2, "2<size= 40><sup>nd</sup>"},
        {3, "3<size= 40><sup>rd</sup>"},   {4, "4<size= 40><sup>th</sup>"},
        {11, "11<size= 40><sup>th</sup>"}, {12, "12<size= 40><sup>th</sup>"},
        {13, "13<size= 40><sup>th</sup>"}, {21, "21<size= 40><sup>th</sup>"},
        {22, "22<size= 40><sup>th</sup>"},
    };
    for (const auto& [position, text] : cases) EXPECT_EQ(Bike_Controller_enemy::PositionText(position), text);
}

// --- Schedule ---

struct ScheduleCase {
    const char* name;
    int level;
    // The test uses a course of 1000, so a share of 30 puts the opponent at 300.
    float share;  // of the course, percent
    // Subtracted from the opponent's distance to place the player: share 30 with lead -30 gives
    // 300 and 330, an opponent 30 behind.
    float lead;   // d: positive ahead of the player
    // How far behind the opponent must be before the catch-up boost fires. With 25, a lead of -30
    // boosts and a lead of -10 does not.
    int randDistance;
    // Decides which bump can happen: true allows the step up by 3 (20 to 23), false the step down
    // by 3 (20 to 17). The same flag keeps a bump from repeating on the next call.
    bool bumpable;  // BosstAble before
    float accel;    // where accelration settles
    float speed;    // speed afterwards (from 20)
    bool boosted;   // the catch-up boost fired
};

// TEST_F tests share this fixture and run without a parameter, so they must not call GetParam.
class ScheduleTest : public OpponentFixture, public testing::WithParamInterface<ScheduleCase> {};

TEST_P(ScheduleTest, ProfileAndShareOfTheCourseSetTheAcceleration) {
    const ScheduleCase& c = GetParam();
    // Outside the line-up the template speed of 20 stands for each profile, which gives the speed
    // column one common starting point. In the line-up it would be 19 to 21 plus the offset.
    MakeRace(GameModes::kPvp);
    Opponent o = MakeOpponent(10.0f, [&](Bike_Controller_enemy& d) { d.AIlevel = c.level; });
    Bike_Controller_enemy& d = *o.driver;
    d.FinalPoint = 1000.0f;
    // The positions are written straight into the driver and AIonSpeed is called by hand, so no
    // frame runs that could measure them again from the scene.
    d.CurrentPlayer = c.share * 10.0f - c.lead;
    d.EnemyDistance = c.share * 10.0f;
    d.RandDistance = c.randDistance;
    d.BosstAble = c.bumpable;
    // 50 is below each target in the table (80 to 165), so the case for profile 4, which still
    // expects 50, shows that the schedule did not touch the value.
    d.accelration = 50.0f;
    // The lerp scales with the frame time. At zero the acceleration would stay at 50 and the
    // failures below would point at the wrong cause.
    ASSERT_GT(engine::Time::deltaTime(), 0.0f);
    // Lerped targets are approached step by step; many calls settle them.
    for (int i = 0; i < 400; ++i) d.AIonSpeed();
    // A lerp closes in on its target without having to hit it exactly, hence the tolerance. The
    // speed is compared exactly, and after 400 calls it also proves that a bump of 3 is applied
    // once and not per call.
    EXPECT_NEAR(d.accelration, c.accel, 1e-3f);
    EXPECT_EQ(d.speed, c.speed);
    EXPECT_EQ(o.boost[0]->activeSelf(), c.boosted);
    // No time passes during the loop, so the call that ends the boost is still pending and can be
    // observed here.
    EXPECT_EQ(d.IsInvoking(Bike_Controller_enemy::kDisableBoost), c.boosted);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bands, ScheduleTest, testing::Values(
    ScheduleCase{"L1Start",                 1,   2,   0, 0,  true,  100, 20, false},
    ScheduleCase{"L1BumpUp",                1,   8,   0, 0,  true,  155, 23, false},
    ScheduleCase{"L1BumpDown",              1,  15,   0, 0,  false, 165, 17, false},
    ScheduleCase{"L1CatchUpBehind",         1,  30, -30, 25, true,  160, 23, true},
    ScheduleCase{"L1CatchUpNear",           1,  30, -10, 25, true,  155, 20, false},
    ScheduleCase{"L1Middle",                1,  60,   0, 0,  true,  140, 20, false},
    ScheduleCase{"L1End",                   1,  95,   0, 0,  true,  140, 20, false},
    ScheduleCase{"L2Start",                 2,   3,   0, 0,  true,   90, 20, false},
    ScheduleCase{"L2BumpUp",                2,  10,   0, 0,  true,  140, 23, false},
    ScheduleCase{"L2AsFortyAtFifteen",      2,  15,   0, 0,  false, 145, 17, false},
    ScheduleCase{"L2Forty",                 2,  40,   0, 0,  true,  145, 20, false},
    ScheduleCase{"L2CatchUpBehind",         2,  85, -30, 25, true,  160, 23, true},
    ScheduleCase{"L2CatchUpNear",           2,  70,   5, 25, true,  155, 20, false},
    ScheduleCase{"L2End",                   2,  95,   0, 0,  true,  155, 20, false},
    ScheduleCase{"L3StartBumpUp",           3,   1,   0, 0,  true,   80, 23, false},
    ScheduleCase{"L3BumpDown",              3,   9,   0, 0,  false, 120, 17, false},
    ScheduleCase{"L3Twenty",                3,  20,   0, 0,  true,  160, 20, false},
    ScheduleCase{"L3Forty",                 3,  35,   0, 0,  true,  165, 20, false},
    ScheduleCase{"L3Eighty",                3,  80,   0, 0,  true,  160, 20, false},
    ScheduleCase{"L3LastStretchFarBehind",  3,  90, -30, 25, true,  160, 23, true},
    ScheduleCase{"L3LastStretchHalfBehind", 3,  90, -13, 25, true,  160, 20, false},
    ScheduleCase{"L3LastStretchAhead",      3,  90,   0, 25, true,  160, 20, false},
    ScheduleCase{"OtherProfileLeavesIt",    4,  50,   0, 0,  true,   50, 20, false}),
    CaseName<ScheduleCase>);
// clang-format on

TEST_F(ScheduleTest, ABumpDownDrawsTheNextCatchUpDistance) {
    MakeRace(GameModes::kPvp);
    Opponent o = MakeOpponent(10.0f, [](Bike_Controller_enemy& d) { d.AIlevel = 2; });
    Bike_Controller_enemy& d = *o.driver;
    d.FinalPoint = 100.0f;
    // 30 of 100 is 30 percent of the course, a stretch where profile 2 bumps down when BosstAble
    // is false.
    d.EnemyDistance = 30.0f;
    d.BosstAble = false;
    d.AIonSpeed();
    // The distance is drawn at random, so the test can pin just its range, 18 to 22 with both ends
    // included.
    EXPECT_GE(d.RandDistance, 18);
    EXPECT_LE(d.RandDistance, 22);
    // The bump down arms the flag again, which allows a later bump up or boost.
    EXPECT_TRUE(d.BosstAble);
}

TEST_F(ScheduleTest, TheCatchUpBoostEndsAfterFourSeconds) {
    MakeRace(GameModes::kPvp);
    Opponent o = MakeOpponent(10.0f);
    Bike_Controller_enemy& d = *o.driver;
    d.BoostByenemy();
    EXPECT_TRUE(o.boost[0]->activeSelf() && o.boost[1]->activeSelf());
    EXPECT_TRUE(rig_->boostsoundEnemy->activeSelf());
    EXPECT_EQ(d.speed, 23.0f);
    // 3.9 seconds and then 0.2 more bracket the four-second limit: still burning just before it,
    // out just after.
    Seconds(3.9);
    EXPECT_TRUE(o.boost[1]->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(o.boost[0]->activeSelf() || o.boost[1]->activeSelf());
    EXPECT_FALSE(rig_->boostsoundEnemy->activeSelf());
    // Ending the boost takes back the 3 it added, so the opponent returns to the speed it had
    // before.
    EXPECT_EQ(d.speed, 20.0f);
    EXPECT_TRUE(d.BosstAble);
}

TEST_F(ScheduleTest, InTheLineUpTheBoostIsSilent) {
    MakeRace(GameModes::kMultiplayer);
    Opponent o = MakeOpponent(10.0f);
    o.driver->BoostByenemy();
    EXPECT_TRUE(o.boost[0]->activeSelf());
    // The sound object belongs to the camera rig and is shared by the opponents, while the flames
    // are children of each bike. That is why the two are checked separately.
    EXPECT_FALSE(rig_->boostsoundEnemy->activeSelf());
}

// --- Motors ---

TEST_F(ScheduleTest, OutsideTheLineUpTheAccelerationRampsToItsCapAndBothMotorsDrive) {
    MakeRace(GameModes::kPvp);
    Opponent o = MakeOpponent(10.0f, [](Bike_Controller_enemy& d) {
        d.AIlevel = 4;  // no schedule: only the ramp
        // A ramp of 88 per second reaches 100 after about 1.14 seconds, well inside the two
        // seconds run below.
        d.maxspeed = 100.0f;
    });
    Bike_Controller_enemy& d = *o.driver;
    // Locks the front wheel beforehand so that the last check can show the driving step releasing
    // it.
    d.F_Tyre->connectedBody()->SetConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
    race_->raceHasStarted = true;
    Frames(1);
    // One step of 0.02 seconds adds 88 * 0.02 = 1.76.
    EXPECT_NEAR(d.accelration, 88.0f * 0.02f, 1e-4f);
    Seconds(2.0);
    // Over the cap it is set back to it, and the next step ramps once more: it stays within one step.
    EXPECT_GE(d.accelration, 100.0f);
    EXPECT_LE(d.accelration, 100.0f + 88.0f * 0.02f + 1e-4f);
    Frames(1);
    EXPECT_GE(d.accelration, 100.0f);
    EXPECT_LE(d.accelration, 100.0f + 88.0f * 0.02f + 1e-4f);
    EXPECT_LT(d.movement, -1000.0f) << "negative: forward";
    // Movement is speed times acceleration, negated: 20 * 100 = 2000. The acceleration may be one
    // ramp step over its cap, which adds up to 20 * 1.76 = 35.2, so a tolerance of 50 covers it.
    EXPECT_NEAR(d.movement, -(20.0f * 100.0f), 50.0f);
    for (engine::WheelJoint2D* tyre : {d.F_Tyre.get(), d.R_Tyre.get()}) {
        EXPECT_TRUE(tyre->useMotor());
        EXPECT_EQ(tyre->motor().motorSpeed, d.movement);
        EXPECT_EQ(tyre->motor().maxMotorTorque, 50000.0f);
    }
    EXPECT_FALSE(engine::Has(d.F_Tyre->connectedBody()->constraints(),
                             engine::RigidbodyConstraints2D::FreezeRotation));
}

// Half a second of steps runs with raceHasStarted left unset; it is the gate the motors wait for.
TEST_F(ScheduleTest, BeforeTheStartTheMotorsAreLeftAlone) {
    MakeRace(GameModes::kPvp);
    Opponent o = MakeOpponent(10.0f);
    Seconds(0.5);
    EXPECT_EQ(o.driver->movement, 0.0f);
    EXPECT_FALSE(o.driver->F_Tyre->useMotor());
}

TEST_F(ScheduleTest, OnGroundTheOpponentDrivesForward) {
    // The fixture turns gravity off. Without it the wheels would not press on the ground and the
    // motors would have nothing to push against.
    engine::Physics2D::SetGravity({0.0f, -20.0f});
    MakeRace(GameModes::kPvp, -50.0f);
    GameObject& ground = GameObject::Create("Ground");
    ground.tag = "Ground";
    ground.transform().SetPosition({0.0f, -2.5f, 0.0f});
    // The box is 1 high and centred at -2.5, so its top is at -2, below the wheel centres at -0.8,
    // and the bike settles onto it. It reaches from -200 to 200, leaving ample room to drive.
    ground.AddComponent<engine::BoxCollider2D>().SetSize({400.0f, 1.0f});
    Opponent o = MakeOpponent(0.0f, [](Bike_Controller_enemy& d) { d.AIlevel = 1; });
    race_->raceHasStarted = true;
    Seconds(3.0);
    // A loose bound on purpose: it checks the direction, positive x, and that the bike really
    // moves, without depending on the exact physics.
    EXPECT_GT(o.root->transform().position().x, 5.0f);
}

// --- Rubber band, zones, finish ---

class RubberBandTest : public OpponentFixture {
protected:
    /// Puts the player so that the opponent at x = 100 leads by `lead`, and runs a step.
    void Lead(float lead) {
        // Works for an opponent at x = 100 alone: Lead(40) puts the player at 60 and Lead(-40)
        // puts it at 140.
        player_->transform().SetPosition({100.0f - lead, 0.0f, 0.0f});
        Frames(1);
    }
};

// The phases build on each other and cannot be reordered: being far ahead uses up the single drop,
// being far behind sets Once2, and after both the next large lead is answered with the hold at 25.
TEST_F(RubberBandTest, FarAheadDropsToFifteenOnceThenAfterBeingFarBehindIsHeldAtTwentyFive) {
    MakeRace(GameModes::kPvp);
    Opponent o = MakeOpponent(100.0f);
    Bike_Controller_enemy& d = *o.driver;
    Lead(40.0f);
    EXPECT_EQ(d.speed, 15.0f);
    EXPECT_TRUE(hud_->DistText1->activeSelf());
    EXPECT_FALSE(hud_->DistText2->activeSelf());
    EXPECT_EQ(hud_->Distance->text, "40");
    // Raised by hand: if the drop ran on each step, the speed would be back at 15 after the two
    // frames.
    d.speed = 30.0f;
    Frames(2);
    EXPECT_EQ(d.speed, 30.0f) << "the drop happens once";

    Lead(-40.0f);
    Frames(1);
    EXPECT_TRUE(d.Once2);
    EXPECT_TRUE(hud_->DistText2->activeSelf());
    EXPECT_FALSE(hud_->DistText1->activeSelf());
    // The read-out shows the size of the gap without its sign; which of the two objects is visible
    // tells who is in front.
    EXPECT_EQ(hud_->Distance2->text, "40");
    EXPECT_TRUE(o.boost[0]->activeSelf()) << "chasing with the flame";
    // The chase gains 15 per second, so from 30 it needs about a third of a second to reach 35.
    Seconds(1.0);
    EXPECT_FALSE(d.Chased) << "the chase ends at 35";

    Lead(40.0f);
    EXPECT_EQ(d.speed, 25.0f);
    d.speed = 30.0f;
    Frames(1);
    EXPECT_EQ(d.speed, 25.0f) << "held, step after step";
    // A gap of 10 is inside the band, so neither read-out is shown.
    Lead(10.0f);
    Frames(1);
    EXPECT_FALSE(hud_->DistText1->activeSelf());
    EXPECT_FALSE(hud_->DistText2->activeSelf());
}

TEST_F(RubberBandTest, AnAccelerationZoneEndsTheHold) {
    MakeRace(GameModes::kPvp);
    Opponent o = MakeOpponent(100.0f);
    Bike_Controller_enemy& d = *o.driver;
    // Once and Once2 together put the opponent straight into the hold, without playing through the
    // two phases that normally set them.
    d.Once = true;
    d.Once2 = true;
    // 3 is the value an EnemyAccelOn zone leaves behind. With it the hold at 25 no longer applies
    // and the speed of 30 stands.
    d.SpeedCount = 3;
    d.speed = 30.0f;
    Lead(40.0f);
    Frames(2);
    EXPECT_EQ(d.speed, 30.0f);
}

TEST_F(RubberBandTest, TheChaseRampsToThirtyFiveAndTheFlameGoesFourSecondsLater) {
    // Player and opponent share x = 100, so the gap is zero and the rubber band neither starts a
    // chase of its own nor slows the bike.
    MakeRace(GameModes::kPvp, 100.0f);
    Opponent o = MakeOpponent(100.0f);
    Bike_Controller_enemy& d = *o.driver;
    d.Chased = true;
    Frames(1);
    EXPECT_NEAR(d.speed, 20.0f + 15.0f * 0.02f, 1e-4f);
    EXPECT_FALSE(d.CylinderEffect->activeSelf());
    // From 20 to 35 at 15 per second takes one second; the extra tenth absorbs the rounding to
    // whole steps.
    Seconds(1.1);
    EXPECT_EQ(d.speed, 35.0f);
    EXPECT_FALSE(d.Chased);
    // The four seconds count from the end of the ramp at about 1.0. The clock now reads about 4.9,
    // just before the flame goes out near 5.0, and the next 0.3 seconds pass that point.
    Seconds(3.8);
    EXPECT_TRUE(o.boost[0]->activeSelf());
    Seconds(0.3);
    EXPECT_FALSE(o.boost[0]->activeSelf());
    EXPECT_TRUE(d.CylinderEffect->activeSelf());
}

TEST_F(RubberBandTest, TheLastStopEndsTheChaseAtTwentyFive) {
    MakeRace(GameModes::kPvp, 100.0f);
    Opponent o = MakeOpponent(100.0f);
    Bike_Controller_enemy& d = *o.driver;
    d.Chased = true;
    d.LastStop = true;
    // Lit by hand, since the chase was set by flag; otherwise finding it dark afterwards would
    // prove nothing.
    d.BoostEffect->SetActive(true);
    Frames(1);
    EXPECT_EQ(d.speed, 25.0f);
    EXPECT_FALSE(d.Chased);
    EXPECT_FALSE(d.BoostEffect->activeSelf());
}

TEST_F(RubberBandTest, TheLineUpHasNoRubberBand) {
    MakeRace(GameModes::kMultiplayer);
    Opponent o = MakeOpponent(100.0f);
    Bike_Controller_enemy& d = *o.driver;
    // Read after creation because the line-up replaces the template speed with the profile's, so
    // 20 should not be assumed here.
    const float speed = d.speed;
    Lead(40.0f);
    Lead(-40.0f);
    Frames(2);
    EXPECT_EQ(d.speed, speed);
    EXPECT_FALSE(hud_->DistText1->activeSelf() || hud_->DistText2->activeSelf());
}

struct ZoneCase {
    const char* name;
    const char* tag;
    float speedBefore;
    bool rotates;
    // How long Rotation stays set after the touch. Cases that do not rotate return early and leave
    // it unused.
    float rotationSeconds;
};

class RotationZoneTest : public OpponentFixture, public testing::WithParamInterface<ZoneCase> {};

TEST_P(RotationZoneTest, RotationZonesTurnOnlyOpponentsAtTwentyFiveOrSlower) {
    const ZoneCase& c = GetParam();
    // With the player level with the opponent, the rubber band leaves speedBefore as it is until
    // the zone tests it.
    MakeRace(GameModes::kPvp, 100.0f);
    Opponent o = MakeOpponent(100.0f, [&](Bike_Controller_enemy& d) { d.speed = c.speedBefore; });
    MakeToucher(c.tag, 100.0f);
    Frames(2);
    EXPECT_EQ(o.driver->Rotation, c.rotates);
    if (!c.rotates) return;
    // The two frames above have already used 0.04 seconds. For the 0.2 second zone this adds 0.14,
    // giving 0.18 and still turning; the next 0.1 leads to 0.28, past the end.
    Seconds(c.rotationSeconds - 0.06);
    EXPECT_TRUE(o.driver->Rotation);
    Seconds(0.1);
    EXPECT_FALSE(o.driver->Rotation);
}

// 25 and 25.5 sit on either side of the limit and show that 25 itself still turns.
INSTANTIATE_TEST_SUITE_P(Zones, RotationZoneTest,
                         testing::Values(ZoneCase{"RotateAt25", "EnemyRotate", 25.0f, true, 1.0f},
                                         ZoneCase{"HalfRotateAt20", "EnemyHalfRotate", 20.0f, true, 0.2f},
                                         ZoneCase{"RotateAbove25", "EnemyRotate", 25.5f, false, 0.0f},
                                         ZoneCase{"HalfRotateAbove25", "EnemyHalfRotate", 40.0f, false,
                                                  0.0f}),
                         CaseName<ZoneCase>);

// Three opponents at the same x are kept apart in y at 0, 20 and 40, so each one touches just its
// own zone, which is 3 units high.
TEST_F(RubberBandTest, AccelerationZones) {
    MakeRace(GameModes::kPvp, 100.0f);
    Opponent slow = MakeOpponent(100.0f, [](Bike_Controller_enemy& d) { d.speed = 20.0f; });
    Opponent fast = MakeOpponent(
        100.0f, [](Bike_Controller_enemy& d) { d.speed = 30.0f; }, 20.0f);
    Opponent off = MakeOpponent(
        100.0f,
        [](Bike_Controller_enemy& d) {
            d.speed = 30.0f;
            // Set beforehand so that the off zone has something to clear.
            d.AccelTrigger = true;
        },
        40.0f);
    MakeToucher("EnemyAccelOn", 100.0f);
    MakeToucher("EnemyAccelOn", 100.0f, 20.0f);
    MakeToucher("EnemyAccelOff", 100.0f, 40.0f);
    Frames(2);
    EXPECT_TRUE(slow.driver->AccelTrigger);
    EXPECT_EQ(slow.driver->SpeedCount, 3);
    // Already at 30, this bike jumps to 35 at once, while the one at 20 keeps AccelTrigger set and
    // climbs there over the next second.
    EXPECT_EQ(fast.driver->speed, 35.0f);
    EXPECT_FALSE(off.driver->AccelTrigger);
    EXPECT_EQ(off.driver->speed, 25.0f);
    Seconds(1.1);
    EXPECT_EQ(slow.driver->speed, 35.0f);
    EXPECT_FALSE(slow.driver->AccelTrigger);
}

TEST_F(RubberBandTest, MassZonesSetTheFrontWheel) {
    MakeRace(GameModes::kPvp, 100.0f);
    Opponent o = MakeOpponent(100.0f);
    GameObject& heavy = MakeToucher("massincrease", 100.0f);
    Frames(2);
    auto* wheel = o.driver->front_wheel->GetComponent<engine::Rigidbody2D>();
    EXPECT_FLOAT_EQ(wheel->mass(), 2.0f);
    // The first zone has to be gone before the second arrives, or both would touch the opponent.
    // The frames that follow let the removal take effect.
    engine::Destroy(heavy);
    Frames(2);
    MakeToucher("massdef", 100.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(wheel->mass(), 1.5f);
}

class FinishTest : public OpponentFixture {};

TEST_F(FinishTest, OpponentsCrossingTheFinishDecideTheRaceAndAreCounted) {
    // Fresh lives mean the free respawn is unused, the condition under which the read-outs are
    // hidden a second time at the end of this test.
    GameplayManager::LivesLeft = GameplayManager::kFreshLives;
    MakeRace(GameModes::kMultiplayer);  // no rubber band: only the finish touches the read-outs
    Opponent first = MakeOpponent(100.0f);
    Opponent second = MakeOpponent(200.0f);
    // Switched on by hand, as the rig starts with both read-outs off and hiding them would
    // otherwise go unnoticed.
    hud_->DistText1->SetActive(true);
    MakeToucher("Finish", 100.0f);
    MakeToucher("Finish", 200.0f);
    Frames(2);
    EXPECT_EQ(Bike_Controller_enemy::RaceResult.get(), Bike_Controller_enemy::kOpponentWon);
    EXPECT_EQ(Bike_Controller_enemy::FinalPositionBikes.get(), 2);
    EXPECT_TRUE(first.driver->RaceEnd && second.driver->RaceEnd);
    EXPECT_FALSE(hud_->DistText1->activeSelf() || hud_->DistText2->activeSelf());
    EXPECT_TRUE(first.driver->IsInvoking(Bike_Controller_enemy::kEnemyBikeOff));
    // Shown again so that the later hide can be told apart from the one at the crossing.
    hud_->DistText2->SetActive(true);
    Seconds(4.1);
    EXPECT_FALSE(hud_->DistText2->activeSelf()) << "hidden again while the free respawn is unused";
}

TEST_F(FinishTest, AfterThePlayerFinishedNothingIsCounted) {
    MakeRace(GameModes::kPvp, 100.0f);
    Opponent o = MakeOpponent(100.0f);
    // Comp marks the player's own finish. It is set before the touch, so the crossing must leave
    // the result, the count and RaceEnd as they were.
    level_->Comp = true;
    Bike_Controller_enemy::RaceResult = Bike_Controller_enemy::kPlayerWon;
    MakeToucher("Finish", 100.0f);
    Frames(2);
    EXPECT_EQ(Bike_Controller_enemy::RaceResult.get(), Bike_Controller_enemy::kPlayerWon);
    EXPECT_EQ(Bike_Controller_enemy::FinalPositionBikes.get(), 0);
    EXPECT_FALSE(o.driver->RaceEnd);
}

TEST_F(FinishTest, TheCourseIsMeasuredToTheFinishHalfASecondAfterTheStart) {
    MakeRace(GameModes::kPvp);
    GameObject& finish = GameObject::Create("FinishLine");
    finish.tag = "Finish";
    // A 3-4-5 triangle from the start point at the origin: 300 and 400 give 500. This tells the
    // straight-line distance from the x distance, which would be 300. The object has no collider,
    // so nobody can cross it.
    finish.transform().SetPosition({300.0f, 400.0f, 0.0f});
    Opponent o = MakeOpponent(10.0f);
    // 0.4 and then 0.2 seconds bracket the half second after which the measurement is made.
    Seconds(0.4);
    EXPECT_EQ(o.driver->FinalPoint, 0.0f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(o.driver->FinalPoint, 500.0f);
    EXPECT_EQ(o.driver->FinishLine.get(), &finish);
    EXPECT_EQ(Bike_Controller_enemy::instance.ptr(), o.driver);
}

// --- Rank ---

class RankTest : public OpponentFixture {};

TEST_F(RankTest, EachOvertakeMovesThePlayersRankByOne) {
    // The player starts between the two opponents, at 10 and 50, so one of them counts as an
    // overtake and the other does not.
    MakeRace(GameModes::kMultiplayer, 30.0f);
    Opponent ahead = MakeOpponent(50.0f);
    Opponent behind = MakeOpponent(10.0f);
    Frames(3);
    EXPECT_EQ(LevelManager::playerPosition.get(), 2)
        << "the opponent starting ahead pushes the player to second";
    // The counter is checked after three frames, but the text is given half a second to follow it.
    Seconds(0.5);
    EXPECT_EQ(rig_->PlayerPositionText->text, "2<size= 40><sup>nd</sup>");

    player_->transform().SetPosition({60.0f, 0.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(LevelManager::playerPosition.get(), 1);
    Seconds(0.5);
    EXPECT_EQ(rig_->PlayerPositionText->text, "1<size= 40><sup>st</sup>");

    // Both opponents pass the player at 60 in the same step, and each must be counted: 1 becomes
    // 3.
    behind.root->transform().SetPosition({70.0f, 0.0f, 0.0f});
    ahead.root->transform().SetPosition({80.0f, 0.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(LevelManager::playerPosition.get(), 3);
    // Guards against counting positions on each step; the rank may move only when an opponent and
    // the player change order.
    Frames(10);
    EXPECT_EQ(LevelManager::playerPosition.get(), 3) << "a standing order changes nothing";
}

TEST_F(RankTest, OutsideTheLineUpTheRankNeverMoves) {
    MakeRace(GameModes::kPvp);
    MakeOpponent(50.0f);
    Frames(3);
    EXPECT_EQ(LevelManager::playerPosition.get(), 1);
}

TEST_F(RankTest, TheRankStopsWhenThePlayerHasFinished) {
    MakeRace(GameModes::kMultiplayer);
    // Set before the opponent exists, so even its starting ahead, which would otherwise push the
    // player to second, is not counted.
    level_->Comp = true;
    MakeOpponent(50.0f);
    Frames(3);
    EXPECT_EQ(LevelManager::playerPosition.get(), 1);
}

}  // namespace
}  // namespace opponents_test
