// The bike body's zones, boosts, slow motion, missile hint and finish, in a real gameplay scene.
#include "bike/Bike_Body_script.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <set>

#include "BikeRaceScene.h"
#include "animation/Animation.h"
#include "bike/Bike_Controller.h"
#include "bike/CameraFollow2D.h"
#include "bike/Camera_Shake.h"
#include "bike/GamePlay.h"
#include "bike/LerpMe.h"
#include "bike/LevelManager.h"
#include "bike/Rider.h"
#include "core/Camera.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Time.h"
#include "home/MainManager.h"
#include "level_objects/MissilePooler.h"
#include "opponents/Bike_Controller_enemy.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GameplayManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/Tags.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace {

using bike_test::RaceSceneTest;

// Looked up anew on each call, because every Race loads the scene again and a reference kept from
// one case to the next would point at the earlier bike.
Bike_Controller& Bike() {
    return *Bike_Controller::instance.ptr();
}

// The shake counts as on while its component on the followed camera's object is enabled; the
// camera's movement itself is not measured.
bool ShakeOn() {
    return CameraFollow2D::instance->Maincam->gameObject().GetComponent<Camera_Shake>()->enabled();
}

// Asks the second HUD animation for this one clip by name, so another clip playing there does not
// count as the hint.
bool MissilePulse() {
    return GamePlay::ins->hudAnimation[1]->IsPlaying("PulseAnimation");
}

class BikeBodyTest : public RaceSceneTest {};

// One row of the zone table test. No frame runs between before, the zone entry and after, so an
// effect that comes only in a later frame or a delayed call would fail its row.
struct ZoneCase {
    const char* tag;
    std::function<void()> before;  // puts the state the zone must change
    std::function<bool()> after;   // the zone's effect is seen
};

