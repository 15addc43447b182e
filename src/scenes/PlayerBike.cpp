#include "scenes/PlayerBike.h"

#include <spdlog/fmt/fmt.h>

#include <memory>
#include <vector>

#include "animation/Animator.h"
#include "animation/SkeletonAnimation.h"
#include "bike/Bike_Body_script.h"
#include "bike/Bike_Controller.h"
#include "bike/BodyPartstrigger_script.h"
#include "bike/Rider.h"
#include "bike/WreckPart.h"
#include "bike/bodypartstrgger_frtyre.h"
#include "content/Layers.h"
#include "content/ObjectTree.h"
#include "core/GameObject.h"
#include "physics/BoxCollider2D.h"
#include "physics/HingeJoint2D.h"
#include "physics/Rigidbody2D.h"
#include "scenes/BikeFigure.h"
#include "scenes/BikeParts.h"
#include "state/Tags.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Masses (kg). The body's weight sets how fast the rotation torques turn it; the wheels' are the
// values the level's mass zones restore.
constexpr float kBodyMass = 10.0f;
constexpr float kPlayerFrontWheelMass = 1.5f;
constexpr float kPlayerRearWheelMass = 1.0f;
// The body's weight sits on the front axle, so the rear tyre carries little: it needs a lot of grip
// to put the motor's pull down (Box2D mixes it with the ground's as sqrt(a·b)).
constexpr float kPlayerTyreFriction = 40.0f;
// Attack colliders in front of and behind the bike (centre x, size).
constexpr float kAttackColliderX = 1.9f;
constexpr Vector2 kAttackColliderSize{0.8f, 1.4f};
// Boost flame clip: the skeleton's only animation and its loop length (s).
constexpr const char* kBoostClip = "boost_flame";
constexpr float kBoostClipSeconds = 0.5f;

struct PlayerWheel {
    GameObject* object;
    engine::HingeJoint2D* joint;
};

PlayerWheel AddPlayerWheel(GameObject& body, engine::Rigidbody2D& bodyRb, const char* name, Vector2 axle,
                           float mass) {
    const Wheel wheel = AddWheel(body, name, axle, mass, kWheelRadius, kPlayerTyreFriction);
    // The joint sits on the wheel with the body as its second body: its motor turns the body
    // counter-clockwise relative to the wheel for a positive speed, i.e. the wheel clockwise
    // relative to the body, which rolls the bike forward.
    auto& joint = wheel.object->AddComponent<engine::HingeJoint2D>();
    joint.SetConnectedBody(&bodyRb);
    // Drawn with the bike while on it; a crash throws it off as a loose wheel.
    wheel.object->AddComponent<WreckPart>(WreckPiece::Wheel);
    return {wheel.object, &joint};
}

