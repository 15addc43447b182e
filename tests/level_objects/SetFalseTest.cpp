// Mines, ramps and opponent spawners the bike runs into: what touching one does by its flags, the
// one-shot throw and its blast, the upward push, and the opponents a spawner releases.
#include "level_objects/SetFalse.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "LevelObjectsScene.h"
#include "bike/CameraFollow2D.h"
#include "bike/Camera_Shake.h"
#include "core/Camera.h"
#include "level_objects/BombEffectPooler.h"
#include "physics/BoxCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "services/Log.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"

namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector2;

// Mine builds the object under test, and Touch calls its trigger handler directly, so a test
// chooses what touches it and when without waiting for physics to find an overlap.
class SetFalseTest : public level_objects_test::LevelObjectsScene {
protected:
    /// A weightless 2 kg mine tagged `tag` with a sprite child (shown), its Start run.
    SetFalse& Mine(const std::string& tag = "Untagged",
                   const std::function<void(SetFalse&)>& configure = {}) {
        GameObject& object = GameObject::Create("Mine");
        object.tag = tag;
        object.transform().SetPosition(Vector2{3.0f, 4.0f});
        auto& body = object.AddComponent<Rigidbody2D>();
        body.SetGravityScale(0.0f);
        body.SetMass(2.0f);
        object.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
        auto& mine = object.AddComponent<SetFalse>();
        mine.BombImage = &GameObject::Create("BombImage", &object.transform());
        // The flags go in before the first frame, so Start already sees them. Set after Frames(1),
        // they would reach a mine that had started as a plain one.
        if (configure) configure(mine);
        Frames(1);
        return mine;
    }
    /// `mine`'s trigger entered by a collider tagged `tag`, far from everything else.
    void Touch(SetFalse& mine, const std::string& tag) {
        GameObject& other = Box("Other", tag, {500.0f, 500.0f});
        mine.OnTriggerEnter2D(*other.GetComponent<engine::Collider2D>());
    }
    static Rigidbody2D& Body(const SetFalse& mine) { return *mine.GetComponent<Rigidbody2D>(); }
    // An unset or emptied reference counts as not shown, so callers may ask before a blast was
    // ever assigned.
    static bool Shown(const engine::Ref<GameObject>& object) { return object && object->activeSelf(); }
    Camera_Shake* MainShake() const { return rig->Maincam->GetComponent<Camera_Shake>(); }

    /// Missile Attack templates "Opp0" … "Opp18", bare objects.
    void OpponentTemplates() {
        // Indexes 0 to 18 exist, which makes 19 the first number with no template.
        for (int i = 0; i < 19; ++i)
            race->enemyForMissileAttack.enemyBikes.push_back({"Opp" + std::to_string(i), {}});
    }
    /// A spawner at (10, 2), its spawn point turned 30 degrees.
    SetFalse& Spawner(int aiClass, int number) {
        GameObject& at = GameObject::Create("OppoBikePosition");
        at.transform().SetPosition(Vector2{10.0f, 2.0f});
        // The tilt is there to be ignored: a released opponent is expected at angle 0, so a copied
        // rotation would show up as 30.
        at.transform().SetEulerZ(30.0f);
        // The tag "disable" keeps the spawner active after the player's touch, so a test can touch
        // it a second time.
        return Mine("disable", [&](SetFalse& mine) {
            mine.OppoActive = true;
            mine.AIGenerator = aiClass;
            mine.OppoBikeNumber = number;
            mine.OppoBikePosition = &at;
        });
    }
};