// Each row gets its own scene load, and the last row depends on that: it expects the bike alive
// and the level unfinished, though the Water and Finish rows above it have set both.
TEST_F(BikeBodyTest, EachZoneTagHasItsEffect) {
    // These lambdas read the live value when a row is checked, not when the table is built, so
    // they follow the bike of the scene loaded for that row.
    const auto gravityY = [] { return engine::Physics2D::gravity().y; };
    const auto frontMass = [] { return Bike().frontWheelRB2D->mass(); };
    const auto rearMass = [] { return Bike().rearWheelRB2D->mass(); };
    const auto nothing = [] {};
    const ZoneCase cases[] = {
        {"Camera_Zoom_in", nothing, [] { return CameraFollow2D::CamType == CameraMode::ZoomIn; }},
        {"Camera_Zoom_Out", nothing, [] { return CameraFollow2D::CamType == CameraMode::ZoomOut; }},
        {"Camera_Zoomin_20Ortho", nothing,
         [] { return CameraFollow2D::CamType == CameraMode::ZoomOutOrtho; }},
        {"Camera_Mode_5", nothing, [] { return CameraFollow2D::CamType == CameraMode::Mode5Cam; }},
        {"AccOff", [] { Bike().isforcefullyBrake = false; }, [] { return Bike().isforcefullyBrake; }},
        {"AccOn", [] { Bike().isforcefullyBrake = true; }, [] { return !Bike().isforcefullyBrake; }},
        {"isGround", [] { Bike().isGrounded = false; }, [] { return Bike().isGrounded; }},
        {"Low_Gravity", nothing, [&] { return gravityY() == -1.0f; }},
        {"Semi_Low_Gravity", nothing, [&] { return gravityY() == -5.0f; }},
        {"Low_Gravity_False",
         [] {
             // Gravity is lowered first, so that the -20 seen afterwards must come from the zone
             // and not from the normal setting.
             engine::Physics2D::SetGravity({0.0f, -1.0f});
         },
         [&] { return gravityY() == -20.0f; }},
        {"lightOn", nothing, [] { return Bike_Body_script::instance->bikeLight->activeSelf(); }},
        {"lightOff", [] { Bike_Body_script::instance->bikeLight->SetActive(true); },
         [] { return !Bike_Body_script::instance->bikeLight->activeSelf(); }},
        {"massincrease", nothing, [&] { return frontMass() == 6.0f && rearMass() == 1.0f; }},
        {"massincreaseBK", nothing, [&] { return rearMass() == 6.0f && frontMass() == 1.5f; }},
        {"massdef", [] { Bike().frontWheelRB2D->SetMass(6.0f); }, [&] { return frontMass() == 1.5f; }},
        {"massdefBk", [] { Bike().rearWheelRB2D->SetMass(6.0f); }, [&] { return rearMass() == 1.0f; }},
        {"DisOff", nothing,
         [] {
             // The tags read the other way round from what one might expect: DisOff leaves the
             // front wheel on continuous detection, and DisOn puts it back to discrete.
             return Bike().frontWheelRB2D->collisionDetectionMode() ==
                    engine::CollisionDetectionMode2D::Continuous;
         }},
        {"DisOn",
         [] {
             // Starts from continuous, so that the change to discrete can be seen.
             Bike().frontWheelRB2D->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
         },
         [] {
             return Bike().frontWheelRB2D->collisionDetectionMode() ==
                    engine::CollisionDetectionMode2D::Discrete;
         }},
        {"addforce", nothing, [] { return Bike_Body_script::instance->adforcebool; }},
        {"addforcearrow", nothing, [] { return Bike_Body_script::instance->adforceArrowBool; }},
        {"movetrans", nothing, [] { return Bike_Body_script::instance->movetransform; }},
        {"moveup", nothing, [] { return Bike_Body_script::instance->moveup; }},
        {"LerpLeft", [] { LerpMe::LerpRight = LerpMe::LerpReset = true; },
         [] { return LerpMe::LerpLeft && !LerpMe::LerpRight && !LerpMe::LerpReset; }},
        {"LerpRight", [] { LerpMe::LerpLeft = LerpMe::LerpReset = true; },
         [] { return LerpMe::LerpRight && !LerpMe::LerpLeft && !LerpMe::LerpReset; }},
        {"LerpReset", [] { LerpMe::LerpLeft = LerpMe::LerpRight = true; },
         [] { return LerpMe::LerpReset && !LerpMe::LerpLeft && !LerpMe::LerpRight; }},
        {"MissileCount", [] { GamePlay::MissileCount = 2; },
         [] { return GamePlay::MissileCount == 3 && GamePlay::ins->MissileText->text == "3"; }},
        {"Water", nothing, [] { return Rider::isPlayerDead.get(); }},
        {"AutoAccelrate", nothing, [] { return Bike().isAutoAccelrate && Bike().movement == 4500.0f; }},
        {"Finish", nothing, [] { return LevelManager::instance->Comp; }},
        // A tag outside the table changes nothing the table touches.
        {"Untagged", [] { Bike().isforcefullyBrake = true; },
         [&] {
             // The brake was switched on beforehand and must still be on, which shows that the
             // unknown tag did not act like AccOn. The other values must be the ones a fresh race
             // has.
             return Bike().isforcefullyBrake && gravityY() == -20.0f && !Rider::isPlayerDead &&
                    !LevelManager::instance->Comp && !Bike().isAutoAccelrate;
         }},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.tag);
        Race(GameModes::kCampaign);
        // Cleared after the load and before the row's own setup, so a boost seen afterwards was
        // started by the zone under test.
        Bike().isAutoAccelrate = false;
        c.before();
        Enter(c.tag);
        EXPECT_TRUE(c.after());
    }
}

// A tag listed twice would leave its second effect unreachable; one the level files cannot carry never fires.
TEST(BikeBodyZoneTableTest, EachTagAppearsOnceAndIsALevelTag) {
    std::set<std::string_view> seen;
    // Walks the body's own table, so a newly added effect is checked without touching this test.
    // The insert reports false in its second member when the tag was already seen.
    for (const Bike_Body_script::ZoneEffect& effect : Bike_Body_script::ZoneEffects()) {
        SCOPED_TRACE(effect.tag);
        EXPECT_TRUE(seen.insert(effect.tag).second);
        EXPECT_NE(std::ranges::find(Tags::Level, effect.tag), std::end(Tags::Level));
    }
}