/// Idle, accelerate, brake, lean back, lean forward and air, from the controller's seven parameters.
std::shared_ptr<const engine::AnimatorController> RiderController() {
    using engine::AnimatorConditionMode;
    using Type = engine::AnimatorControllerParameterType;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters = {{"BackFlip", Type::Bool},   {"FrontFlip", Type::Bool},
                              {"Grounded", Type::Bool},   {"Brake", Type::Bool},
                              {"Accelerate", Type::Bool}, {"VelocityX", Type::Float},
                              {"VelocityY", Type::Float}};
    controller->states = {
        {"Idle", "rider_idle"},          {"Accelerate", "rider_accelerate"},    {"Brake", "rider_brake"},
        {"LeanBack", "rider_lean_back"}, {"LeanForward", "rider_lean_forward"}, {"Air", "rider_air"}};
    controller->defaultState = "Idle";
    // Any-state transitions are tried in order, so each names what it must not be mistaken for.
    // Forward rotation wins when both rotate buttons are held, as it does for the bike.
    const engine::AnimatorCondition frontFlip{AnimatorConditionMode::If, "FrontFlip"};
    const engine::AnimatorCondition noFrontFlip{AnimatorConditionMode::IfNot, "FrontFlip"};
    const engine::AnimatorCondition backFlip{AnimatorConditionMode::If, "BackFlip"};
    const engine::AnimatorCondition noBackFlip{AnimatorConditionMode::IfNot, "BackFlip"};
    const engine::AnimatorCondition grounded{AnimatorConditionMode::If, "Grounded"};
    const engine::AnimatorCondition airborne{AnimatorConditionMode::IfNot, "Grounded"};
    // Rising or falling faster than this (units/s) with a wheel off the ground is a jump.
    const engine::AnimatorCondition flying{AnimatorConditionMode::Greater, "VelocityY", 3.0f};
    const engine::AnimatorCondition brake{AnimatorConditionMode::If, "Brake"};
    const engine::AnimatorCondition noBrake{AnimatorConditionMode::IfNot, "Brake"};
    const engine::AnimatorCondition accelerate{AnimatorConditionMode::If, "Accelerate"};
    const engine::AnimatorCondition noAccelerate{AnimatorConditionMode::IfNot, "Accelerate"};
    controller->transitions = {
        {"", "LeanForward", {frontFlip}},
        {"", "LeanBack", {backFlip, noFrontFlip}},
        {"", "Air", {noBackFlip, noFrontFlip, airborne, flying}},
        {"", "Brake", {noBackFlip, noFrontFlip, grounded, brake}},
        {"", "Accelerate", {noBackFlip, noFrontFlip, grounded, noBrake, accelerate}},
        {"", "Idle", {noBackFlip, noFrontFlip, grounded, noBrake, noAccelerate}},
        // Coming down without a button held: back to riding once both wheels are down.
        {"Air", "Idle", {grounded}},
    };
    return controller;
}

// The thrown rider: head, two arms and the legs hinged to the chest, which is child
// Rider::kRagdollChestChild and takes the throw (offsets from the chest, box sizes; units).
struct RagdollPiece {
    const char* name;
    Vector2 at;
    Vector2 size;
    WreckPiece piece;
};
constexpr RagdollPiece kRagdollLimbs[] = {{"Head", {0.05f, 0.55f}, {0.35f, 0.35f}, WreckPiece::Head},
                                          {"ArmFront", {0.25f, 0.1f}, {0.15f, 0.5f}, WreckPiece::ArmFront},
                                          {"ArmBack", {-0.2f, 0.1f}, {0.15f, 0.5f}, WreckPiece::ArmBack},
                                          {"Legs", {0.0f, -0.55f}, {0.25f, 0.6f}, WreckPiece::Legs}};
constexpr Vector2 kRagdollChestSize{0.4f, 0.6f};
constexpr float kRagdollPieceMass = 0.5f;
constexpr float kRagdollChestMass = 2.0f;

engine::Rigidbody2D& AddRagdollPiece(GameObject& piece, Vector2 size, float mass) {
    auto& rb = piece.AddComponent<engine::Rigidbody2D>();
    rb.SetMass(mass);
    piece.AddComponent<engine::BoxCollider2D>().SetSize(size);
    return rb;
}

void BuildRagdoll(GameObject& root) {
    std::vector<GameObject*> limbs;
    for (const RagdollPiece& limb : kRagdollLimbs) limbs.push_back(&Child(root, limb.name, limb.at));
    GameObject& chest = Child(root, "Chest", {});
    auto& chestRb = AddRagdollPiece(chest, kRagdollChestSize, kRagdollChestMass);
    chest.AddComponent<WreckPart>(WreckPiece::Chest);
    for (size_t i = 0; i < limbs.size(); ++i) {
        AddRagdollPiece(*limbs[i], kRagdollLimbs[i].size, kRagdollPieceMass);
        limbs[i]->AddComponent<WreckPart>(kRagdollLimbs[i].piece);
        limbs[i]->AddComponent<engine::HingeJoint2D>().SetConnectedBody(&chestRb);
    }
    DressRagdoll(root, {limbs[0], &chest, limbs[1], limbs[2], limbs[3], kRagdollLimbs[0].size,
                        kRagdollChestSize, kRagdollLimbs[1].size, kRagdollLimbs[3].size});
}

std::shared_ptr<const engine::SkeletonData> BoostFlameData() {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = "boost_flame";
    data->animations = {{kBoostClip, kBoostClipSeconds}};
    return data;
}

