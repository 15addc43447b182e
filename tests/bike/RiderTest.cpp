// The rider's crash and the bike parts' ground and obstacle contacts, in a real gameplay scene.
#include "bike/Rider.h"

#include <gtest/gtest.h>

#include <functional>

#include "BikeRaceScene.h"
#include "bike/Bike_Body_script.h"
#include "bike/Bike_Controller.h"
#include "bike/CameraFollow2D.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "bike/bodypartstrgger_frtyre.h"
#include "core/GameObject.h"
#include "level_objects/BombEffectPooler.h"
#include "physics/Rigidbody2D.h"
#include "race/GameplayManager.h"
#include "state/GameModes.h"

namespace {

// Crashes the rider in a loaded race and follows what comes after: the ragdoll, the camera, the
// blast and the respawn or the failure. The tests call the contact handlers directly, with a
// trigger zone or a hand-made collision carrying the wanted tag, so no physics has to bring the
// objects together. The rider is looked up again on each call because a new race or a respawn can
// bring a new one. Delayed results are reached by letting seconds pass: about 1 s for the line-up
// race and 4 s for the others.
Rider& TheRider() {
    return *Rider::instance.ptr();
}

class RiderTest : public bike_test::RaceSceneTest {
protected:
    /// The rider's trigger touching something tagged `tag`.
    void RiderTouches(const std::string& tag) { TheRider().OnTriggerEnter2D(Zone(tag)); }
    /// A blast pool of one in the scene.
    BombEffectPooler& OneBlastPool() {
        auto& pool = engine::GameObject::Create("Blasts").AddComponent<BombEffectPooler>();
        pool.BombEffect = {"Blast", {}};
        pool.TotalBombs = 1;
        // One frame lets the pool fill itself, so the callers can read ListBombs[0] straight away.
        Frames(1);
        return pool;
    }
    /// A part's collision with an object tagged `tag`.
    engine::Collision2D Contact(const std::string& tag) {
        auto& other = engine::GameObject::Create("Other");
        other.tag = tag;
        // Only the other object is filled in; the handlers called with this have nothing but its
        // tag to go by.
        engine::Collision2D c;
        c.gameObject = &other;
        return c;
    }
};

TEST_F(RiderTest, ContactCrashesInEveryModeButTheLineUpRace) {
    for (int mode : {1, 2, 3, 4, 5, 6}) {
        for (const char* tag : {"Ground", "playerCollide", "Water"}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " " << tag);
            Race(mode);
            // Two lives mean that the free respawn is still to be had; the crash uses it, 2 − 1 =
            // 1.
            GameplayManager::LivesLeft = 2;
            // Remembered so that the respawn can be told from a mere reactivation. After the 4.1 s
            // it is compared as an address and not followed.
            engine::GameObject* bike = Manager().playerObject.get();
            Rider& rider = TheRider();
            // The throttle is held at the moment of contact, so the check below shows that the
            // crash lets go of it.
            GamePlay::ins->isForward = true;
            RiderTouches(tag);
            EXPECT_FALSE(GamePlay::ins->isForward);
            EXPECT_TRUE(Rider::isPlayerDead);
            EXPECT_FALSE(bike->activeSelf());
            // The wheel has been taken off the bike, which by now is switched off with whatever
            // still hangs on it.
            EXPECT_EQ(rider.fr_Wheel->transform().parent(), nullptr);
            ASSERT_TRUE(rider.deadBody);
            EXPECT_EQ(CameraFollow2D::instance->target.get(), &rider._ragdollChest->gameObject());
            Seconds(4.1);  // the verdict: the free respawn
            EXPECT_EQ(GameplayManager::LivesLeft.get(), 1);
            EXPECT_NE(Manager().playerObject.get(), bike);
            EXPECT_FALSE(Rider::isPlayerDead);
        }
    }
}

TEST_F(RiderTest, LineUpCrashPutsTheBikeBackUprightAndHigher) {
    Race(GameModes::kMultiplayer);
    engine::GameObject& bike = *Manager().playerObject.get();
    // Tilted by 30 degrees, the 3 units along the bike's own up axis raise it by 3 × cos 30 = 2.6.
    // The check for more than 2 leaves 0.6 for the fall after it returns.
    bike.transform().SetEulerZ(30.0f);
    const float y = bike.transform().position().y;
    RiderTouches("Ground");
    EXPECT_FALSE(Rider::isPlayerDead);
    EXPECT_FALSE(bike.activeSelf());
    Seconds(1.05);
    EXPECT_TRUE(bike.activeSelf());
    EXPECT_FLOAT_EQ(bike.transform().eulerZ(), 0.0f);
    EXPECT_GT(bike.transform().position().y, y + 2.0f);  // 3 up along its tilted up axis, less the fall
}

TEST_F(RiderTest, SecondContactDoesNothing) {
    Race(GameModes::kCampaign);
    Rider& rider = TheRider();
    rider.failOnCollision();
    engine::GameObject* ragdoll = rider.deadBody.get();
    // The target is cleared as a marker: a second crash that ran through would aim the camera at a
    // ragdoll again.
    CameraFollow2D::instance->target = nullptr;
    rider.failOnCollision();
    EXPECT_EQ(rider.deadBody.get(), ragdoll);
    EXPECT_FALSE(CameraFollow2D::instance->target);
}