// The second zone comes while the first one's auto-off is still pending, and must not push it
// back. With a boost of about 2 s, a restarted delay would run until about 3 s and the checks at
// 2.1 s would find the boost still on.
TEST_F(BikeBodyTest, ASecondBoostEndsWithTheFirstOnesAutoOff) {
    Race(GameModes::kCampaign);
    Enter("AutoAccelrate");
    EXPECT_TRUE(Bike().isAutoAccelrate);
    EXPECT_TRUE(Bike_Body_script::instance->collector->activeSelf());
    EXPECT_FALSE(Bike_Body_script::instance->OldTrail->activeSelf());
    EXPECT_TRUE(CameraFollow2D::instance->boostSound->activeSelf());
    Seconds(1.0);
    Enter("AutoAccelrate");
    Seconds(1.1);  // 2.1 s after the first, 1.1 s after the second
    EXPECT_FALSE(Bike().isAutoAccelrate);
    // The motor speed falls back to the normal 3500 from the 4500 of a campaign boost, and the
    // trail, the collector and the sound change back with it.
    EXPECT_EQ(Bike().movement, 3500.0f);
    EXPECT_FALSE(Bike_Body_script::instance->collector->activeSelf());
    EXPECT_TRUE(Bike_Body_script::instance->OldTrail->activeSelf());
    EXPECT_FALSE(CameraFollow2D::instance->boostSound->activeSelf());
}

// Same zone and same duration as in the campaign, with lower speeds: 4000 instead of 4500 during
// the boost, and 3200 instead of 3500 after it.
TEST_F(BikeBodyTest, ChallengeZoneBoostIsSlowerAndSettlesAt3200) {
    Race(GameModes::kChallenge);
    Enter("AutoAccelrate");
    EXPECT_EQ(Bike().movement, 4000.0f);
    Seconds(2.1);
    EXPECT_EQ(Bike().movement, 3200.0f);
}

TEST_F(BikeBodyTest, ButtonBoostHoldsTheButtonUntilAutoOff) {
    Race(GameModes::kPvp);
    // One charge is put in hand before the button is pressed, since this boost is paid for from
    // the count and not given by a zone.
    LevelManager::BoostCount = 1;
    LevelManager::instance->ApplyBoost();
    EXPECT_TRUE(LevelManager::instance->boostApplied);
    EXPECT_TRUE(Bike().isAutoAccelrate);
    EXPECT_EQ(Bike().movement, 4500.0f);
    Seconds(2.1);
    EXPECT_FALSE(LevelManager::instance->boostApplied);
    EXPECT_FALSE(Bike().isAutoAccelrate);
}

// The end zone and the auto-off clear different things. The zone stops the speed at once but
// leaves the pending call alone, and that call later releases boostApplied; cancelling it in the
// zone would leave the button held.
TEST_F(BikeBodyTest, BoostEndZoneStopsAtOnceAndTheFirstAutoOffStillRuns) {
    Race(GameModes::kPvp);
    Body().BoostByUser();
    Enter("AutoAccelrate_false");
    EXPECT_FALSE(Bike().isAutoAccelrate);
    EXPECT_EQ(Bike().movement, 3500.0f);
    EXPECT_TRUE(LevelManager::instance->boostApplied);  // only AutoOff frees the button
    Seconds(2.1);
    EXPECT_FALSE(LevelManager::instance->boostApplied);
}

// In these modes a boost zone is a pickup: the count goes from 0 to 1 with the first tag and to 2
// with the second, while the bike keeps its speed. The player spends the charges later with the
// button.
TEST_F(BikeBodyTest, BoostZonesGiveChargesInOpponentModes) {
    for (int mode :
         {GameModes::kPvp, GameModes::kSkyHigh, GameModes::kMissileAttack, GameModes::kMultiplayer}) {
        SCOPED_TRACE(mode);
        Race(mode);
        LevelManager::BoostCount = 0;
        Bike().isAutoAccelrate = false;
        Enter("AutoAccelrate");
        Enter("AutoAccelrate2");
        EXPECT_EQ(LevelManager::BoostCount.get(), 2);
        EXPECT_FALSE(Bike().isAutoAccelrate);
    }
}

