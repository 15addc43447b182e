// The opponent bike as the race creates it: the object layout its driver and the renderer rely on,
// what its bodies meet, and that its wheel motors drive it forward on a negative speed.
#include "scenes/OpponentBike.h"

#include <gtest/gtest.h>

#include <string>

#include "content/Layers.h"
#include "core/GameObject.h"
#include "opponents/Bike_Controller_enemy.h"
#include "opponents/Enemy_Rider.h"
#include "physics/BoxCollider2D.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "physics/WheelJoint2D.h"
#include "support/CasePrinter.h"
#include "support/PhysicsFixture.h"

namespace content {
namespace {

using engine::GameObject;
using testing_support::PrintTo;  // table cases print as their names

// The bikes are copies instantiated from a template, as in the race, so a reference inside the
// bike has to point into the copy. That is why the tests compare addresses of parts found by path.
class OpponentBikeTest : public testing_support::PhysicsFixture {
protected:
    GameObject& Opponent(const OpponentProfile& profile, engine::Vector2 at) {
        return engine::Instantiate(OpponentBikeTemplate(profile), {at.x, at.y, 0.0f}, 0.0f);
    }
    static GameObject& Part(GameObject& bike, const char* path) {
        engine::Transform* found = bike.transform().Find(path);
        // A missing part throws with its path, which the test framework reports as a failure.
        // Returning a reference leaves no way to hand back null.
        if (!found) throw std::runtime_error(std::string("missing ") + path);
        return found->gameObject();
    }
};

TEST_F(OpponentBikeTest, CarriesItsProfileAndThePartsItsDriverAndTheRendererUse) {
    // The profile is filled by position, in the order in which the fields are checked below. All
    // values differ, so two swapped fields would be noticed.
    const OpponentProfile profile{3, 21.0f, 5.0f, 165.0f, -1, 7};
    GameObject& bike = Opponent(profile, {0.0f, 5.0f});
    const auto& driver = *bike.GetComponent<Bike_Controller_enemy>();
    EXPECT_EQ(driver.AIlevel, 3);
    EXPECT_FLOAT_EQ(driver.speed, 21.0f);
    EXPECT_FLOAT_EQ(driver.accelration, 5.0f);
    EXPECT_FLOAT_EQ(driver.maxspeed, 165.0f);
    EXPECT_EQ(driver.OppoHealth, -1);
    EXPECT_EQ(driver.look, 7);

    EXPECT_EQ(bike.tag, "TrafficOppoBody");
    EXPECT_EQ(driver.rb.get(), bike.GetComponent<engine::Rigidbody2D>());
    // Children 0 and 1 are what the driver switches on for a boost.
    EXPECT_EQ(&bike.transform().GetChild(0).gameObject(), driver.BoostEffect.get());
    for (int i : {0, 1}) EXPECT_FALSE(bike.transform().GetChild(i).gameObject().activeSelf()) << i;
    EXPECT_TRUE(driver.CylinderEffect->activeSelf());
    EXPECT_EQ(driver.front_wheel.get(), &Part(bike, "FrontWheel"));
    // Each joint has to hold the wheel of its own end, for a swapped pair would still drive and go
    // unnoticed.
    EXPECT_EQ(driver.F_Tyre->connectedBody().get(),
              Part(bike, "FrontWheel").GetComponent<engine::Rigidbody2D>());
    EXPECT_EQ(driver.R_Tyre->connectedBody().get(),
              Part(bike, "RearWheel").GetComponent<engine::Rigidbody2D>());
    // The rider has to know this very bike, and not the template it was copied from.
    EXPECT_EQ(Part(bike, "Rider").GetComponent<Enemy_Rider>()->Player.get(), &bike);
    EXPECT_FALSE(driver.EmojiSprite->activeSelf());
    EXPECT_EQ(driver.Emojis.size(), 6u);
    // The loose pieces stay hidden on an intact bike. Their layer is one that opponents do not
    // meet, so they cannot knock the bike about once shown.
    for (const auto& debris : {driver.fr_Wheel, driver.rr_Wheel, driver.BodySprite}) {
        EXPECT_FALSE(debris->activeSelf()) << debris->name;
        EXPECT_EQ(debris->layer, kDebrisLayer) << debris->name;
    }
    // Tag and layer belong to each object and are not inherited from the root, so every part needs
    // its own.
    for (const char* part : {"FrontWheel", "RearWheel", "Rider"}) {
        EXPECT_EQ(Part(bike, part).tag, "TrafficOppoBody") << part;
        EXPECT_EQ(Part(bike, part).layer, kOpponentLayer) << part;
    }
}

// Health counts downwards: a bike takes 2 - health hits and shows one pip fewer, 1 - health. For
// -1 that makes three hits and two pips, filled from index 0.
struct PipCase {
    std::string name;
    int health;
    bool shown[3];
};

class HealthPips : public OpponentBikeTest, public testing::WithParamInterface<PipCase> {};

TEST_P(HealthPips, ShowTheHitsItTakesBeforeItsLast) {
    const PipCase& c = GetParam();
    OpponentProfile profile;
    profile.OppoHealth = c.health;
    const auto& driver = *Opponent(profile, {}).GetComponent<Bike_Controller_enemy>();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(driver.HealthBar[i]->activeSelf(), c.shown[i]) << "pip " << i;
}

INSTANTIATE_TEST_SUITE_P(Healths, HealthPips,
                         testing::Values(PipCase{"OneHit", 1, {false, false, false}},
                                         PipCase{"TwoHits", 0, {true, false, false}},
                                         PipCase{"ThreeHits", -1, {true, true, false}},
                                         PipCase{"FourHits", -2, {true, true, true}}),
                         [](const testing::TestParamInfo<PipCase>& param) { return param.param.name; });

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct LayerCase {
    std::string name;
    int a, b;
    bool meet;
};

class LayerMatrix : public OpponentBikeTest, public testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrix, SaysWhatMeetsWhat) {
    const LayerCase& c = GetParam();
    // The layer table is shared by the whole physics world and is not part of a bike, so it is set
    // up before it is asked.
    ConfigureLayerCollisions();
    EXPECT_EQ(!engine::Physics2D::GetIgnoreLayerCollision(c.a, c.b), c.meet);
    // Asked in both orders, because a contact may be reported with either layer first.
    EXPECT_EQ(!engine::Physics2D::GetIgnoreLayerCollision(c.b, c.a), c.meet);
}

// Layer 0 is the ground's. Neither kind of rocket meets it, so rockets pass through terrain and
// meet only the other side's bikes.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LayerMatrix,
    testing::Values(LayerCase{"OpponentAndPlayer", kOpponentLayer, kPlayerLayer, false},
                    LayerCase{"OpponentAndOpponent", kOpponentLayer, kOpponentLayer, false},
                    LayerCase{"OpponentAndGround", kOpponentLayer, 0, true},
                    LayerCase{"OpponentAndAttackTrigger", kOpponentLayer, kPlayerAttackLayer, true},
                    LayerCase{"OpponentAndPicket", kOpponentLayer, kPicketLayer, false},
                    LayerCase{"PlayerAndPicket", kPlayerLayer, kPicketLayer, true},
                    LayerCase{"OpponentAndDebris", kOpponentLayer, kDebrisLayer, false},
                    LayerCase{"PlayerRocketAndOpponent", kPlayerRocketLayer, kOpponentLayer, true},
                    LayerCase{"PlayerRocketAndPlayer", kPlayerRocketLayer, kPlayerLayer, false},
                    LayerCase{"PlayerRocketAndGround", kPlayerRocketLayer, 0, false},
                    LayerCase{"OpponentRocketAndPlayer", kOpponentRocketLayer, kPlayerLayer, true},
                    LayerCase{"OpponentRocketAndOpponent", kOpponentRocketLayer, kOpponentLayer, false},
                    LayerCase{"OpponentRocketAndGround", kOpponentRocketLayer, 0, false}),
    [](const testing::TestParamInfo<LayerCase>& param) { return param.param.name; });