TEST_F(RiderTest, NoCrashBeforeTheStartOrAfterTheFinish) {
    Race(GameModes::kCampaign);
    Manager().raceHasStarted = false;
    RiderTouches("Ground");
    EXPECT_FALSE(Rider::isPlayerDead);
    Manager().raceHasStarted = true;
    LevelManager::instance->Comp = true;
    // The key is held on purpose. After the finish a contact no longer crashes the rider, but it
    // still releases the controls.
    GamePlay::ins->isRight = true;
    RiderTouches("Ground");
    EXPECT_FALSE(Rider::isPlayerDead);
    EXPECT_FALSE(GamePlay::ins->isRight);
}

TEST_F(RiderTest, AttackCrashWithTheFreeRespawnLeftStillFails) {
    Race(GameModes::kCampaign);
    GameplayManager::LivesLeft = 2;
    TheRider().FailFromAttack();
    EXPECT_TRUE(Rider::isPlayerDead);
    // The life goes at the hit itself and not with the verdict 4 s later, so the verdict finds 1
    // and gives no free respawn. An ordinary contact with 2 lives does get one.
    EXPECT_EQ(GameplayManager::LivesLeft.get(), 1);
    Seconds(4.1);
    EXPECT_TRUE(Manager().timeIsPaused);  // the revive panel holds the clock
}

TEST_F(RiderTest, GroundPropKeepsTheFrontTyreGroundedUntilItLeavesTheGround) {
    Race(GameModes::kCampaign);
    bodypartstrgger_frtyre& tyre = *bodypartstrgger_frtyre::instance.ptr();
    Bike_Controller& bike = *Bike_Controller::instance.ptr();
    // Cleared first, so the `true` below can only come from the contact with the prop.
    bike.isgrounded_fr = false;
    tyre.OnCollisionEnter2D(Contact("GroundProp"));
    // Leaving a prop does not clear the flag; only leaving real ground does, as the second pair of
    // calls shows.
    tyre.OnCollisionExit2D(Contact("GroundProp"));
    EXPECT_TRUE(bike.isgrounded_fr);
    tyre.OnCollisionEnter2D(Contact("Ground"));
    tyre.OnCollisionExit2D(Contact("Ground"));
    EXPECT_FALSE(bike.isgrounded_fr);
}

// With isHeadFail set, an obstacle touching the front tyre is ignored; without it the same touch
// is a crash.
TEST_F(RiderTest, ObstacleOnAPartCrashesUnlessHeadFail) {
    for (bool headFail : {true, false}) {
        SCOPED_TRACE(headFail);
        Race(GameModes::kCampaign);
        TheRider().isHeadFail = headFail;
        bodypartstrgger_frtyre::instance->OnCollisionEnter2D(Contact("playerCollide"));
        EXPECT_EQ(Rider::isPlayerDead.get(), !headFail);
    }
}

TEST_F(RiderTest, ObstacleHittingTheBodyCrashes) {
    Race(GameModes::kCampaign);
    // This goes through the body's own handler, a different way in than the tyre's, and must end
    // in the same crash.
    Body().OnCollisionEnter2D(Contact("playerCollide"));
    EXPECT_TRUE(Rider::isPlayerDead);
}

TEST_F(RiderTest, EveryCrashShowsABlastFromThePoolAtTheRider) {
    struct Case {
        const char* name;
        int mode;
        // The crash is stored as a call to be made later, because rider and pool exist only once
        // the race of that round is loaded.
        std::function<void()> crash;
    };
    const Case cases[] = {
        {"contact", GameModes::kCampaign, [this] { RiderTouches("Ground"); }},
        {"attack", GameModes::kCampaign, [] { TheRider().FailFromAttack(); }},
        {"line-up contact", GameModes::kMultiplayer, [this] { RiderTouches("Ground"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Race(c.mode);
        BombEffectPooler& pool = OneBlastPool();
        // Taken before the crash, which switches the bike off and may move things.
        const engine::Vector3 at = TheRider().transform().position();
        c.crash();
        // The pool holds a single blast, so the rider must have borrowed that very object and not
        // made one of its own.
        ASSERT_EQ(TheRider().obj.get(), pool.ListBombs[0].get());
        EXPECT_TRUE(TheRider().obj->activeSelf());
        EXPECT_FLOAT_EQ(TheRider().obj->transform().position().x, at.x);
        EXPECT_FLOAT_EQ(TheRider().obj->transform().position().y, at.y);
    }
}

TEST_F(RiderTest, WithNoBlastFreeACrashStillReachesTheRespawn) {
    for (int mode : {GameModes::kCampaign, GameModes::kMultiplayer}) {
        SCOPED_TRACE(mode);
        Race(mode);
        GameplayManager::LivesLeft = 2;
        BombEffectPooler& pool = OneBlastPool();
        // An active blast counts as in use, and with a pool of one this leaves none to hand out.
        pool.ListBombs[0]->SetActive(true);  // showing elsewhere
        engine::GameObject* bike = Manager().playerObject.get();
        RiderTouches("Ground");
        EXPECT_FALSE(TheRider().obj);
        // Long enough for both endings, the line-up return after 1 s and the verdict after 4 s.
        Seconds(4.1);
        // The line-up race brings the same bike back, so the old pointer may still be used. In the
        // campaign a new bike takes its place, and only the address is compared.
        if (mode == GameModes::kMultiplayer)
            EXPECT_TRUE(bike->activeSelf());
        else
            EXPECT_NE(Manager().playerObject.get(), bike);
    }
}

}  // namespace