TEST_F(BikeBodyTest, AutoAccelrate2FiresOncePerLoadAndAutoAccelrateOnEveryEntry) {
    Race(GameModes::kCampaign);
    // Both zones are kept and entered again by hand, because Enter makes a new zone on each call
    // and could not show what a second entry into the same one does.
    engine::Collider2D& once = Zone("AutoAccelrate2");
    engine::Collider2D& every = Zone("AutoAccelrate");
    Body().OnTriggerEnter2D(once);
    EXPECT_TRUE(Bike().isAutoAccelrate);
    // The one-shot zone works by disabling its own collider, so physics would report no further
    // entry until the scene is loaded again.
    EXPECT_FALSE(once.enabled());
    Body().OnTriggerExit2D(once);
    Seconds(2.1);
    // The first boost must be over here, or the last check would pass on what is left of it
    // without the second entry having done anything.
    ASSERT_FALSE(Bike().isAutoAccelrate);

    Body().OnTriggerEnter2D(every);
    Body().OnTriggerExit2D(every);
    Seconds(2.1);
    Body().OnTriggerEnter2D(every);
    EXPECT_TRUE(Bike().isAutoAccelrate);
}

// The fixed step shrinks with the time scale, 0.02 x 0.1 = 0.002, so physics keeps its number of
// steps per real second. The second zone at 1.0 s does not extend the slow motion: it still holds
// at 1.9 s and is over at 2.1 s.
TEST_F(BikeBodyTest, SlowMotionTwiceReturnsToNormalAtTheFirstRestore) {
    Race(GameModes::kCampaign);
    Enter("slomo");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.002f);
    Seconds(1.0);
    Enter("slomo");
    Seconds(0.9);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    // At a scale of 0.1 these 2.1 real seconds are only about 0.21 s of game time, so the restore
    // has to be timed by the unscaled clock.
    Seconds(0.2);  // 2.1 real seconds after the first zone
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

// The values lie on either side of the limit of 150, which itself does not shake: a standing bike
// leaves the camera still, and 151 is just enough. By 2.1 s the shake must be off in both cases.
TEST_F(BikeBodyTest, ShakeZoneShakesOnlyAFastBikeAndSwitchesOff) {
    for (float acceleration : {0.0f, 151.0f}) {
        SCOPED_TRACE(acceleration);
        Race(GameModes::kCampaign);
        Bike().accelration = acceleration;
        Enter("shake");
        EXPECT_EQ(ShakeOn(), acceleration > 150.0f);
        Seconds(2.1);
        EXPECT_FALSE(ShakeOn());
    }
}

// A pickup case. countBefore is the number in hand before the zone adds one, so 4 stands for a
// pickup that makes five.
struct HintCase {
    int level;
    int countBefore;
    int flipControls;
    bool pulses;
};

// The pulse needs at least five missiles after the pickup, a level up to 35 and unmirrored
// controls. The cases with false break one of these conditions each, so a failure points at the
// condition that went wrong.
TEST_F(BikeBodyTest, MissilePickupPulsesTheButtonSevenSecondsLater) {
    const HintCase cases[] = {
        {1, 4, 0, true},    // the fifth missile
        {35, 7, 0, true},   // the last level with the hint
        {36, 4, 0, false},  // past it
        {1, 3, 0, false},   // only four in hand
        {1, 4, 1, false},   // mirrored controls
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " count " << c.countBefore);
        // Set before Race so that the scene loads with the chosen controls; the missile count is
        // set after it, so the load cannot overwrite it.
        PrefKeys::flipControls.Set(c.flipControls);
        Race(GameModes::kCampaign, c.level);
        GamePlay::MissileCount = c.countBefore;
        Enter("MissileCount");
        // The button's second child lights up at once on a pickup, even in the cases where no
        // pulse follows.
        EXPECT_TRUE(GamePlay::ins->MissileBtn->transform().GetChild(1).gameObject().activeSelf());
        // The two waits bracket the seven-second delay: nothing yet at 6.9 s, then the expected
        // outcome at 7.1 s.
        Seconds(6.9);
        EXPECT_FALSE(MissilePulse());
        Seconds(0.2);
        EXPECT_EQ(MissilePulse(), c.pulses);
    }
}