TEST_F(SetFalseTest, WhatTouchingItDoesByItsFlags) {
    struct Case {
        const char* name;
        std::string tag;
        std::function<void(SetFalse&)> configure;
        bool stays;
        bool spriteShown;
    };
    // Without a tag or flag that keeps it, the mine's whole object is switched off. Its sprite's
    // own activeSelf stays true there, because switching off a parent does not change the child's
    // own flag.
    const Case cases[] = {
        {"a plain mine disappears", "Untagged", {}, false, true},
        {"tagged disable, it stays", "disable", {}, true, true},
        {"tagged disable with offObject, its sprite goes", "disable", [](SetFalse& m) { m.offObject = true; },
         true, false},
        {"pushing up with offObject, its sprite goes", "Untagged",
         [](SetFalse& m) { m.isPushingup = m.offObject = true; }, true, false},
        {"thrown, it stays", "Untagged", [](SetFalse& m) { m.AdForceChk = true; }, true, true},
        {"Active shows a hidden sprite", "disable",
         [](SetFalse& m) {
             // The sprite is hidden by hand first, otherwise its being shown afterwards would
             // prove nothing about Active.
             m.Active = true;
             m.BombImage->SetActive(false);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFalse& mine = Mine(c.tag, c.configure);
        Touch(mine, "Ground");  // only the player counts
        EXPECT_TRUE(mine.gameObject().activeSelf());
        Touch(mine, "Player");
        EXPECT_EQ(mine.gameObject().activeSelf(), c.stays);
        EXPECT_EQ(mine.BombImage->activeSelf(), c.spriteShown);
        ClearProps();
    }
}

TEST_F(SetFalseTest, AnExplodingMineIsThrownOnceWithBlastSoundAndShake) {
    // Setting ShakeOnExplode suppresses the shake: the pass with true expects the camera shake to
    // stay disabled, the pass with false expects it on.
    for (bool noShake : {false, true}) {
        SCOPED_TRACE(noShake ? "ShakeOnExplode set: no shake" : "shakes");
        MakeBlastPool(1);
        // Starting from a disabled shake means that finding it enabled later can be put down to
        // this blast.
        MainShake()->SetEnabled(false);
        SetFalse& mine = Mine("Untagged", [&](SetFalse& m) {
            m.AdForceChk = m.Explose = true;
            m.ShakeOnExplode = noShake;
            m.VecX = 4.0f;
            m.VecY = 6.0f;
        });
        Touch(mine, "Player");
        // The throw is an impulse, so the velocity is read after a frame. It equals impulse
        // divided by mass: 4 / 2 = 2 across and 6 / 2 = 3 up, undisturbed because the mine is
        // weightless.
        Frames(1);
        EXPECT_NEAR(Body(mine).velocity().x, 2.0f, 1e-3f);  // 4 N·s on 2 kg
        EXPECT_NEAR(Body(mine).velocity().y, 3.0f, 1e-3f);
        // A negative angular velocity is a clockwise spin. The test fixes its direction and leaves
        // its size open.
        EXPECT_LT(Body(mine).angularVelocity(), 0.0f);
        EXPECT_TRUE(mine.Once);
        EXPECT_FALSE(mine.BombImage->activeSelf());
        // This has to stop the test on failure, since the next line reads through mine.obj.
        ASSERT_TRUE(Shown(mine.obj));
        EXPECT_FLOAT_EQ(mine.obj->transform().position().x, 3.0f);
        EXPECT_TRUE(audio->Playing("ExplosionSoundGround"));
        EXPECT_EQ(MainShake()->enabled(), !noShake);

        // A second touch throws nothing.
        Body(mine).SetVelocity({0.0f, 0.0f});
        Touch(mine, "Player");
        Frames(1);
        EXPECT_FLOAT_EQ(Body(mine).velocity().x, 0.0f);
        // The sound is stopped so that the next pass can hear only a blast of its own.
        audio->Stop("ExplosionSoundGround");
        ClearProps();
    }
}

TEST_F(SetFalseTest, WithNoBlastFreeTheMineIsStillThrownAndMayGoOffLater) {
    BombEffectPooler& blasts = MakeBlastPool(1);
    // The pool's single blast is already active and so counts as taken, which leaves the mine
    // nothing to show.
    blasts.ListBombs[0]->SetActive(true);  // showing elsewhere
    SetFalse& mine = Mine("Untagged", [](SetFalse& m) {
        m.AdForceChk = m.Explose = true;
        m.VecX = 4.0f;
    });
    Touch(mine, "Player");
    Frames(1);
    EXPECT_NEAR(Body(mine).velocity().x, 2.0f, 1e-3f);
    // Once is tied to the blast and not to the throw. It stays false here, which is what lets a
    // later touch throw the mine and explode it.
    EXPECT_FALSE(mine.Once);
    EXPECT_FALSE(mine.obj);
    EXPECT_FALSE(audio->Playing("ExplosionSoundGround"));

    blasts.ListBombs[0]->SetActive(false);
    Touch(mine, "Player");
    Frames(1);
    // The velocity was not reset between the touches, so the second impulse adds to the first: 2 +
    // 4 / 2 = 4.
    EXPECT_NEAR(Body(mine).velocity().x, 4.0f, 1e-3f);  // thrown again
    EXPECT_TRUE(mine.Once);
    EXPECT_TRUE(Shown(mine.obj));
}

TEST_F(SetFalseTest, APushUpKeepsPushingUntilItMeetsPushupStop) {
    SetFalse& mine = Mine("Untagged", [](SetFalse& m) { m.isPushingup = true; });
    // The heavy mass keeps the speeds readable. The same push on the usual 2 kg would add 500
    // units/s each time.
    Body(mine).SetMass(1000.0f);  // 50 kN for one step: +1 unit/s a push
    Touch(mine, "Player");
    EXPECT_TRUE(mine.NowPush);
    Seconds(0.2);
    // At 1 unit/s a push, a speed above 2 needs more than two pushes, so a single push on touch
    // cannot pass. The next 0.3 s must add more than 4 again, which shows that the pushing goes
    // on.
    const float early = Body(mine).velocity().y;
    EXPECT_GT(early, 2.0f);
    Seconds(0.3);
    EXPECT_GT(Body(mine).velocity().y, early + 4.0f);

    Touch(mine, "Pushup_Stop");
    EXPECT_FALSE(mine.NowPush);
    // The push is a repeating scheduled call, so stopping means cancelling it as well as clearing
    // NowPush. The body is also taken out of the simulation, so the speed it gained no longer
    // carries it.
    EXPECT_FALSE(mine.IsInvoking(SetFalse::kPushUpForce));
    EXPECT_TRUE(Body(mine).isKinematic());
    EXPECT_FALSE(Body(mine).simulated());
}

TEST_F(SetFalseTest, ASpawnerReleasesOneOpponentAboveItsPointOrInTheLineUpExactlyAtIt) {
    struct Case {
        int mode;
        int aiClass;
        std::set<std::string> names;
        float lift;
    };
    // With class 0 the spawner's own number, 3, picks the template. In the multiplayer case class
    // 2 draws a number from 7 to 12, replacing that 3, and the opponent appears without the lift
    // of 5.
    const Case cases[] = {
        {GameModes::kMissileAttack, 0, {"Opp3"}, 5.0f},
        {GameModes::kCampaign, 0, {"Opp3"}, 5.0f},
        {GameModes::kMultiplayer, 2, {"Opp7", "Opp8", "Opp9", "Opp10", "Opp11", "Opp12"}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PrefKeys::Mode.Set(c.mode);
        OpponentTemplates();
        SetFalse& spawner = Spawner(c.aiClass, 3);
        Touch(spawner, "Player");
        // The first touch clears OppoActive, so this one must release nothing and the list must
        // still hold one opponent.
        Touch(spawner, "Player");
        ASSERT_EQ(race->enemyBike.size(), 1u);
        const GameObject& bike = *race->enemyBike[0];
        EXPECT_TRUE(c.names.contains(bike.name)) << bike.name;
        EXPECT_FLOAT_EQ(bike.transform().position().x, 10.0f);
        // The point is at height 2, so the first two cases expect 2 + 5 = 7 and the multiplayer
        // case expects 2.
        EXPECT_FLOAT_EQ(bike.transform().position().y, 2.0f + c.lift);
        EXPECT_FLOAT_EQ(bike.transform().eulerZ(), 0.0f);
        EXPECT_FALSE(spawner.OppoActive);
        // Both lists belong to the race and outlast the spawner. Left alone, the next pass would
        // count two opponents and hold every template twice.
        race->enemyBike.clear();
        race->enemyForMissileAttack.enemyBikes.clear();
        ClearProps();
    }
}

TEST_F(SetFalseTest, LineUpClassesDrawTheirOwnTemplatesAndNeverSixOrThirteen) {
    OpponentTemplates();
    // Indexed by class. The empty sets at 0 and 4 mean that these classes draw nothing, and 6 and
    // 13 appear in no set.
    const std::set<int> expected[] = {
        {}, {0, 1, 2, 3, 4, 5}, {7, 8, 9, 10, 11, 12}, {14, 15, 16, 17, 18}, {}};
    for (int aiClass = 0; aiClass <= 4; ++aiClass) {
        SCOPED_TRACE(aiClass);
        // Starting at -1 makes a class that draws nothing recognisable: the number stays negative
        // and is not recorded.
        SetFalse& spawner = Spawner(aiClass, -1);
        std::set<int> drawn;
        // The sets are compared exactly, so each value has to turn up at least once. If six values
        // are equally likely, 300 draws miss a given one with a chance of (5/6)^300, which is
        // practically zero.
        for (int i = 0; i < 300; ++i) {
            spawner.GenerateAiClass();
            if (spawner.OppoBikeNumber >= 0) drawn.insert(spawner.OppoBikeNumber);
        }
        EXPECT_EQ(drawn, expected[aiClass]);
        EXPECT_EQ(race->enemyBike.size(), expected[aiClass].empty() ? 0u : 300u);
        race->enemyBike.clear();
    }
}

TEST_F(SetFalseTest, AMissingOpponentTemplateIsReportedAndNothingIsReleased) {
    PrefKeys::Mode.Set(GameModes::kMissileAttack);
    OpponentTemplates();
    // The capture is opened before the touch so that the error is logged while it listens.
    engine::LogCapture log;
    SetFalse& spawner = Spawner(0, 19);
    Touch(spawner, "Player");
    EXPECT_TRUE(race->enemyBike.empty());
    EXPECT_TRUE(log.ContainsError("no opponent template 19"));
}

TEST_F(SetFalseTest, ADestroyedMineCancelsItsPendingBlastHiding) {
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "kept");
        MakeBlastPool(1);
        SetFalse& mine = Mine("disable");
        mine.OnFailBlast();
        ASSERT_TRUE(Shown(mine.obj));
        // The reference is copied out because mine.obj goes with the mine in the destroyed pass,
        // while the blast itself must still be checked.
        const engine::Ref<GameObject> blast = mine.obj;
        mine.Invoke(SetFalse::kDisable, 1.0f);
        // From here on `mine` may refer to a destroyed component, so the rest of the pass uses the
        // copied reference alone.
        if (destroyed) runtime().DestroyImmediate(mine.gameObject());
        Seconds(1.1);
        // The hiding was due at 1.0 s and is checked at 1.1 s. A kept mine has hidden its blast by
        // then; a destroyed one took the pending call with it, so the blast is still shown.
        EXPECT_EQ(Shown(blast), destroyed);
        ClearProps();
    }
}

}  // namespace