void BuildPlayerBike(GameObject& root) {
    auto& bodyRb = root.AddComponent<engine::Rigidbody2D>();
    bodyRb.SetMass(kBodyMass);
    // Upright on the start pad until the first accelerate frees it.
    bodyRb.SetConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
    AddChassis(root);
    AddSensor(root, kZoneSensorCentre, kZoneSensorSize);

    const PlayerWheel front = AddPlayerWheel(root, bodyRb, "FrontWheel", kFrontAxle, kPlayerFrontWheelMass);
    front.joint->SetMotor({0.0f, kFrontBrakeTorque});
    front.object->AddComponent<bodypartstrgger_frtyre>();
    const PlayerWheel rear = AddPlayerWheel(root, bodyRb, "RearWheel", kRearAxle, kPlayerRearWheelMass);
    rear.object->AddComponent<BodyPartstrigger_script>();

    GameObject& rider = Child(root, "Rider", kRiderSeat);
    // Crates, plank structures and gates react to whichever part of the bike reaches them first.
    for (GameObject* part : {&root, front.object, rear.object, &rider}) {
        part->tag = Tags::Player;
        part->layer = kPlayerLayer;
    }
    auto& riderScript = rider.AddComponent<Rider>();
    riderScript.ragdoll = {"RiderRagdoll", BuildRagdoll};
    // The ragdoll starts where the rider sits and takes the body's velocity.
    riderScript.RiderPoint = &rider;
    riderScript.fr_Wheel = front.object;
    riderScript.rr_Wheel = rear.object;
    AddSensor(rider, kRiderBoxCentre, kRiderBoxSize);
    DressPlayerBike(root, *rear.object, *front.object, rider, kRearAxle, kFrontAxle.x - kRearAxle.x);

    GameObject& frontAttack = Child(root, "FrontCollider", {kAttackColliderX, 0.2f}, false);
    AddSensor(frontAttack, {}, kAttackColliderSize);
    GameObject& backAttack = Child(root, "BackCollider", {-kAttackColliderX, 0.2f}, false);
    AddSensor(backAttack, {}, kAttackColliderSize);
    frontAttack.layer = backAttack.layer = kPlayerAttackLayer;
    // What an opponent reads to tell a hit from the front (damage to it) from one from behind.
    frontAttack.tag = Tags::PlayerFrAttack;
    backAttack.tag = Tags::PlayerBkAttack;
    GameObject& pointer = Child(root, "Pointer", {0.0f, 3.2f}, false);
    GameObject& collector = Child(root, "Collector", {-0.2f, 0.3f}, false);
    GameObject& trail = Child(root, "OldTrail", {-1.5f, -0.1f});
    GameObject& light = Child(root, "BikeLight", {1.4f, 0.25f}, false);
    GameObject& emoji = Child(root, "Emoji", {0.0f, 3.2f}, false);
    GameObject& flame = Child(root, "BoostFlame", {-1.6f, 0.0f});
    auto& flameSkeleton = flame.AddComponent<engine::SkeletonAnimation>();
    flameSkeleton.Initialize(BoostFlameData());

    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(RiderController());

    auto& controller = root.AddComponent<Bike_Controller>();
    controller.bike_body = &root;
    controller.front_wheel = front.object;
    controller.rearWheel = rear.object;
    controller.frontTyre = front.joint;
    controller.rearTyre = rear.joint;
    controller.rb = &bodyRb;
    controller.animator = &animator;
    controller.FrontCollider = &frontAttack;
    controller.BackCollider = &backAttack;
    controller.pointerObject = &pointer;
    controller.BoostEffect = kBoostClip;
    controller.BoostAnimSkeleton = &flameSkeleton;

    auto& bodyScript = root.AddComponent<Bike_Body_script>();
    bodyScript.bikeTransform = &root;
    bodyScript.bikeLight = &light;
    bodyScript.collector = &collector;
    bodyScript.P_Emoji = &emoji;
    for (int i = 1; i <= 8; ++i) bodyScript.PEmojisList.push_back({fmt::format("emoji_player_{}", i)});
    bodyScript.OldTrail = &trail;
    bodyScript.bike_Parent = &root;
}

}  // namespace

engine::Template PlayerBikeTemplate() {
    return {"PlayerBike", BuildPlayerBike};
}

}  // namespace content
