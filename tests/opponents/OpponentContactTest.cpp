// Opponent contact: the player's front attack and rockets against the opponent's health, the back
// attack against the player's five hits, destruction with debris or the line-up respawn, the blast
// pool, banners, emojis, the featured event's crushing count, and keeping the bike upright.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bike/Rider.h"
#include "home/MainManager.h"
#include "level_objects/MissilePoolerEnemy.h"
#include "opponents/Enemy_Rider.h"
#include "opponents/OpponentRig.h"
#include "state/GameModes.h"
#include "state/SoundNames.h"
#include "support/CasePrinter.h"
#include "support/game/RaceSounds.h"

namespace opponents_test {
namespace {

using testing_support::PrintTo;  // table cases print as their names

// The tests reach the opponent in two ways: by calling the driver's hit methods, which isolates
// the rules, or by placing a tagged toucher on it, which also covers the way from collider to hit.
class ContactTest : public OpponentFixture {
protected:
    /// A Missile Attack race with one opponent of `health` next to the player.
    Opponent AttackRace(int health, int mode = GameModes::kMissileAttack) {
        MakeRace(mode, 100.0f);
        // The health is set while the opponent is being built. It counts upwards: -2 is the
        // strongest value used here, and at 1 the next hit destroys.
        return MakeOpponent(100.0f, [&](Bike_Controller_enemy& d) { d.OppoHealth = health; });
    }
    bool InRaceList(const Opponent& o) const {
        // Only addresses are compared and o.root is not read through, so the question may be asked
        // after the opponent is gone.
        for (const auto& bike : race_->enemyBike)
            if (bike.get() == o.root) return true;
        return false;
    }
};

// For the values used here, hitsToDestroy is 2 - health: health 1 takes one hit and health -2
// takes four.
struct HitsCase {
    const char* name;
    int health;
    int hitsToDestroy;
    bool rocket;
};

class HitsToDestroyTest : public ContactTest, public testing::WithParamInterface<HitsCase> {};

TEST_P(HitsToDestroyTest, HealthCountsUpToOneAndTheNextHitDestroys) {
    const HitsCase& c = GetParam();
    Opponent o = AttackRace(c.health);
    // This loop delivers every hit except the fatal one. From -2 the health passes through -1, 0
    // and 1, and the hit after the loop destroys.
    for (int hit = 1; hit < c.hitsToDestroy; ++hit) {
        c.rocket ? o.driver->RocketHit() : o.driver->FrontHit();
        Frames(1);
        ASSERT_TRUE(o.Alive()) << "after hit " << hit;
        EXPECT_EQ(o.driver->OppoHealth, c.health + hit);
        // Pip p goes with the step from −p to 1 − p.
        const int health = c.health + hit;
        // Take a start of -1 and one hit, so health is 0. Pip 1 is gone, as -1 <= -1 and 0 >= 0.
        // Pip 0 still shows, as 0 >= 1 is false. Pip 2 still shows, as -1 <= -2 is false: its step
        // was never taken.
        for (int pip = 0; pip < 3; ++pip)
            EXPECT_EQ(o.pips[pip]->activeSelf(), !(c.health <= -pip && health >= 1 - pip)) << "pip " << pip;
    }
    c.rocket ? o.driver->RocketHit() : o.driver->FrontHit();
    Frames(1);
    EXPECT_FALSE(o.Alive());
    EXPECT_TRUE(race_->enemyBike.empty());
    // The debris has to be detached from the opponent before the destroy takes effect, or it would
    // vanish together with its parent.
    for (GameObject* part : o.debris) {
        EXPECT_TRUE(part->activeSelf()) << "debris stays in the level";
        EXPECT_EQ(part->transform().parent(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Health, HitsToDestroyTest,
    testing::Values(HitsCase{"OneFront", 1, 1, false}, HitsCase{"ZeroFront", 0, 2, false},
                    HitsCase{"MinusOneFront", -1, 3, false}, HitsCase{"MinusTwoFront", -2, 4, false},
                    HitsCase{"OneRocket", 1, 1, true}, HitsCase{"MinusOneRocket", -1, 3, true},
                    HitsCase{"MinusTwoRocket", -2, 4, true}),
    CaseName<HitsCase>);

TEST_F(ContactTest, OneTouchIsOneHitHoweverManyOfTheOpponentsCollidersItMeets) {
    Opponent o = AttackRace(-2);
    // The attack trigger covers chassis and sensor alike.
    GameObject& front = MakeToucher("PlayerFrAttack", 100.0f);
    // Two frames are given so that a second hit from another collider, or from the contact lasting
    // into the next frame, would show as 0 instead of -1.
    Frames(2);
    EXPECT_EQ(o.driver->OppoHealth, -1);
    // The first toucher is removed so that the next change, from -1 to 0, can come from the rocket
    // alone.
    engine::Destroy(front);
    Frames(2);
    // A solid rocket touches the chassis and overlaps the sensor.
    MakeToucher("Rocket", 100.0f, 0.0f, false);
    Frames(2);
    EXPECT_EQ(o.driver->OppoHealth, 0);
}

TEST_F(ContactTest, APooledRocketThatComesBackHitsAgain) {
    Opponent o = AttackRace(-2);
    GameObject& rocket = MakeToucher("Rocket", 100.0f, 0.0f, false);
    Frames(2);
    ASSERT_EQ(o.driver->OppoHealth, -1);
    rocket.SetActive(false);  // back in the pool
    // The frames while it is inactive let the opponent notice that the touch has ended. The same
    // object must then count as a new hit, so a rocket cannot be remembered for good once it has
    // struck.
    Frames(2);
    rocket.SetActive(true);  // fired again, into the same opponent
    Frames(2);
    EXPECT_EQ(o.driver->OppoHealth, 0);
}

TEST_F(ContactTest, ASolidFrontAttackColliderHitsToo) {
    Opponent o = AttackRace(0);
    // The last argument makes the toucher solid, so the hit arrives as a collision and not as a
    // trigger entry.
    MakeToucher("PlayerFrAttack", 100.0f, 0.0f, false);
    Frames(2);
    EXPECT_EQ(o.driver->OppoHealth, 1);
}

TEST_F(ContactTest, TwoFrontHitsInsideTwoSecondsBothSetTheNormalSpeedTheEarlierFirst) {
    Opponent o = AttackRace(-2);
    Bike_Controller_enemy& d = *o.driver;
    d.FrontHit();
    // The surge speed depends on the health step: 55 for the hit from -2 to -1, and 50 for the one
    // from -1 to 0.
    EXPECT_EQ(d.speed, 55.0f);
    Seconds(1.0);
    d.FrontHit();
    EXPECT_EQ(d.speed, 50.0f);
    // The clock now stands at 2.05 s, just past the first surge's end at 2 s. The second hit
    // neither cancelled nor delayed that end.
    Seconds(1.05);
    EXPECT_EQ(d.speed, 20.0f) << "the first surge ends 2 s after the first hit";
    EXPECT_TRUE(d.IsInvoking(Bike_Controller_enemy::kNormalSpeed));
    // A made-up speed is written so that the second recovery can be seen; the speed was already
    // 20, and setting it again would leave no trace.
    d.speed = 40.0f;
    // The second end is due at 1.0 + 1.5 = 2.5 s and is checked at 2.55 s.
    Seconds(0.5);
    EXPECT_EQ(d.speed, 20.0f) << "the second ends 1.5 s after the second hit";
    EXPECT_FALSE(d.IsInvoking(Bike_Controller_enemy::kNormalSpeed));
}

TEST_F(ContactTest, InMissileAttackADamagedOpponentShowsAnEmojiAndSurgesWithItsFlame) {
    // Health 0 becomes 1 with the hit, so the opponent is damaged but survives to show its
    // reactions.
    Opponent o = AttackRace(0);
    o.driver->FrontHit();
    EXPECT_TRUE(o.emoji->activeSelf());
    EXPECT_FALSE(o.driver->EmojiShown.empty());
    EXPECT_TRUE(o.boost[0]->activeSelf() && o.boost[1]->activeSelf());
    EXPECT_TRUE(rig_->boostsoundEnemy->activeSelf());
    EXPECT_TRUE(shake_->enabled());
    Seconds(0.3);
    EXPECT_FALSE(shake_->enabled()) << "the hard shake lasts 0.2 s";
    // This reaches 0.3 + 2.3 = 2.6 s, after the surge's end at 2.5 s and before the emoji's at 3
    // s. The last wait goes on to 3.1 s.
    Seconds(2.3);
    EXPECT_FALSE(o.boost[0]->activeSelf()) << "the surge ended after 2.5 s";
    EXPECT_FALSE(rig_->boostsoundEnemy->activeSelf());
    EXPECT_TRUE(o.emoji->activeSelf());
    Seconds(0.5);
    EXPECT_FALSE(o.emoji->activeSelf()) << "the emoji lasts 3 s";
}

TEST_F(ContactTest, AFrontHitHoldsThePlayerAt2500UntilABoostEndsOrARearHitRecovers) {
    Opponent o = AttackRace(-2);
    Bike_Controller& bike = MakePlayerBike();
    ASSERT_EQ(bike.movement, 3500.0f);
    o.driver->FrontHit();
    EXPECT_EQ(bike.movement, 2500.0f);
    // Three seconds outlast the opponent's own surge, so its recovery has run by now and left the
    // player's movement alone.
    Seconds(3.0);
    EXPECT_EQ(bike.movement, 2500.0f) << "the opponent's recovery does not give it back";

    // A rear hit's recovery writes the player's full movement as well as the opponent's speed. It
    // is due after 0.3 s, so the checks at 0.2 s and 0.4 s stand on either side of it.
    o.driver->RearHit();
    Seconds(0.2);
    EXPECT_EQ(bike.movement, 2500.0f);
    Seconds(0.2);
    EXPECT_EQ(bike.movement, 3500.0f) << "the rear hit's slow-down ends after 0.3 s";

    o.driver->FrontHit();
    ASSERT_EQ(bike.movement, 2500.0f);
    Bike_Body_script& body = player_->AddComponent<Bike_Body_script>();
    body.AutoOff();
    EXPECT_EQ(bike.movement, 3500.0f) << "the end of a boost";
}

TEST_F(ContactTest, ARearHitSlowsTheOpponentOnceFor0Point3Seconds) {
    Opponent o = AttackRace(1);
    Bike_Controller_enemy& d = *o.driver;
    d.RearHit();
    EXPECT_EQ(d.speed, 15.0f);
    Seconds(0.1);
    // A value of its own marks the speed: a second slow-down would put it back to 15.
    d.speed = 18.0f;
    d.RearHit();
    EXPECT_EQ(d.speed, 18.0f) << "no second slow-down while one runs";
    // The time is now 0.35 s after the first hit, so its recovery at 0.3 s has run. The ignored
    // slow-down did not extend it.
    Seconds(0.25);
    EXPECT_EQ(d.speed, 25.0f);
    EXPECT_FALSE(d.SpeedBackfor);
    // Both rear hits count against the player, although only the first one slowed the opponent.
    EXPECT_EQ(d.PlayerHealth, 2);
}

TEST_F(ContactTest, TheFifthRearHitFromOneOpponentWrecksThePlayer) {
    MakeRace(GameModes::kMissileAttack, 100.0f);
    Opponent a = MakeOpponent(100.0f);
    Opponent b = MakeOpponent(100.0f, {}, 20.0f);
    Rider& rider = GameObject::Create("Rider").AddComponent<Rider>();
    race_->raceHasStarted = true;
    Frames(1);
    // One hit from b and four from a make five in total, yet the rider must live: the count is
    // kept by each opponent and not shared.
    b.driver->RearHit();
    for (int hit = 1; hit <= 4; ++hit) {
        a.driver->RearHit();
        Frames(20);
        ASSERT_FALSE(rider.isPlayerDead) << "after " << hit << " from one and 1 from the other";
    }
    a.driver->RearHit();
    EXPECT_TRUE(rider.isPlayerDead);
}

TEST_F(ContactTest, TheBackAttackColliderDealsRearHits) {
    Opponent o = AttackRace(1);
    MakeToucher("PlayerBkAttack", 100.0f);
    Frames(2);
    // PlayerHealth counts the rear hits taken, so it goes up from 0, and two frames of contact
    // still make one hit.
    EXPECT_EQ(o.driver->PlayerHealth, 1);
    EXPECT_EQ(o.driver->speed, 15.0f);
}

TEST_F(ContactTest, ALineUpRocketKillRespawnsThreeUnitsHigherAfter0Point6Seconds) {
    MakeRace(GameModes::kMultiplayer, 100.0f);
    Opponent o = MakeOpponent(100.0f, [](Bike_Controller_enemy& d) {
        d.AIlevel = 2;
        d.OppoHealth = 1;
    });
    // The tilt tells apart a lift along the opponent's own up axis and one straight up, which
    // would leave x unchanged.
    o.root->transform().SetEulerZ(30.0f);
    Frames(1);
    // The pip is hidden by hand, so seeing it again shows that the respawn restored it.
    o.pips[0]->SetActive(false);
    rig_->closest = o.root;
    const engine::Vector3 before = o.root->transform().position();
    o.driver->RocketHit();
    // In the line-up a fatal hit switches the opponent off instead of destroying it, so the same
    // object can come back.
    EXPECT_FALSE(o.root->activeSelf());
    EXPECT_EQ(rig_->closest.get(), nullptr);
    // The checks at 0.55 s and 0.65 s stand on either side of the respawn at 0.6 s.
    Seconds(0.55);
    EXPECT_FALSE(o.root->activeSelf());
    Seconds(0.1);
    ASSERT_TRUE(o.root->activeSelf());
    ASSERT_TRUE(o.Alive());
    const engine::Vector3 after = o.root->transform().position();
    // Along its own up axis, tilted 30° to the left.
    EXPECT_NEAR(after.x - before.x, -1.5f, 0.05f);
    EXPECT_NEAR(after.y - before.y, 3.0f * 0.8660254f, 0.05f);
    EXPECT_EQ(o.driver->OppoHealth, 0) << "profile 2 comes back with two hits to go";
    EXPECT_TRUE(o.pips[0]->activeSelf());
    // The opponent keeps its place in the race list through the respawn and is not entered a
    // second time.
    EXPECT_EQ(race_->enemyBike.size(), 1u);
}

// The restored health is 2 - level, and level - 1 pips come back: level 3 returns with health -1
// and pips 0 and 1.
struct RespawnCase {
    const char* name;
    int level;
    int health;
    bool pip0, pip1;
};

class RespawnTest : public ContactTest, public testing::WithParamInterface<RespawnCase> {};

TEST_P(RespawnTest, TheRespawnRestoresHealthByProfile) {
    const RespawnCase& c = GetParam();
    MakeRace(GameModes::kMultiplayer, 100.0f);
    Opponent o = MakeOpponent(100.0f, [&](Bike_Controller_enemy& d) {
        d.AIlevel = c.level;
        d.OppoHealth = 1;
    });
    // All pips are hidden first, so the ones found showing were switched on by the respawn. Pip 2
    // is not brought back at any of the three levels.
    for (GameObject* pip : o.pips) pip->SetActive(false);
    o.driver->KillEnemy();
    Seconds(0.7);
    EXPECT_EQ(o.driver->OppoHealth, c.health);
    EXPECT_EQ(o.pips[0]->activeSelf(), c.pip0);
    EXPECT_EQ(o.pips[1]->activeSelf(), c.pip1);
    EXPECT_FALSE(o.pips[2]->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Profiles, RespawnTest,
                         testing::Values(RespawnCase{"One", 1, 1, false, false},
                                         RespawnCase{"Two", 2, 0, true, false},
                                         RespawnCase{"Three", 3, -1, true, true}),
                         CaseName<RespawnCase>);

TEST_F(ContactTest, WithNoBlastFreeADestroyStillDestroysOnlyTheExplosionIsMissing) {
    MakeBlastPool(0);
    Opponent o = AttackRace(1);
    o.driver->FrontHit();
    Frames(1);
    EXPECT_FALSE(o.Alive());
    EXPECT_FALSE(InRaceList(o));
    // The debris is released even though no explosion could be shown, so the two do not depend on
    // each other.
    EXPECT_TRUE(o.debris[2]->activeSelf());
}

TEST_F(ContactTest, WithNoBlastFreeARocketStillDamagesAndFreesTheTarget) {
    MakeBlastPool(0);
    Opponent o = AttackRace(-1);
    rig_->closest = o.root;
    o.driver->RocketHit();
    EXPECT_EQ(o.driver->OppoHealth, 0);
    EXPECT_FALSE(o.pips[1]->activeSelf());
    // The target is given up even when no blast can be had. Otherwise the next rocket would still
    // be aimed at this opponent.
    EXPECT_EQ(rig_->closest.get(), nullptr);
}

TEST_F(ContactTest, ADestroyShowsABlastFromThePoolWhereTheOpponentWas) {
    BombEffectPooler& pool = MakeBlastPool(1);
    Opponent o = AttackRace(1);
    // No frame runs after the fatal hit, because the destroy takes effect with the next one and
    // the driver and root are still read below.
    o.driver->FrontHit();
    ASSERT_EQ(pool.ListBombs.size(), 1u);
    GameObject* blast = pool.ListBombs[0].get();
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_EQ(o.driver->Bombobj.get(), blast);
    EXPECT_EQ(blast->transform().position(), o.root->transform().position());
}

TEST_F(ContactTest, ARocketDamageFreesTheSharedTargetAndShowsABlast) {
    BombEffectPooler& pool = MakeBlastPool(2);
    Opponent o = AttackRace(0);
    rig_->closest = o.root;
    o.driver->RocketHit();
    EXPECT_EQ(o.driver->OppoHealth, 1);
    EXPECT_FALSE(o.pips[0]->activeSelf());
    EXPECT_EQ(rig_->closest.get(), nullptr);
    // Damage keeps its blast in obj, while a destroy keeps it in Bombobj. With two blasts in the
    // pool, the first free one is taken.
    EXPECT_EQ(o.driver->obj.get(), pool.ListBombs[0].get());
    EXPECT_TRUE(pool.ListBombs[0]->activeSelf());
}

TEST_F(ContactTest, ARocketBeyondTheHealthStepsDoesNothingWhereAFrontHitDestroys) {
    // Health 3 lies above the last step of 1. A rocket matches no step there and changes nothing,
    // not even the target, whereas a front hit destroys.
    Opponent o = AttackRace(3);
    rig_->closest = o.root;
    o.driver->RocketHit();
    Frames(1);
    EXPECT_TRUE(o.Alive());
    EXPECT_EQ(o.driver->OppoHealth, 3);
    EXPECT_EQ(rig_->closest.get(), o.root);
    o.driver->FrontHit();
    Frames(1);
    EXPECT_FALSE(o.Alive());
}

TEST_F(ContactTest, DestroyingTheOpponentCancelsItsPendingCalls) {
    Opponent o = AttackRace(-2);
    Bike_Controller& bike = MakePlayerBike();
    // The order matters: the rear hit schedules a return to 3500, then the front hit lowers the
    // movement to 2500. If the pending call outlived the opponent, the final check would read
    // 3500.
    o.driver->RearHit();   // SpeedBack in 0.3 s would give the player 3500
    o.driver->FrontHit();  // NormalSpeed, emojiOff, ShakeScript_off pending
    ASSERT_EQ(bike.movement, 2500.0f);
    engine::Destroy(*o.root);
    Seconds(3.0);
    EXPECT_EQ(bike.movement, 2500.0f);
}

// --- Banners ---

class BannerTest : public ContactTest {
protected:
    void SetUp() override {
        // The base fixture goes first, and the sound player is then filled with the named race
        // sounds, so the tests can ask which voice is playing.
        ContactTest::SetUp();
        std::vector<std::string> names;
        for (std::string_view n : RaceSounds::Named) names.emplace_back(n);
        audio_ = &testing_support::RaceSoundPlayer(names);
    }
    /// The texts a run of `hits` shows, letting each voice end before the next hit.
    std::set<std::string> Texts(Bike_Controller_enemy& d, bool destroy, int hits) {
        std::set<std::string> seen;
        for (int i = 0; i < hits; ++i) {
            // The text is cleared before each hit, so what is read afterwards comes from this hit.
            // A hit that shows nothing leaves it empty and is skipped.
            level_->VoiceOverText->text.clear();
            destroy ? d.EnemyHit() : d.CrushHim();
            if (!level_->VoiceOverText->text.empty()) seen.insert(level_->VoiceOverText->text);
            // A playing voice keeps banners away, so hits in quick succession would mostly show
            // none.
            Seconds(2.1);
        }
        return seen;
    }
    GamePlayAudioManager* audio_ = nullptr;
};

TEST_F(BannerTest, DestroyAndDamageEachHaveTheirThreeBanners) {
    Opponent o = AttackRace(1);
    // The banner is drawn at random, so 40 hits are made to see all three. The sets are compared
    // exactly, which also rules out a text from the other group.
    EXPECT_EQ(Texts(*o.driver, true, 40), (std::set<std::string>{"Amazing", "Oh Yeah", "Perfect"}));
    EXPECT_EQ(Texts(*o.driver, false, 40), (std::set<std::string>{"Boom", "Terrific", "Ouch!"}));
}

TEST_F(BannerTest, NoBannerWhileAHitVoiceIsPlaying) {
    Opponent o = AttackRace(1);
    audio_->Play(RaceSounds::Perfect);
    // Many tries are needed, because one silent call could be chance.
    for (int i = 0; i < 20; ++i) {
        o.driver->CrushHim();
        o.driver->EnemyHit();
    }
    EXPECT_TRUE(level_->VoiceOverText->text.empty());
}

TEST_F(BannerTest, TheRearHitWarningNeverPlaysOverAVoiceLine) {
    Opponent o = AttackRace(1);
    audio_->Play(RaceSounds::SaveYourself);
    // Four hits stay below the fifth, which would wreck the player.
    for (int i = 0; i < 4; ++i) o.driver->RearHit();
    EXPECT_FALSE(audio_->Playing(RaceSounds::WeAreUnderAttack));
    Seconds(2.1);
    // The warning depends on a random draw, so up to ten tries are made. Each uses a new opponent
    // with one rear hit, which keeps every count far from five.
    for (int i = 0; i < 10 && !audio_->Playing(RaceSounds::WeAreUnderAttack); ++i) {
        Opponent other = MakeOpponent(100.0f);
        other.driver->RearHit();
    }
    EXPECT_TRUE(audio_->Playing(RaceSounds::WeAreUnderAttack)) << "played on a draw of 0";
}

// --- Featured event ---

TEST_F(ContactTest, DestroysCountForTheFeaturedEventOnly) {
    MainManager::EventChanger = MainManager::kOrdinaryPlay;
    Opponent ordinary = AttackRace(1);
    ordinary.driver->FrontHit();
    // The destroy in ordinary play must leave the stored count at zero, so the 1 found later
    // belongs to the featured event.
    EXPECT_EQ(PrefKeys::CrushingEnemy.Get(), 0);

    MainManager::EventChanger = MainManager::kFeaturedEvent;
    Opponent featured = MakeOpponent(100.0f, {}, 20.0f);
    featured.driver->FrontHit();
    EXPECT_EQ(PrefKeys::CrushingEnemy.Get(), 1);
    EXPECT_EQ(crushingCounter_->text, "1/10");
}

struct TaskCase {
    const char* name;
    int challenge;
    int crushed;
    // A null target text stands for a challenge that is not known, whose counter must keep what it
    // showed before.
    const char* counter;  // nullptr: left alone
};

class TasksTest : public ContactTest, public testing::WithParamInterface<TaskCase> {};

TEST_P(TasksTest, TheCrushingCounterShowsProgressAgainstTheChallengesTarget) {
    const TaskCase& c = GetParam();
    MakeRace(GameModes::kMissileAttack);
    PrefKeys::FeaturedChallenge.Set(c.challenge);
    PrefKeys::CrushingEnemy.Set(c.crushed);
    // The marker text distinguishes a counter that was left alone from one that was written.
    crushingCounter_->text = "untouched";
    rig_->TasksOnEve();
    EXPECT_EQ(crushingCounter_->text, c.counter ? c.counter : "untouched");
    EXPECT_EQ(rig_->LevelNo->text, "Featured");
    EXPECT_EQ(rig_->PlayerPositionText->text, "Featured");
}

INSTANTIATE_TEST_SUITE_P(
    Challenges, TasksTest,
    testing::Values(TaskCase{"ZeroOfTen", 0, 3, "3/10"}, TaskCase{"OneOfTen", 1, 9, "9/10"},
                    TaskCase{"TwoOfTwenty", 2, 12, "12/20"}, TaskCase{"ThreeReached", 3, 25, "20/20"},
                    TaskCase{"FourOfThirty", 4, 29, "29/30"}, TaskCase{"FourReached", 4, 30, "30/30"},
                    TaskCase{"Unknown", 5, 3, nullptr}),
    CaseName<TaskCase>);

TEST_F(ContactTest, TheTaskPanelsShowOnceForTheEventsTasks) {
    MakeRace(GameModes::kMissileAttack);
    hud_->LevelsHUD = &GameObject::Create("LevelsTask");
    hud_->FlipHUD = &GameObject::Create("FlipTask");
    for (GameObject* panel : {hud_->LevelsHUD.get(), hud_->FlipHUD.get()}) panel->SetActive(false);
    // Flip and crushing are the tasks switched on, so the levels panel, hidden above, must stay
    // hidden.
    MainManager::EveFlip = true;
    MainManager::EveCrushing = true;
    rig_->ShowTasks();
    EXPECT_FALSE(hud_->LevelsHUD->activeSelf());
    EXPECT_TRUE(hud_->FlipHUD->activeSelf());
    EXPECT_TRUE(hud_->CrushingHUD->activeSelf());
}

TEST_F(ContactTest, TheFirstCrushOfAFeaturedEventShowsTheCrushingPanelOnly) {
    MakeRace(GameModes::kMissileAttack);
    hud_->LevelsHUD = &GameObject::Create("LevelsTask");
    hud_->FlipHUD = &GameObject::Create("FlipTask");
    for (GameObject* panel : {hud_->LevelsHUD.get(), hud_->FlipHUD.get(), hud_->CrushingHUD.get()})
        panel->SetActive(false);
    // The flag must not matter here: the first crush shows the crushing panel whatever other tasks
    // are still marked.
    MainManager::EveFlip = true;  // left over from another event
    rig_->TasksOnEve();
    EXPECT_TRUE(rig_->OnlyOneTime);
    EXPECT_TRUE(hud_->CrushingHUD->activeSelf()) << "the counter it writes is on screen";
    EXPECT_FALSE(hud_->LevelsHUD->activeSelf());
    EXPECT_FALSE(hud_->FlipHUD->activeSelf());

    // Hiding the panel by hand makes a second showing visible; OnlyOneTime is what prevents it.
    hud_->CrushingHUD->SetActive(false);
    rig_->TasksOnEve();
    EXPECT_FALSE(hud_->CrushingHUD->activeSelf()) << "the panels are shown once";
}

// --- Upright, missiles ---

TEST_F(ContactTest, TheRiderTouchingTheGroundPutsTheBikeUpright) {
    MakeRace(GameModes::kPvp, 100.0f);
    Opponent o = MakeOpponent(100.0f);
    runtime().Construct([&] {
        GameObject& rider = GameObject::Create("Rider", &o.root->transform());
        rider.transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
        rider.AddComponent<engine::BoxCollider2D>().SetSize({0.6f, 1.0f});
        rider.AddComponent<Enemy_Rider>().Player = o.root;
    });
    o.root->transform().SetEulerZ(70.0f);
    Frames(1);
    // A small static block where the tilted rider's head is.
    const engine::Vector3 head = o.root->transform().TransformPoint({0.0f, 1.5f, 0.0f});
    const auto block = [&](const char* tag) -> GameObject& {
        GameObject& b = GameObject::Create(tag);
        b.tag = tag;
        b.transform().SetPosition(head);
        b.AddComponent<engine::BoxCollider2D>().SetSize({0.4f, 0.4f});
        return b;
    };
    // This tag begins with "Ground" but is another tag, so the comparison has to be for the whole
    // name.
    GameObject& prop = block("GroundProp");
    Frames(3);
    EXPECT_GT(o.root->transform().eulerZ(), 45.0f) << "only the ground rights it";
    engine::Destroy(prop);
    // The tilt is set again because the frames with the prop may have turned the bike, and the
    // second half needs the rider's head back at the block.
    o.root->transform().SetEulerZ(70.0f);
    Frames(1);
    block("Ground");
    Frames(3);
    EXPECT_NEAR(o.root->transform().eulerZ(), 0.0f, 3.0f);
}

TEST_F(ContactTest, AnOpponentMissileLeavesFromItsPoseWhileOneIsFree) {
    MissilePoolerEnemy* pool = nullptr;
    runtime().Construct([&] {
        pool = &GameObject::Create("EnemyMissiles").AddComponent<MissilePoolerEnemy>();
        pool->Missile = {"EnemyRocket", [](GameObject&) {}};
        // With a single missile in the pool, the first shot uses it up and the second finds none
        // free.
        pool->TotalMissiles = 1;
    });
    Opponent o = AttackRace(1);
    o.root->transform().SetEulerZ(15.0f);
    o.driver->MissileShootEnemy();
    ASSERT_EQ(pool->ListMissiles.size(), 1u);
    GameObject* missile = pool->ListMissiles[0].get();
    EXPECT_TRUE(missile->activeSelf());
    EXPECT_EQ(o.driver->missileObj.get(), missile);
    EXPECT_EQ(missile->transform().position(), o.root->transform().position());
    EXPECT_FLOAT_EQ(missile->transform().eulerZ(), 15.0f);
    // The reference is cleared so that a missile from the second shot would show; the old one
    // would otherwise still be there.
    o.driver->missileObj = nullptr;
    o.driver->MissileShootEnemy();
    EXPECT_EQ(o.driver->missileObj.get(), nullptr) << "the pool is empty: nothing fired";
}

}  // namespace
}  // namespace opponents_test
