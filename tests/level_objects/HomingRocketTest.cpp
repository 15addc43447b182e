// The player's homing rocket: its launch phase, its homing on the rig's shared target, the end of its
// flight (a hit on an opponent or its lifetime) and the pool it comes from.
#include "level_objects/HomingRocket.h"

#include <gtest/gtest.h>

#include <cmath>

#include "LevelObjectsScene.h"
#include "bike/CameraFollow2D.h"
#include "level_objects/MissilePooler.h"
#include "opponents/Bike_Controller_enemy.h"
#include "physics/Rigidbody2D.h"
#include "race/GameplayManager.h"

namespace {

using engine::GameObject;
using engine::Vector2;

class HomingRocketTest : public level_objects_test::LevelObjectsScene {
protected:
    // No turn gain is passed, so the template leaves rotateSpeed at 0 and the values checked in
    // the tests must come from the rocket itself.
    MissilePooler& Pool(int size) { return MakePool<MissilePooler>(RocketTemplate<HomingRocket>(), size); }
    /// A rocket from `pool` launched at `at` with its nose turned `eulerZ` degrees (−90: to the right).
    HomingRocket& Fire(MissilePooler& pool, Vector2 at, float eulerZ) {
        // A free copy must exist: the check below records a null but carries on to use the
        // pointer.
        GameObject* copy = pool.GetPooledObject();
        EXPECT_NE(copy, nullptr);
        Launch(*copy, at, eulerZ);
        return *copy->GetComponent<HomingRocket>();
    }
    static engine::Rigidbody2D& Body(const HomingRocket& rocket) {
        return *rocket.GetComponent<engine::Rigidbody2D>();
    }
    static float Speed(const HomingRocket& rocket) { return Body(rocket).velocity().magnitude(); }
    // The unit vector from the rocket to the target in the plane, to compare with the direction
    // the rocket steers by.
    static Vector2 Towards(const GameObject& target, const HomingRocket& rocket) {
        const engine::Vector3 d = target.transform().position() - rocket.transform().position();
        return Vector2{d.x, d.y}.normalized();
    }
};

TEST_F(HomingRocketTest, LaunchesStraightAtFiftyThenEasesToHomingSpeedAndGain) {
    HomingRocket& rocket = Fire(Pool(1), {0.0f, 0.0f}, 0.0f);
    // Still inside the launch phase, which ends at 0.13 s. The next wait brings the flight to 0.2
    // s, in the homing phase.
    Seconds(0.1);
    EXPECT_NEAR(Speed(rocket), HomingRocket::kLaunchSpeed, 0.01f);
    EXPECT_FLOAT_EQ(rocket.rotateSpeed, HomingRocket::kLaunchTurnGain);
    EXPECT_TRUE(rocket._finalMotion);
    Seconds(0.1);  // past 0.13 s
    EXPECT_FALSE(rocket._finalMotion);
    EXPECT_FLOAT_EQ(rocket.rotateSpeed, HomingRocket::kHomingTurnGain);
    // Taken at 0.2 s, while the speed is still climbing. It must already exceed the launch speed,
    // and by 0.4 s it must have reached the homing speed.
    const float easing = Speed(rocket);
    EXPECT_GT(easing, HomingRocket::kLaunchSpeed);
    Seconds(0.2);
    EXPECT_NEAR(Speed(rocket), HomingRocket::kHomingSpeed, 0.1f);
    // Nothing to chase: it never turned.
    EXPECT_NEAR(rocket.transform().position().x, 0.0f, 1e-3f);
    // At the fifty units a second of the test's name, 0.4 s would cover 50 × 0.4 = 20 units, so
    // going beyond 20 takes the faster homing phase as well.
    EXPECT_GT(rocket.transform().position().y, 20.0f);
}

TEST_F(HomingRocketTest, LivesThreeAndAHalfSecondsAndClearsTheTarget) {
    HomingRocket& rocket = Fire(Pool(1), {0.0f, 0.0f}, 0.0f);
    // The waits bracket the 3.5 s lifetime: active at 3.45 s, gone at 3.55 s.
    Seconds(3.45);
    EXPECT_TRUE(rocket.gameObject().activeSelf());
    // The target is set by hand just before the end and far below the rocket, so it can't be hit
    // in the 0.1 s left. If it is cleared, the end of the lifetime did it.
    GameObject& far = Box("Far", "Untagged", {0.0f, -500.0f});
    rig->closest = &far;
    Seconds(0.1);
    EXPECT_FALSE(rocket.gameObject().activeSelf());
    EXPECT_FALSE(rig->closest);
}

TEST_F(HomingRocketTest, TurnsOntoTheNearestOpponentAndStopsAtIt) {
    // The second argument is the opponent's distance from the player, which decides who is
    // nearest: 10 beats 40.
    Opponent({0.0f, 30.0f}, 40.0f);
    GameObject& nearest = Opponent({25.0f, 0.0f}, 10.0f);
    // Nose 30 degrees left of the opponent.
    HomingRocket& rocket = Fire(Pool(1), {0.0f, 0.0f}, -60.0f);
    // Short of 0.13 s, so the launch gain is still the one in force when the turn is measured.
    Seconds(0.08);
    EXPECT_EQ(rig->closest.get(), &nearest);
    // Gentle at launch: the gain times the sine of the angle, clockwise towards the right.
    EXPECT_NEAR(Body(rocket).angularVelocity(), -0.5f * HomingRocket::kLaunchTurnGain, 10.0f);
    ASSERT_TRUE(UntilInactive(rocket.gameObject(), 2.0));
    // The box is 2 wide, so its near face is at x = 24. With a rocket radius of 0.3, contact comes
    // at about 23.7, within the tolerance.
    EXPECT_NEAR(rocket.transform().position().x, 25.0f, 2.0f);
    EXPECT_FALSE(rig->closest);
}

TEST_F(HomingRocketTest, AHitClearsTheTargetSoTheNextRocketPicksAfresh) {
    GameObject& first = Opponent({12.0f, 0.0f}, 5.0f);
    GameObject& second = Opponent({-40.0f, 60.0f}, 9.0f);
    MissilePooler& pool = Pool(2);
    HomingRocket& rocket = Fire(pool, {0.0f, 0.0f}, -90.0f);
    ASSERT_TRUE(UntilInactive(rocket.gameObject(), 1.0));
    EXPECT_FALSE(rig->closest);
    // The player has since passed the first opponent.
    first.GetComponent<Bike_Controller_enemy>()->PlayerDistance = 50.0f;
    Fire(pool, {0.0f, 0.0f}, 90.0f);
    Seconds(0.1);
    EXPECT_EQ(rig->closest.get(), &second);
}

TEST_F(HomingRocketTest, TwoRocketsShareOneTargetAndTheFirstToFinishClearsItForBoth) {
    GameObject& first = Opponent({12.0f, 0.0f}, 5.0f);
    GameObject& second = Opponent({-40.0f, -90.0f}, 9.0f);
    MissilePooler& pool = Pool(2);
    HomingRocket& hitter = Fire(pool, {0.0f, 0.0f}, -90.0f);
    // Nose down, away from the first opponent, so this rocket has to swing round and is still
    // flying when the other one hits.
    HomingRocket& chaser = Fire(pool, {0.0f, -30.0f}, 180.0f);
    Seconds(0.08);
    EXPECT_EQ(rig->closest.get(), &first);
    // The second opponent is nearer now; the shared target stays until a rocket's flight ends.
    first.GetComponent<Bike_Controller_enemy>()->PlayerDistance = 50.0f;
    Frames(1);
    EXPECT_EQ(rig->closest.get(), &first);
    EXPECT_NEAR(chaser._direction.x, Towards(first, chaser).x, 0.05f);
    EXPECT_NEAR(chaser._direction.y, Towards(first, chaser).y, 0.05f);
    ASSERT_TRUE(UntilInactive(hitter.gameObject(), 1.0));
    ASSERT_TRUE(chaser.gameObject().activeSelf());
    // The hit cleared the shared target. These frames let the remaining rocket choose a new one
    // and turn its direction towards it.
    Frames(2);
    EXPECT_EQ(rig->closest.get(), &second);
    EXPECT_NEAR(chaser._direction.x, Towards(second, chaser).x, 0.05f);
    EXPECT_NEAR(chaser._direction.y, Towards(second, chaser).y, 0.05f);
}

TEST_F(HomingRocketTest, ARelaunchedRocketIsNotEndedByItsEarlierFlightsCalls) {
    Opponent({12.0f, 0.0f}, 5.0f);
    MissilePooler& pool = Pool(1);
    HomingRocket& rocket = Fire(pool, {0.0f, 0.0f}, -90.0f);
    ASSERT_TRUE(UntilInactive(rocket.gameObject(), 1.0));
    // With no opponents left, the second flight can end only by its lifetime. The bikes are
    // destroyed before the list is cleared because the list is how they are reached here.
    for (const auto& bike : race->enemyBike) runtime().DestroyImmediate(*bike);
    race->enemyBike.clear();
    Seconds(0.5);
    ASSERT_EQ(&Fire(pool, {0.0f, 0.0f}, 0.0f), &rocket);  // the same copy, back from the pool
    // The first launch is now more than 0.5 + 3.0 = 3.5 s ago, but this flight is only 3.0 s old.
    // An end call left over from the first flight would have stopped it by now.
    Seconds(3.0);                                         // past the first flight's 3.5 s
    EXPECT_TRUE(rocket.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Speed(rocket), HomingRocket::kHomingSpeed);
    // 3.0 + 0.6 = 3.6 s into the second flight, so its own lifetime must now have ended it.
    Seconds(0.6);
    EXPECT_FALSE(rocket.gameObject().activeSelf());
}

TEST_F(HomingRocketTest, WithEveryRocketInFlightThePoolHasNone) {
    MissilePooler& pool = Pool(2);
    ASSERT_EQ(pool.ListMissiles.size(), 2u);
    for (const auto& copy : pool.ListMissiles) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform().parent(), &pool.transform());
    }
    HomingRocket& first = Fire(pool, {0.0f, 0.0f}, 0.0f);
    EXPECT_EQ(&first.gameObject(), pool.ListMissiles[0].get());
    Fire(pool, {5.0f, 0.0f}, 0.0f);
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
    // Both lifetimes have run out, so the search finds the first copy again, and the list has not
    // grown while the pool was empty.
    Seconds(3.6);
    EXPECT_EQ(pool.GetPooledObject(), pool.ListMissiles[0].get());
    EXPECT_EQ(pool.ListMissiles.size(), 2u);
}

}  // namespace
