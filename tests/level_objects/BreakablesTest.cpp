// Crates, plank structures and the plank-breaking trigger: what breaks, what is counted for the
// race's coins, which sounds play, and that the shattered copies are cleaned up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/Animator.h"
#include "bike/Bike_Body_script.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "level_objects/Breakable_wood.h"
#include "level_objects/Wood_Destroy.h"
#include "level_objects/shaterObjects.h"
#include "physics/BoxCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "services/Log.h"
#include "services/Random.h"
#include "support/PhysicsFixture.h"
#include "support/game/RaceSounds.h"

namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector2;

// The position in the name matters: a crate that draws n plays "Wood" followed by n, and a draw of
// 0 plays nothing. SoundsPlaying reports names in this order.
const std::vector<std::string> kCrateSounds = {"Wood1", "Wood2", "Wood3", "Wood4", "Wood5"};

// These tests let real physics do the work: bodies are placed, frames are run, and the outcome is
// read from the race counters, the sounds playing and the shard copies at the scene root. Tests
// that loop over cases call NewWorld for each one so that nothing carries over.
class BreakablesTest : public testing_support::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        NewWorld();
    }

    /// An empty world with the race controller, the race sound player (every crate sound 2 s long)
    /// and zeroed counters.
    void NewWorld() {
        // The scene is emptied first so that the old race controller and sound player are gone
        // before new ones are made.
        ClearScene();
        GameObject::Create("GameplayManager").AddComponent<GameplayManager>();
        testing_support::RaceSoundPlayer(kCrateSounds);
        // The counters belong to the class and not to an object in the scene, so clearing the
        // scene leaves them as they were and they must be zeroed by hand.
        GameplayManager::WoodenBoxBroken = 0;
        GameplayManager::FruitBoxBroken = 0;
    }

    /// The crate sounds playing now.
    static std::vector<std::string> SoundsPlaying() {
        std::vector<std::string> playing;
        for (const std::string& name : kCrateSounds)
            if (GamePlayAudioManager::instance->Playing(name)) playing.push_back(name);
        return playing;
    }

    /// A falling "Player" body at `at` made of `parts` side-by-side boxes 0.5 wide.
    static Rigidbody2D& Bike(Vector2 at, int parts = 1) {
        GameObject& bike = GameObject::Create("Bike");
        bike.tag = "Player";
        bike.transform().SetPosition(at);
        auto& body = bike.AddComponent<Rigidbody2D>();
        for (int i = 0; i < parts; ++i) {
            auto& box = bike.AddComponent<engine::BoxCollider2D>();
            box.SetSize({0.5f, 0.5f});
            // The offsets centre the row on the body: three parts sit at -0.5, 0 and 0.5, two at
            // -0.25 and 0.25, and a single one at 0.
            box.SetOffset({0.5f * static_cast<float>(i) - 0.25f * static_cast<float>(parts - 1), 0.0f});
        }
        return body;
    }

    /// The crate's shattered copy: a root named "CrateShards".
    static engine::Template Shards() {
        // The template builds an empty object. Its name is all that ShardCopies searches for, so
        // the two must stay the same.
        return {"CrateShards", [](GameObject&) {}};
    }

    /// A 1 × 1 crate at `at`: static (standing on something), or `falling`, or a trigger.
    static shaterObjects& Crate(Vector2 at, bool fruit, bool falling = false, bool trigger = false) {
        GameObject& object = GameObject::Create(fruit ? "FruitCrate" : "WoodenCrate");
        object.transform().SetPosition(at);
        // The crate is turned by 30 degrees so that a shard copy which took over its rotation can
        // be told from one that stands upright.
        object.transform().SetLocalEulerZ(30.0f);
        // Without a rigid body the collider is static, so the crate stays in place until something
        // lands on it.
        if (falling) object.AddComponent<Rigidbody2D>();
        object.AddComponent<engine::BoxCollider2D>().SetIsTrigger(trigger);
        auto& crate = object.AddComponent<shaterObjects>();
        crate.brakableObject = Shards();
        crate.Fruits = fruit;
        return crate;
    }

    static GameObject& Ground(Vector2 at, const char* tag = "Ground") {
        GameObject& ground = GameObject::Create("Ground");
        ground.tag = tag;
        ground.transform().SetPosition(at);
        ground.AddComponent<engine::BoxCollider2D>().SetSize({20.0f, 1.0f});
        return ground;
    }

    static std::vector<GameObject*> ShardCopies() {
        std::vector<GameObject*> copies;
        // Only scene roots are searched, so a copy parented to another object would be missed. The
        // returned pointers are raw and must not be used once the copies have expired.
        for (const auto& root : engine::Runtime::Current().roots())
            if (root->name == "CrateShards") copies.push_back(root.get());
        return copies;
    }
};

