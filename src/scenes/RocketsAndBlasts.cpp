/*
 * Describes the rockets and the blast as templates and creates the three pools that copy them.
 * Both rockets share one body and differ in layer, homing component and tag. Each pool is an
 * object of its own that is given its template and its size; the blast pool also gets a skeleton
 * on the same object, which supplies its clip.
 */
#include "scenes/RocketsAndBlasts.h"

#include <memory>

#include "animation/SkeletonAnimation.h"
#include "content/Layers.h"
#include "core/GameObject.h"
#include "level_objects/BombEffectPooler.h"
#include "level_objects/Destroy.h"
#include "level_objects/HomingRocket.h"
#include "level_objects/HomingRocketEnemy.h"
#include "level_objects/MissilePooler.h"
#include "level_objects/MissilePoolerEnemy.h"
#include "physics/BoxCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "state/Tags.h"

namespace content {

namespace {

using engine::GameObject;

constexpr float kRocketMass = 0.2f;
// The long side lies on the local y axis, the way the nose points, so the trigger fits only while
// the body is turned along its flight.
constexpr engine::Vector2 kRocketSize{0.3f, 0.9f};

/// The body both rockets share: steered by setting its velocities, so no gravity; a trigger, so it
/// flies through the wheels and the rider to the body it is after instead of bouncing off them.
void BuildRocketBody(GameObject& rocket, int layer) {
    rocket.layer = layer;
    auto& body = rocket.AddComponent<engine::Rigidbody2D>();
    body.SetMass(kRocketMass);
    body.SetGravityScale(0.0f);
    auto& box = rocket.AddComponent<engine::BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetSize(kRocketSize);
}

// Holds one clip with a name and a length. To last kBlastSeconds the 0.2 s clip must play at 0.2 /
// 1.0, a fifth of normal speed, so a change to either constant also concerns the pool's time
// scale.
std::shared_ptr<const engine::SkeletonData> BlastData() {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = "blast";
    data->animations = {{kBlastClip, kBlastClipSeconds}};
    return data;
}

}  // namespace

engine::Template PlayerRocketTemplate() {
    return {"Rocket", [](GameObject& rocket) {
                BuildRocketBody(rocket, kPlayerRocketLayer);
                rocket.tag = Tags::Rocket;
                rocket.AddComponent<HomingRocket>();
            }};
}

engine::Template OpponentRocketTemplate() {
    return {"RocketRival", [](GameObject& rocket) {
                BuildRocketBody(rocket, kOpponentRocketLayer);
                // The turn rate follows the sine of the angle to the target: 240 °/s at 90° off,
                // 120 °/s at 30°.
                rocket.AddComponent<HomingRocketEnemy>().rotateSpeed = kOpponentRocketTurnGain;
            }};
}

engine::Template BlastTemplate() {
    return {"Blast", [](GameObject& blast) { blast.AddComponent<Destroy>().timer = kBlastSeconds; }};
}

void CreateRocketAndBlastPools() {
    auto& rockets = GameObject::Create("MissilePooler").AddComponent<MissilePooler>();
    // Template and size are set after AddComponent has returned, so a pool must not read them
    // while it is being added.
    rockets.Missile = PlayerRocketTemplate();
    rockets.TotalMissiles = kPlayerRockets;

    auto& rivalRockets = GameObject::Create("MissilePoolerEnemy").AddComponent<MissilePoolerEnemy>();
    rivalRockets.Missile = OpponentRocketTemplate();
    rivalRockets.TotalMissiles = kOpponentRockets;

    GameObject& blastObject = GameObject::Create("BombEffectPooler");
    auto& skeleton = blastObject.AddComponent<engine::SkeletonAnimation>();
    skeleton.Initialize(BlastData());
    auto& blasts = blastObject.AddComponent<BombEffectPooler>();
    blasts.skeletonAnimation = &skeleton;
    // The clip is found by name, so this must match the name in BlastData; both use kBlastClip.
    blasts.Blast = kBlastClip;
    blasts.BombEffect = BlastTemplate();
    blasts.TotalBombs = kBlasts;
}

}  // namespace content
