// The opponents' rocket: its homing every physics step on the player (or the rig's fallback point),
// its end of flight (a hit on the player, with a blast, or its 5 s lifetime), and the blast pool.
#include "level_objects/HomingRocketEnemy.h"

#include <gtest/gtest.h>

#include <memory>

#include "LevelObjectsScene.h"
#include "animation/SkeletonAnimation.h"
#include "bike/CameraFollow2D.h"
#include "level_objects/BombEffectPooler.h"
#include "level_objects/MissilePoolerEnemy.h"
#include "physics/Rigidbody2D.h"

namespace {

using engine::GameObject;
using engine::Vector2;

class HomingRocketEnemyTest : public level_objects_test::LevelObjectsScene {
protected:
    // RocketTemplate writes this gain into the rocket's rotateSpeed, and the angular velocity
    // check below relies on the same number.
    static constexpr float kTurnGain = 300.0f;

    MissilePoolerEnemy& Pool(int size) {
        return MakePool<MissilePoolerEnemy>(RocketTemplate<HomingRocketEnemy>(kTurnGain), size);
    }
    // The pool must have a free copy: the null check only records a failure and does not stop, and
    // the copy is dereferenced right after it.
    HomingRocketEnemy& Fire(MissilePoolerEnemy& pool, Vector2 at, float eulerZ) {
        GameObject* copy = pool.GetPooledObject();
        EXPECT_NE(copy, nullptr);
        Launch(*copy, at, eulerZ);
        return *copy->GetComponent<HomingRocketEnemy>();
    }
    // A bare transform with no collider, so a rocket can steer towards it but can't hit it and end
    // its flight early.
    static GameObject& Point(Vector2 at) {
        auto& point = GameObject::Create("Point");
        point.transform().SetPosition(at);
        return point;
    }
};

// The fallback point is tried first, with no player set, and then a player is added to show that
// it takes over from the point in mid-flight.
TEST_F(HomingRocketEnemyTest, ChasesThePlayerElseTheMissilePointAtNinety) {
    // Straight above the rocket, whose nose is already up, so the expected direction is (0, 1) and
    // no turn is needed.
    rig->MissilePoint = &Point({0.0f, 50.0f});
    HomingRocketEnemy& rocket = Fire(Pool(1), {0.0f, 0.0f}, 0.0f);
    Frames(1);
    EXPECT_NEAR(rocket.direction.x, 0.0f, 1e-4f);
    EXPECT_NEAR(rocket.direction.y, 1.0f, 1e-4f);
    // One step swings the whole way at the normal step: along the nose at full speed.
    const Vector2 up = rocket.transform().up();
    const Vector2 velocity = rocket.GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(velocity.x, up.x * HomingRocketEnemy::kSpeed, 0.01f);
    EXPECT_NEAR(velocity.y, up.y * HomingRocketEnemy::kSpeed, 0.01f);

    // The rocket has moved up only a little, so the direction is still nearly (1, 0). With the
    // nose up, the turn to the right is clockwise, which is negative, and close to the full gain:
    // below -0.9 × 300 = -270.
    rig->ClosestPlayer = &Point({50.0f, 0.0f});
    Frames(1);
    EXPECT_GT(rocket.direction.x, 0.9f);
    EXPECT_LT(rocket.GetComponent<engine::Rigidbody2D>()->angularVelocity(), -0.9f * kTurnGain);
}

TEST_F(HomingRocketEnemyTest, HittingThePlayerFreesTheRocketAndShowsABlastWhileOneIsFree) {
    // A single blast lets the first hit use up the blast pool, so that the second hit finds it
    // empty.
    BombEffectPooler& blasts = MakeBlastPool(1);
    // Unlike Point, this target has a collider and the player's tag, so the rocket can hit it. The
    // box is 2 wide, which puts its near face at x = 14.
    rig->ClosestPlayer = &Box("Player", "Player", {15.0f, 0.0f});
    MissilePoolerEnemy& pool = Pool(1);
    HomingRocketEnemy& first = Fire(pool, {0.0f, 0.0f}, -90.0f);
    ASSERT_TRUE(UntilInactive(first.gameObject(), 1.0));
    ASSERT_TRUE(first.obj);
    // The rocket keeps the blast it took in obj, and it must be the pool's own copy, not a new
    // object.
    EXPECT_EQ(first.obj.get(), blasts.ListBombs[0].get());
    EXPECT_TRUE(first.obj->activeSelf());
    EXPECT_NEAR(first.obj->transform().position().x, first.transform().position().x, 1e-4f);

    // The only blast is showing: the next hit frees its rocket all the same, with no blast.
    HomingRocketEnemy& second = Fire(pool, {0.0f, 0.0f}, -90.0f);
    ASSERT_EQ(&second, &first);  // the same copy, back from the pool
    // The showing blast is moved away as a marker. Had the second hit taken it again, it would be
    // back near x = 15 and not at -50.
    first.obj->transform().SetPosition(engine::Vector3{-50.0f, 0.0f, 0.0f});
    ASSERT_TRUE(UntilInactive(second.gameObject(), 1.0));
    EXPECT_FLOAT_EQ(blasts.ListBombs[0]->transform().position().x, -50.0f);

    // The blast stays active after the rocket is gone, until this call puts it back among the free
    // ones.
    first.DisableBomb();
    EXPECT_FALSE(blasts.ListBombs[0]->activeSelf());
}

TEST_F(HomingRocketEnemyTest, LivesFiveSecondsThenClearsTheTarget) {
    MissilePoolerEnemy& pool = Pool(1);
    HomingRocketEnemy& rocket = Fire(pool, {0.0f, 0.0f}, 0.0f);
    // Far away and without a collider, so only the lifetime can end this flight.
    rig->ClosestPlayer = &Point({0.0f, 1000.0f});
    // The checks sit on both sides of the limit: still flying at 4.9 s, gone at 4.9 + 0.2 = 5.1 s.
    Seconds(4.9);
    EXPECT_TRUE(rocket.gameObject().activeSelf());
    EXPECT_EQ(HomingRocketEnemy::instance.ptr(), &rocket);
    Seconds(0.2);
    EXPECT_FALSE(rocket.gameObject().activeSelf());
    EXPECT_FALSE(rig->ClosestPlayer);
    EXPECT_EQ(pool.GetPooledObject(), &rocket.gameObject());
}

// The pools: copies made once, parked under the pool, handed out first-free in creation order.
TEST_F(HomingRocketEnemyTest, EveryPoolHandsOutItsFirstFreeCopyAndNeverGrows) {
    // One table row per pool type, so both run through the same checks: make builds the pool and
    // returns its list of copies, and take asks it for a free one.
    struct Pool {
        const char* name;
        std::function<std::vector<engine::Ref<GameObject>>&()> make;
        std::function<GameObject*()> take;
    };
    // The lambdas capture these pointers by reference, so make must run before take: until then
    // they are null.
    MissilePoolerEnemy* rockets = nullptr;
    BombEffectPooler* blasts = nullptr;
    const Pool pools[] = {
        {"rockets",
         [&]() -> auto& {rockets = &MakePool<MissilePoolerEnemy>(RocketTemplate<HomingRocketEnemy>(), 3);
    return rockets->ListMissiles;
}
, [&] { return rockets->GetPooledObject(); }
}  // namespace
, {"blasts", [&]() -> auto& {blasts = &MakeBlastPool(3);
return blasts->ListBombs;
}
, [&] { return blasts->GetBombs(); }
}
,
}
;
for (const Pool& pool : pools) {
    SCOPED_TRACE(pool.name);
    auto& copies = pool.make();
    ASSERT_EQ(copies.size(), 3u);
    for (const auto& copy : copies) EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copies[1]->transform().parent(), &copies[0]->transform().parent()->gameObject().transform());
    // Asking for a copy does not reserve it. Each must be activated before the next request, or
    // the pool would hand out the same one again.
    for (const auto& copy : copies) {
        ASSERT_EQ(pool.take(), copy.get());
        copy->SetActive(true);
    }
    EXPECT_EQ(pool.take(), nullptr);
    // Freeing the middle copy shows that the pool searches for an inactive one and does not just
    // count upwards.
    copies[1]->SetActive(false);
    EXPECT_EQ(pool.take(), copies[1].get());
    EXPECT_EQ(copies.size(), 3u);
    ClearProps();
}
}