// --- Crates ---

struct CrateHit {
    const char* name;
    bool fruit;
    int bikeParts;        // boxes of the bike that land on the crate in the same step
    bool playerFinished;  // the bike had crossed the finish line
    int wooden;
    int fruits;
};

TEST_F(BreakablesTest, ACrateTheBikeHitsIsCountedOnceWithOneOfTheWoodSounds) {
    const CrateHit cases[] = {
        {"wooden crate", false, 1, false, 1, 0},
        {"fruit crate", true, 1, false, 0, 1},
        {"three parts of the bike land at once", false, 3, false, 1, 0},
        {"after the finish it shatters uncounted", true, 1, true, 0, 0},
    };
    for (const CrateHit& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        if (c.playerFinished)
            GameObject::Create("PlayerBody").AddComponent<Bike_Body_script>().islevelComplete = true;
        shaterObjects& crate = Crate({0.0f, 0.0f}, c.fruit);
        // The reference tells a hidden crate from a destroyed one. After a bike hit it must still
        // be valid while the object is inactive.
        const engine::Ref<GameObject> crateObject(&crate.gameObject());
        // The turned crate's top corner is about 0.68 above its centre and the bike's underside
        // starts at 0.75, so the bike falls only a short way and strikes well within the 20
        // frames.
        Bike({0.0f, 1.0f}, c.bikeParts);
        // The crate draws its sound from the game's random source; nothing else draws here.
        engine::Random stream = engine::Services::Get<engine::Random>();
        const int draw = stream.RandomInt(0, 4);

        Frames(20);
        EXPECT_EQ(GameplayManager::WoodenBoxBroken, c.wooden);
        EXPECT_EQ(GameplayManager::FruitBoxBroken, c.fruits);
        ASSERT_TRUE(crateObject);
        EXPECT_FALSE(crateObject->activeSelf());
        ASSERT_EQ(ShardCopies().size(), 1u);
        const std::vector<std::string> playing = SoundsPlaying();
        // Silence is expected in two cases: when the player has already finished, and when the
        // draw is 0. A draw of 3, for example, must give exactly "Wood3".
        if (c.playerFinished || draw == 0)
            EXPECT_TRUE(playing.empty());
        else
            EXPECT_EQ(playing, std::vector<std::string>{"Wood" + std::to_string(draw)});
    }
}

TEST_F(BreakablesTest, CountersAddUpOverSeveralCrates) {
    // Three wooden and one fruit crate, then one more fruit crate: 3 and 2, worth 30 + 40 coins.
    const bool fruit[] = {false, false, false, true, true};
    for (int i = 0; i < 5; ++i) {
        // Crates stand 4 units apart, so each bike, only 0.5 wide, lands on its own crate alone.
        // The world is not rebuilt in between, so the counts add up.
        const Vector2 at{4.0f * static_cast<float>(i), 0.0f};
        Crate(at, fruit[i]);
        Bike({at.x, at.y + 1.0f});
    }
    Frames(20);
    EXPECT_EQ(GameplayManager::WoodenBoxBroken, 3);
    EXPECT_EQ(GameplayManager::FruitBoxBroken, 2);
}