/// What the driver does every physics step besides the motors: no turning of the body.
class HoldLevel final : public engine::Behaviour {
public:
    // Driving the wheels pushes back on the body and would tip it over. Clearing the spin in each
    // physics step leaves only the forward drive to be measured.
    void FixedUpdate() override { GetComponent<engine::Rigidbody2D>()->SetAngularVelocity(0.0f); }
};

TEST_F(OpponentBikeTest, ANegativeMotorSpeedDrivesItForwardAtTheDriversTorque) {
    ConfigureLayerCollisions();
    GameObject& ground = GameObject::Create("Ground");
    ground.tag = "Ground";
    // The box is 420 wide and centred on 190, so it reaches from -20 to 400, with its top at 0.
    // The bike cannot run off its end during the test.
    ground.transform().SetPosition(engine::Vector3{190.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider2D>().SetSize({420.0f, 1.0f});
    GameObject& bike = Opponent({}, {0.0f, 1.2f});
    auto& driver = *bike.GetComponent<Bike_Controller_enemy>();
    // The driver is switched off so that it cannot overwrite the motor settings made below.
    // HoldLevel takes over the one part of its work that is still needed.
    driver.SetEnabled(false);
    bike.AddComponent<HoldLevel>();
    // The bike is created slightly above the ground and has to rest on its wheels before they can
    // grip.
    Seconds(0.5);
    for (engine::WheelJoint2D* joint : {driver.F_Tyre.get(), driver.R_Tyre.get()}) {
        joint->SetMotor({-3000.0f, Bike_Controller_enemy::kMotorTorque});
        joint->SetUseMotor(true);
    }
    const float from = bike.transform().position().x;
    // At full speed 3 s would cover about 78 units. The bound of 40 leaves room for spinning up
    // and slip, but not for a motor too weak to drive the bike.
    Seconds(3.0);
    // 3000 °/s on tyres of radius 0.5 is 26 units/s.
    EXPECT_GT(bike.transform().position().x - from, 40.0f);
    // The angle is compared as the shortest turn from level, so 350° counts as 10° of tilt and not
    // as nearly a full turn.
    EXPECT_LT(std::fabs(engine::Mathf::DeltaAngle(0.0f, bike.transform().eulerZ())), 15.0f);
}

}  // namespace
}  // namespace content
