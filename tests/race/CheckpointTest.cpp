// Checkpoint gates as the level loader builds them: passing one moves the respawn points by mode,
// each gate counts once and only for the player, and the level file marks the last gate.
#include <gtest/gtest.h>

#include <string>

#include "RaceScene.h"
#include "animation/Animator.h"
#include "bike/LevelManager.h"
#include "opponents/Bike_Controller_enemy.h"
#include "physics/BoxCollider2D.h"
#include "race/GamePlayAudioManager.h"
#include "support/CasePrinter.h"

namespace {

using testing_support::PrintTo;  // table cases print as their names

using race_test::RaceSceneTest;

// The name also becomes the end of the test's name, so it must be unique and made of letters,
// digits and underscores.
struct PassCase {
    const char* name;
    int mode;
    int opponentChild;  // the gate child the opponent's respawn point moves to; -1: it stays
};

class PassingAGate : public RaceSceneTest, public testing::WithParamInterface<PassCase> {};

TEST_P(PassingAGate, MovesTheRespawnPointsOfTheMode) {
    const PassCase& c = GetParam();
    Open(c.mode, 1);
    Checkpoint& gate = *Gates().at(0);
    // A copy taken before the drive: the point is static, and the campaign case needs the old
    // value to show that it did not move.
    const engine::Vector3 enemyBefore = Checkpoint::lastPointForEnemy;
    DriveThrough(gate);

    const engine::Transform& t = gate.transform();
    EXPECT_EQ(Checkpoint::lastPoint.get(), t.GetChild(Checkpoint::kPlayerRespawnChild).position());
    // With opponentChild at -1 the old point must remain. Otherwise the point must equal the world
    // position of that child of the gate, which in mode 4 is the same child the player uses.
    EXPECT_EQ(Checkpoint::lastPointForEnemy.get(),
              c.opponentChild < 0 ? enemyBefore : t.GetChild(c.opponentChild).position());
    EXPECT_EQ(Checkpoint::num_of_checkPoints.get(), 1);
    EXPECT_TRUE(Checkpoint::IsCheckpointReached.get());
    // The gate switches off its own collider once it has been passed.
    EXPECT_FALSE(gate.GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_TRUE(GamePlayAudioManager::instance->Playing("Checkpoint"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PassingAGate,
    testing::Values(PassCase{"CampaignLeavesTheOpponentsPoint", 1, -1},
                    PassCase{"PvpOpponentAtItsOwnMarker", 2, Checkpoint::kOpponentRespawnChild},
                    PassCase{"SkyHighOpponentBesideThePlayer", 4, Checkpoint::kPlayerRespawnChild}),
    [](const testing::TestParamInfo<PassCase>& param) { return std::string(param.param.name); });

TEST_F(RaceSceneTest, EachGateCountsOnceAndShowsTheBanner) {
    Open(GameModes::kCampaign, 25);
    const auto gates = Gates();
    // The test uses gates 0 and 1, so the level must have at least two.
    ASSERT_GE(gates.size(), 2u);
    const engine::Transform& banner = LevelManager::instance->CPText->transform();
    // The banner starts at scale zero, so the growth checked below can come only from passing the
    // gate.
    ASSERT_EQ(banner.localScale().x, 0.0f);

    DriveThrough(*gates[0]);
    Seconds(0.5);
    EXPECT_GT(banner.localScale().x, 0.5f) << "the checkpoint banner grows in";
    DriveThrough(*gates[0]);  // back through the same gate
    EXPECT_EQ(Checkpoint::num_of_checkPoints.get(), 1);

    DriveThrough(*gates[1]);
    // The second pass through gate 0 added nothing, so gate 1 brings the count to 2 and not 3.
    EXPECT_EQ(Checkpoint::num_of_checkPoints.get(), 2);
    EXPECT_EQ(Checkpoint::lastPoint.get(),
              gates[1]->transform().GetChild(Checkpoint::kPlayerRespawnChild).position());
    EXPECT_TRUE(Checkpoint::ins.get());
}

TEST_F(RaceSceneTest, OnlyThePlayerPassesAGate) {
    Open(GameModes::kPvp, 1);
    Checkpoint& gate = *Gates().at(0);
    engine::GameObject& opponent = engine::GameObject::Create("Opponent");
    opponent.tag = "Enemy";
    auto& body = opponent.AddComponent<engine::BoxCollider2D>();
    // Calls the handler directly with a collider whose object is tagged "Enemy", so the gate's own
    // check is tested without any physics.
    gate.OnTriggerEnter2D(body);
    EXPECT_EQ(Checkpoint::num_of_checkPoints.get(), 0);
    EXPECT_EQ(Checkpoint::lastPoint.get(), Checkpoint::kPlayerStart);
    // The collider must stay on, or an opponent arriving first would use up the gate before the
    // player gets there.
    EXPECT_TRUE(gate.GetComponent<engine::BoxCollider2D>()->enabled());
}

TEST_F(RaceSceneTest, TheLevelFileMarksTheLastGateWhichStopsTheOpponentsChase) {
    Open(GameModes::kPvp, 25);
    const auto gates = Gates();
    ASSERT_GE(gates.size(), 2u);
    // Just the final index may be marked: with three gates, i = 2 gives 3 == 3, while 0 and 1 do
    // not match.
    for (size_t i = 0; i < gates.size(); ++i)
        EXPECT_EQ(gates[i]->LastCP, i + 1 == gates.size()) << "gate " << i;

    auto& opponent = engine::GameObject::Create("Opponent").AddComponent<Bike_Controller_enemy>();
    // The test sets the static instance by hand, so that the gate has this opponent to act on.
    Bike_Controller_enemy::instance = engine::Ref<Bike_Controller_enemy>(&opponent);
    DriveThrough(*gates.front());
    // An ordinary gate must leave the chase running, so the flag is checked before the last gate
    // too.
    EXPECT_FALSE(opponent.LastStop);
    DriveThrough(*gates.back());
    EXPECT_TRUE(opponent.LastStop);
}

}  // namespace