TEST_F(BreakablesTest, TheShatteredCopyStandsWhereTheCrateWasUnturnedAndGoesAfterItsLifetime) {
    Crate({3.0f, 2.0f}, false);
    Bike({3.0f, 3.0f});
    while (ShardCopies().empty() && runtime().clock().time < 1.0) Frames(1);
    const std::vector<GameObject*> copies = ShardCopies();
    ASSERT_EQ(copies.size(), 1u);
    const engine::Vector3 at = copies[0]->transform().position();
    EXPECT_FLOAT_EQ(at.x, 3.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_FLOAT_EQ(copies[0]->transform().eulerZ(), 0.0f);

    // The lifetime is measured from the frame in which the copy was first seen. The copy must
    // still exist 0.1 s before the lifetime ends and be gone 0.1 s after it, which pins the
    // removal down from both sides.
    const double broken = runtime().clock().time;
    while (runtime().clock().time < broken + shaterObjects::kShardsLifetime - 0.1) Frames(1);
    EXPECT_EQ(ShardCopies().size(), 1u);
    Seconds(0.2);
    EXPECT_TRUE(ShardCopies().empty());
}

TEST_F(BreakablesTest, ACrateDroppingOnTheGroundBreaksUncountedAndSilentUnlessGrounded) {
    for (const bool grounded : {false, true}) {
        SCOPED_TRACE(grounded ? "grounded" : "not grounded");
        NewWorld();
        Ground({0.0f, -1.0f});
        shaterObjects& crate = Crate({0.0f, 1.0f}, false, true);
        crate.isGrounded = grounded;
        const engine::Ref<GameObject> crateObject(&crate.gameObject());
        Frames(60);
        // A crate broken by the ground is destroyed outright, unlike one hit by the bike, which is
        // only hidden. A grounded crate survives the same fall.
        EXPECT_EQ(static_cast<bool>(crateObject), grounded);
        EXPECT_EQ(ShardCopies().size(), grounded ? 0u : 1u);
        EXPECT_EQ(GameplayManager::WoodenBoxBroken, 0);
        EXPECT_TRUE(SoundsPlaying().empty());
    }
}

TEST_F(BreakablesTest, ACrateLandingAcrossTwoGroundPiecesBreaksOnce) {
    // Each piece is 20 wide, so they cover -20 to 0 and 0 to 20 and meet at x = 0, directly under
    // the crate.
    Ground({-10.0f, -1.0f});
    Ground({10.0f, -1.0f});  // the two pieces meet under the crate
    shaterObjects& crate = Crate({0.0f, 1.0f}, false, true);
    // The crate is laid flat so that its whole underside, from -0.5 to 0.5, comes down on both
    // pieces. Turned by 30 degrees it would land on a single corner.
    crate.transform().SetLocalEulerZ(0.0f);
    Frames(60);
    EXPECT_EQ(ShardCopies().size(), 1u);
}

TEST_F(BreakablesTest, ATriggerCrateOnlyDisappearsWhenTheBikePasses) {
    shaterObjects& crate = Crate({0.0f, 0.0f}, true, false, true);
    const engine::Ref<GameObject> crateObject(&crate.gameObject());
    // The bike falls through a trigger, so no collision takes place. The crate is hidden, but
    // breaking, counting and sound must all stay away.
    Bike({0.0f, 1.5f});
    Frames(30);
    ASSERT_TRUE(crateObject);
    EXPECT_FALSE(crateObject->activeSelf());
    EXPECT_EQ(GameplayManager::FruitBoxBroken, 0);
    EXPECT_TRUE(ShardCopies().empty());
    EXPECT_TRUE(SoundsPlaying().empty());
}

// --- Plank structures ---

class BreakableWoodTest : public BreakablesTest {
protected:
    /// A structure whose trigger spans (−1…1, −1…1) and whose pieces hang well below it, out of the
    /// bike's way: each piece kinematic with a box collider, except `withoutBody`, which has none.
    Breakable_wood& Structure(int pieces, int withoutBody = -1) {
        GameObject& structure = GameObject::Create("PlankBridge");
        structure.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
        structure.GetComponent<engine::BoxCollider2D>()->SetSize({2.0f, 2.0f});
        for (int i = 0; i < pieces; ++i) {
            GameObject& piece = GameObject::Create("Plank" + std::to_string(i), &structure.transform());
            piece.transform().SetLocalPosition({2.0f * static_cast<float>(i), -10.0f, 0.0f});
            // Kinematic pieces hang in place until the structure releases them, so the tests read
            // isKinematic to see whether a piece has been dropped.
            if (i != withoutBody) piece.AddComponent<Rigidbody2D>().SetIsKinematic(true);
            piece.AddComponent<engine::BoxCollider2D>().SetSize({1.8f, 0.3f});
        }
        // The component is added last, when all the pieces are already children. A piece's index
        // as a child is also its number in PieceBody and PieceBox.
        return structure.AddComponent<Breakable_wood>();
    }
    static Rigidbody2D* PieceBody(Breakable_wood& wood, int i) {
        return wood.transform().GetChild(i).gameObject().GetComponent<Rigidbody2D>();
    }
    static engine::BoxCollider2D& PieceBox(Breakable_wood& wood, int i) {
        return *wood.transform().GetChild(i).gameObject().GetComponent<engine::BoxCollider2D>();
    }
};

TEST_F(BreakableWoodTest, TheBikeDropsEveryPieceAndTheLastOneStopsCollidingLater) {
    // The log capture must exist before the bike enters, because the error about the piece without
    // a body is written at that moment.
    engine::LogCapture log;
    Breakable_wood& wood = Structure(3, 1);
    Bike({0.0f, 2.0f});
    while (wood.GetComponent<engine::BoxCollider2D>()->enabled() && runtime().clock().time < 1.0) Frames(1);
    // The structure switches off its own trigger on entry, so the time at which that is first seen
    // serves as the start of the collider delay.
    const double entered = runtime().clock().time;

    EXPECT_FALSE(wood.GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_EQ(SoundsPlaying(), std::vector<std::string>{"Wood1"});
    EXPECT_FALSE(PieceBody(wood, 0)->isKinematic());
    EXPECT_FALSE(PieceBody(wood, 2)->isKinematic());
    EXPECT_TRUE(log.ContainsError("Plank1"));  // the piece without a body, named
    EXPECT_EQ(wood.noofChild, 2);

    while (runtime().clock().time < entered + Breakable_wood::kColliderOffDelay - 0.1) Frames(1);
    EXPECT_TRUE(PieceBox(wood, 2).enabled());
    Seconds(0.2);
    EXPECT_FALSE(PieceBox(wood, 2).enabled());
    // Only the last piece loses its collider after the delay. Piece 0 has been dropped too but
    // must go on colliding.
    EXPECT_TRUE(PieceBox(wood, 0).enabled());
}

TEST_F(BreakableWoodTest, AStructureFirstTouchedBySomethingElseNeverBreaks) {
    Breakable_wood& wood = Structure(2);
    GameObject& rock = GameObject::Create("Rock");
    // The rock's underside starts at 1.35, above the trigger's top edge at 1, so it truly enters
    // from outside, and does so before the bike exists.
    rock.transform().SetPosition({0.0f, 1.6f});
    rock.AddComponent<Rigidbody2D>();
    rock.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 0.5f});
    Frames(30);  // the rock falls through the trigger
    Bike({0.0f, 2.0f});
    Frames(30);
    EXPECT_TRUE(PieceBody(wood, 0)->isKinematic());
    EXPECT_TRUE(PieceBody(wood, 1)->isKinematic());
    EXPECT_TRUE(SoundsPlaying().empty());
}