TEST_F(BikeBodyTest, FinishOutsidePvpCompletesAtOnceAndEndsTheRaceThreeSecondsLater) {
    Race(GameModes::kCampaign);
    GamePlay::MissileCount = 4;
    LevelManager::BoostCount = 3;
    // The chest count is a stored preference that may already be above zero, so the test compares
    // with its starting value.
    const int chests = PrefKeys::VictoryChest.Get();
    // The trigger hangs under a separate parent because the camera must turn to the parent of the
    // zone, not to the zone itself.
    auto& line = engine::GameObject::Create("FinishLine");
    engine::Collider2D& trigger = Zone("Finish");
    trigger.transform().SetParent(&line.transform());
    Body().OnTriggerEnter2D(trigger);

    EXPECT_TRUE(Body().islevelComplete);
    EXPECT_FALSE(Manager().raceHasStarted);
    EXPECT_FALSE(Manager().hudCanvas->activeSelf());
    EXPECT_EQ(CameraFollow2D::CamType.get(), CameraMode::Finish);
    EXPECT_EQ(CameraFollow2D::instance->target.get(), &line);
    // Finishing takes three from each count: 4 missiles become 1, and 3 boosts become 0.
    EXPECT_EQ(GamePlay::MissileCount.get(), 1);
    EXPECT_EQ(LevelManager::BoostCount.get(), 0);
    Seconds(2.9);
    EXPECT_EQ(PrefKeys::VictoryChest.Get(), chests);
    Seconds(0.2);
    EXPECT_EQ(PrefKeys::VictoryChest.Get(), chests + 1);  // the race was paid and counted
}

// Unlike the other modes, PvP fixes the winner at the line but holds back completion. The result
// is already 1 on entry, while islevelComplete and the result component wait until the three
// seconds are over.
TEST_F(BikeBodyTest, PvpFinishStaysIncompleteForThreeSeconds) {
    Race(GameModes::kPvp);
    auto& opponent = engine::GameObject::Create("Opponent").AddComponent<Bike_Controller_enemy>();
    Bike_Controller_enemy::instance = engine::Ref<Bike_Controller_enemy>(&opponent);
    Bike_Controller_enemy::RaceResult = 2;  // undecided, as when the opponent is created
    Enter("Finish");
    EXPECT_FALSE(Body().islevelComplete);
    EXPECT_EQ(Bike_Controller_enemy::RaceResult.get(), 1);  // the opponent is still on the course
    Seconds(2.9);
    EXPECT_FALSE(Body().islevelComplete);
    EXPECT_FALSE(Manager().levelRaceComplete->enabled());
    Seconds(0.2);
    EXPECT_TRUE(Manager().levelRaceComplete->enabled());  // the race result, and the bike released
    // Checked on the reference itself: once the bike is released, Body() would dereference an
    // empty instance.
    EXPECT_FALSE(Bike_Body_script::instance);
}

