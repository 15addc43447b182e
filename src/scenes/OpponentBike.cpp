#include "scenes/OpponentBike.h"

#include <spdlog/fmt/fmt.h>

#include "content/Layers.h"
#include "content/ObjectTree.h"
#include "core/GameObject.h"
#include "opponents/Bike_Controller_enemy.h"
#include "opponents/Enemy_Rider.h"
#include "opponents/OpponentDebris.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "physics/WheelJoint2D.h"
#include "scenes/BikeParts.h"
#include "scenes/PlayerBike.h"
#include "state/Tags.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector2;

constexpr float kFrontWheelMass = 1.5f;
constexpr float kRearWheelMass = 1.0f;
// Both wheels drive and the body sits between them, so less grip than the player's rear tyre needs.
constexpr float kTyreFriction = 20.0f;
// Stiff and well damped: the driver holds the body level, so the wheels take the bumps.
constexpr engine::JointSuspension2D kSuspension{0.9f, 8.0f, 90.0f};
// Low and forward, between the axles: the motors' pull and their reaction turn the nose up, and
// with the weight there a crest or a bump does not stand the bike on its rear wheel.
constexpr Vector2 kCentreOfMass{0.3f, -0.4f};
constexpr float kDebrisMass = 0.5f;
constexpr Vector2 kDebrisBodySize{2.2f, 0.6f};
// The emoji pictures an opponent shows (the renderer's names).
constexpr int kEmojiCount = 6;

engine::WheelJoint2D& AddWheelJoint(GameObject& body, Vector2 axle, engine::Rigidbody2D& wheel) {
    auto& joint = body.AddComponent<engine::WheelJoint2D>();
    joint.SetAnchor(axle);
    joint.SetConnectedBody(&wheel);
    joint.SetSuspension(kSuspension);
    return joint;
}

/// A loose piece left behind by a destroyed opponent: hidden until shown, then it falls and rolls.
GameObject& AddDebris(GameObject& root, const char* name, Vector2 at, OpponentDebris::Piece what, int look) {
    GameObject& piece = Child(root, name, at, false);
    piece.layer = kDebrisLayer;
    piece.AddComponent<engine::Rigidbody2D>().SetMass(kDebrisMass);
    piece.AddComponent<OpponentDebris>(what, look);
    return piece;
}

Bike_Controller_enemy& BuildOpponentBike(GameObject& root, const OpponentProfile& profile) {
    auto& bodyRb = root.AddComponent<engine::Rigidbody2D>();
    bodyRb.SetMass(kOpponentBodyMass);
    bodyRb.SetCenterOfMass(kCentreOfMass);
    AddChassis(root);
    AddSensor(root, kZoneSensorCentre, kZoneSensorSize);

    // Children 0 and 1: the boost visuals the driver switches together.
    GameObject& flame = Child(root, "BoostFlame", {-1.6f, 0.0f}, false);
    Child(root, "BoostGlow", {-0.2f, 0.3f}, false);

    const Wheel front =
        AddWheel(root, "FrontWheel", kFrontAxle, kFrontWheelMass, kWheelRadius, kTyreFriction);
    const Wheel rear = AddWheel(root, "RearWheel", kRearAxle, kRearWheelMass, kWheelRadius, kTyreFriction);

    GameObject& rider = Child(root, "Rider", kRiderSeat);
    auto& riderBox = rider.AddComponent<engine::BoxCollider2D>();
    riderBox.SetDensity(0.0f);
    riderBox.SetOffset(kRiderBoxCentre);
    riderBox.SetSize(kRiderBoxSize);
    rider.AddComponent<Enemy_Rider>().Player = &root;
    for (GameObject* part : {&root, front.object, rear.object, &rider}) {
        part->tag = Tags::TrafficOppoBody;
        part->layer = kOpponentLayer;
    }

    GameObject& healthBar = Child(root, "HealthBar", {0.0f, 2.4f});
    GameObject& emoji = Child(root, "Emoji", {0.6f, 3.2f}, false);
    GameObject& exhaust = Child(root, "CylinderEffect", {-1.5f, -0.1f});

    auto& driver = root.AddComponent<Bike_Controller_enemy>();
    driver.AIlevel = profile.AIlevel;
    driver.speed = profile.speed;
    driver.accelration = profile.accelration;
    driver.maxspeed = profile.maxspeed;
    driver.OppoHealth = profile.OppoHealth;
    driver.look = profile.look;
    driver.rb = &bodyRb;
    driver.F_Tyre = &AddWheelJoint(root, kFrontAxle, *front.rb);
    driver.R_Tyre = &AddWheelJoint(root, kRearAxle, *rear.rb);
    driver.front_wheel = front.object;
    driver.BoostEffect = &flame;
    driver.CylinderEffect = &exhaust;
    // Pip i stands for a hit the opponent survives: shown while OppoHealth < 1 − i.
    for (int i = 0; i < 3; ++i) {
        GameObject& pip =
            Child(healthBar, fmt::format("Pip {}", i), {0.5f * (i - 1), 0.0f}, i < 1 - profile.OppoHealth);
        driver.HealthBar[static_cast<size_t>(i)] = &pip;
    }
    driver.EmojiSprite = &emoji;
    for (int i = 1; i <= kEmojiCount; ++i) driver.Emojis.push_back({fmt::format("emoji_rival_{}", i)});
    using Piece = OpponentDebris::Piece;
    driver.fr_Wheel = &AddDebris(root, "fr_Wheel", kFrontAxle, Piece::Wheel, profile.look);
    driver.rr_Wheel = &AddDebris(root, "rr_Wheel", kRearAxle, Piece::Wheel, profile.look);
    driver.BodySprite = &AddDebris(root, "BodySprite", {}, Piece::Frame, profile.look);
    for (GameObject* wheel : {driver.fr_Wheel.get(), driver.rr_Wheel.get()})
        wheel->AddComponent<engine::CircleCollider2D>().SetRadius(kWheelRadius);
    driver.BodySprite->AddComponent<engine::BoxCollider2D>().SetSize(kDebrisBodySize);
    return driver;
}

}  // namespace

engine::Template OpponentBikeTemplate(const OpponentProfile& profile) {
    return {"OpponentBike", [profile](GameObject& root) { BuildOpponentBike(root, profile); }};
}

std::vector<engine::Template> OpponentBikeTemplates(const std::vector<OpponentProfile>& profiles) {
    std::vector<engine::Template> templates;
    templates.reserve(profiles.size());
    for (const OpponentProfile& profile : profiles) templates.push_back(OpponentBikeTemplate(profile));
    return templates;
}

engine::Template LineUpGroupTemplate(const std::vector<ParkedOpponent>& parked) {
    return {"LineUpGroup", [parked](GameObject& root) {
                for (const ParkedOpponent& bike : parked) {
                    GameObject& object = Child(root, "OpponentBike", bike.at);
                    OpponentProfile look;
                    look.look = bike.look;
                    Bike_Controller_enemy& driver = BuildOpponentBike(object, look);
                    // Parked: no driving, no ranking, and the bodies held where they stand.
                    driver.SetEnabled(false);
                    for (auto* body : object.GetComponentsInChildren<engine::Rigidbody2D>(true))
                        body->SetIsKinematic(true);
                }
            }};
}

}  // namespace content