TEST_F(BreakableWoodTest, TheFirstOfSeveralEntriesInOneStepDecides) {
    // The bike and a rock reach the trigger in the same step; the world reports the newer body's
    // entry (the rock's) first, and the bike's must then be ignored.
    Breakable_wood& wood = Structure(1);
    // Both bodies start inside the trigger, so their entries fall in the same step. The bike must
    // be created before the rock, since the order of reporting depends on which body is newer.
    Bike({0.0f, 0.0f}, 2);
    GameObject& rock = GameObject::Create("Rock");
    rock.AddComponent<Rigidbody2D>();
    rock.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 0.5f});
    Frames(1);
    // The trigger is off although nothing broke: the rock's entry used up the structure's one
    // chance, and the entries of the bike's two parts change nothing.
    EXPECT_FALSE(wood.GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_TRUE(PieceBody(wood, 0)->isKinematic());
    EXPECT_TRUE(SoundsPlaying().empty());
}

// --- The plank-breaking trigger ---

TEST_F(BreakablesTest, OnlyPlanksTaggedWoodDimStartTheirBreakingAnimation) {
    GameObject& zone = GameObject::Create("WoodDestroy");
    zone.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
    zone.GetComponent<engine::BoxCollider2D>()->SetSize({20.0f, 2.0f});
    zone.AddComponent<Wood_Destroy>();

    std::vector<engine::Animator*> animators;
    // The second tag resembles the first, so the test also shows that a similar name is not
    // enough. The order fixes the indexes: animators[0] is the "wood_dim" plank and animators[1]
    // the other.
    for (const char* tag : {"wood_dim", "woods"}) {
        GameObject& plank = GameObject::Create(tag);
        plank.tag = tag;
        // The list is still empty for the first plank, so it goes to x = -3 and the second to x =
        // 3. At 1.5 wide they cannot touch each other, and both fall into the 20-wide zone.
        plank.transform().SetPosition({animators.empty() ? -3.0f : 3.0f, 2.0f});
        plank.AddComponent<Rigidbody2D>();
        plank.AddComponent<engine::BoxCollider2D>().SetSize({1.5f, 0.3f});
        auto& animator = plank.AddComponent<engine::Animator>();
        // The animators start disabled, so an enabled one afterwards shows that the zone switched
        // it on.
        animator.SetEnabled(false);
        animators.push_back(&animator);
    }
    Frames(40);
    EXPECT_TRUE(animators[0]->enabled());
    EXPECT_FALSE(animators[1]->enabled());
}

}  // namespace