TEST_F(HomingRocketEnemyTest, TheBlastPoolTakesItsCopiesWithItEvenOnesMovedElsewhere) {
    BombEffectPooler& blasts = MakeBlastPool(2);
    const engine::Ref<GameObject> moved = blasts.ListBombs[1];
    // Without a parent, the copy is no longer reached by destroying the pool's object and its
    // children, so the pool itself has to destroy what it lists.
    moved->transform().SetParent(nullptr);
    runtime().Destroy(blasts.gameObject());
    Frames(1);
    EXPECT_FALSE(moved);
}

class BlastStateTest : public level_objects_test::LevelObjectsScene {
protected:
    // The skeleton gets its data and the pool its skeleton and clip name before the frame runs,
    // because that frame starts the blast animation from them.
    BombEffectPooler& PoolWithSkeleton() {
        auto data = std::make_shared<engine::SkeletonData>();
        data->animations = {{"Boom", 1.0f}, {"Smoke", 1.0f}};
        GameObject& object = GameObject::Create("Blasts");
        auto& skeleton = object.AddComponent<engine::SkeletonAnimation>();
        skeleton.Initialize(data);
        auto& pool = object.AddComponent<BombEffectPooler>();
        pool.skeletonAnimation = &skeleton;
        pool.Blast = "Boom";
        Frames(1);
        return pool;
    }
    // Returns the entry on track 0. Comparing the pointers tells a clip that kept running from the
    // same clip started again, which comparing names could not.
    static std::shared_ptr<engine::TrackEntry> Playing(BombEffectPooler& pool) {
        return pool.skeletonAnimation->state().GetCurrent(0);
    }
};

TEST_F(BlastStateTest, EnemyBlastLoopsTheClipSlowlyAndOnlyOnce) {
    BombEffectPooler& pool = PoolWithSkeleton();
    const auto started = Playing(pool);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->animationName(), "Boom");
    EXPECT_TRUE(started->loop);
    EXPECT_FLOAT_EQ(started->timeScale, BombEffectPooler::kBlastTimeScale);
    EXPECT_EQ(pool.currentAnimation, "Boom");

    // The first call asks for the clip already playing and the second for a state with no blast.
    // Both must leave the running entry alone.
    pool.SetBlastState("EnemyBlast");
    pool.SetBlastState("Idle");
    EXPECT_EQ(Playing(pool), started);  // not restarted, not replaced
    EXPECT_EQ(pool.currentAnimation, "Boom");

    pool.SetAnimForBlast("Smoke", false, 1.0f);
    EXPECT_EQ(Playing(pool)->animationName(), "Smoke");
    EXPECT_FALSE(Playing(pool)->loop);
    // The guard against restarting looks at what is playing now, not at whether the blast ever
    // ran: with Smoke on the track, the same state starts Boom again.
    pool.SetBlastState("EnemyBlast");
    EXPECT_EQ(Playing(pool)->animationName(), "Boom");
}

}  // namespace