// Only the line-up mode moves the streaks. From 2 wins and 1 loss, a win gives 3 and 0 and a
// defeat gives 0 and 2, so each outcome also resets the opposite streak; PvP leaves 2 and 1 as
// they were.
TEST_F(BikeBodyTest, TheOpponentsFinishDecidesTheRaceAndTheLineUpStreaks) {
    const struct Case {
        const char* what;
        int mode;
        bool opponentHome;  // the registered opponent crossed the line first
        int result;         // RaceResult after the player's finish
        int wins, losses;   // line-up streaks after it, from 2 wins and 1 loss
    } cases[] = {
        {"PvP, player first", GameModes::kPvp, false, 1, 2, 1},
        {"PvP, opponent first", GameModes::kPvp, true, 2, 2, 1},
        {"line-up, player first", GameModes::kMultiplayer, false, 1, 3, 0},
        {"line-up, opponent first", GameModes::kMultiplayer, true, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Race(c.mode);
        auto& opponent = engine::GameObject::Create("Opponent").AddComponent<Bike_Controller_enemy>();
        Bike_Controller_enemy::instance = engine::Ref<Bike_Controller_enemy>(&opponent);
        // Starts at the value that also means a defeat, so a won case has to change it to 1 and
        // cannot pass on the starting state.
        Bike_Controller_enemy::RaceResult = 2;
        opponent.RaceEnd = c.opponentHome;
        Bike_Controller_enemy::constantWins = 2;
        Bike_Controller_enemy::constantLosses = 1;
        // Seeded with a value other than 0, so that the 0 written for a lost PvP race can be told
        // from no write at all.
        PrefKeys::CompletionValue.Set(7);
        Enter("Finish");
        EXPECT_EQ(Bike_Controller_enemy::RaceResult.get(), c.result);
        EXPECT_EQ(Bike_Controller_enemy::constantWins.get(), c.wins);
        EXPECT_EQ(Bike_Controller_enemy::constantLosses.get(), c.losses);
        // Only a lost PvP race writes its completion value.
        EXPECT_EQ(PrefKeys::CompletionValue.Get(), c.mode == GameModes::kPvp && c.opponentHome ? 0 : 7);
    }
}

// Two delayed calls are pending when the body goes: the results after three seconds and the end of
// slow motion. The first must die with the body, but the second cannot simply be dropped, since
// the time scale is global and would stay at 0.1.
TEST_F(BikeBodyTest, DestroyingTheBodyCancelsItsPendingCallsButEndsSlowMotionAtOnce) {
    Race(GameModes::kCampaign);
    const int chests = PrefKeys::VictoryChest.Get();
    Enter("Finish");
    Enter("slomo");
    engine::Destroy(Body().gameObject());  // the bike body is the bike's root
    // One frame lets the destruction take effect. It is far shorter than the slow motion's two
    // seconds, so normal speed here comes from the destruction and not from the timer.
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);  // a respawned bike rides at normal speed
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    // Waits well past the three seconds after which a finish pays out.
    Seconds(4.0);
    EXPECT_EQ(PrefKeys::VictoryChest.Get(), chests);  // no results
}

TEST_F(BikeBodyTest, MissileShootFiresFromThePoolAtTheBodyUntilEveryMissileIsInFlight) {
    Race(GameModes::kMissileAttack);
    auto& pool = engine::GameObject::Create("Missiles").AddComponent<MissilePooler>();
    pool.Missile = {"Missile", {}};
    pool.TotalMissiles = 2;
    // The pool fills its list in this frame; ListMissiles is indexed below and must not be empty
    // by then.
    Frames(1);
    const engine::Transform& body = Body().transform();
    for (int shot = 0; shot < 2; ++shot) {
        SCOPED_TRACE(shot);
        Body().MissileShoot();
        engine::GameObject& missile = *pool.ListMissiles[shot];
        EXPECT_TRUE(missile.activeSelf());
        EXPECT_EQ(Body().missileObj.get(), &missile);
        // No frame runs between the shot and these checks, so neither the missile nor the bike has
        // moved and the two poses can be compared directly.
        EXPECT_FLOAT_EQ(missile.transform().position().x, body.position().x);
        EXPECT_FLOAT_EQ(missile.transform().eulerZ(), body.eulerZ());
    }
    // With both missiles in flight the third shot finds none free: missileObj stays on the second
    // one and the pool does not grow.
    Body().MissileShoot();
    EXPECT_EQ(Body().missileObj.get(), pool.ListMissiles[1].get());
    EXPECT_EQ(pool.ListMissiles.size(), 2u);
}

// The two counts stand on either side of the limit: with 5 set before the shot the pending hint is
// dropped, with 6 it stays.
TEST_F(BikeBodyTest, MissileShootCancelsThePendingHintOnceFiveOrFewerAreLeft) {
    for (int count : {5, 6}) {
        SCOPED_TRACE(count);
        Race(GameModes::kMissileAttack);
        auto& pool = engine::GameObject::Create("Missiles").AddComponent<MissilePooler>();
        pool.Missile = {"Missile", {}};
        pool.TotalMissiles = 1;
        Frames(1);
        GamePlay::MissileCount = count;
        // The hint is scheduled by hand, so the test needs no pickup and depends only on the count
        // and the shot. The shot follows at once, well before the delay could run out and clear
        // the call by itself.
        Body().Invoke(Bike_Body_script::kMissileArrow, Bike_Body_script::kMissileArrowDelay);
        Body().MissileShoot();
        EXPECT_EQ(Body().IsInvoking(Bike_Body_script::kMissileArrow), count > 5);
    }
}

}  // namespace
