#include "scenes/CameraRig.h"

#include <memory>
#include <string>

#include "animation/SkeletonAnimation.h"
#include "audio/AudioSource.h"
#include "audio/AudioSynth.h"
#include "bike/CameraFollow2D.h"
#include "bike/Camera_Shake.h"
#include "content/ObjectTree.h"
#include "core/Camera.h"
#include "core/GameObject.h"
#include "race/Checkpoint.h"
#include "state/Tags.h"
#include "storage/Json.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Json;
using engine::Vector3;

// The lens sits in front of the scene (z); the moving rig stays in the plane z = 0, where the
// follow's spherical interpolation is a flat one.
constexpr float kCameraZ = -10.0f;
// Opponent rockets aim this far ahead of the camera's centre when they have no target (units).
constexpr Vector3 kMissilePointOffset{30.0f, 0.0f, 0.0f};
// Finish fireworks: the clip and how long it plays (s).
constexpr const char* kFireworksClip = "fireworks";
constexpr float kFireworksSeconds = 2.0f;

std::shared_ptr<const engine::AudioClip> Clip(const char* name, const Json& recipe) {
    return engine::AudioSynth::Build(name, recipe, engine::AudioSynth::OutputForCurrentBackend());
}

// The rig's own sounds: hits and the boost roar, synthesised like the rest of the game's, at the
// levels of the race table (a loop under the engine's, one-shots like the other effects).
Json HitRecipe() {
    return {{"type", "noise"}, {"duration", 0.25}, {"lowpass", 3000}, {"lowpassEnd", 300}, {"gain", 0.35}};
}
Json RocketRecipe() {
    return {{"type", "sweep"}, {"wave", "saw"},    {"from", 900},
            {"to", 200},       {"duration", 0.35}, {"gain", 0.35}};
}
Json DestroyRecipe() {
    return {{"type", "noise"}, {"duration", 0.6}, {"lowpass", 6000}, {"lowpassEnd", 120}, {"gain", 0.4}};
}
Json BoostRecipe() {
    return {{"type", "hum"}, {"frequency", 95}, {"duration", 1.0}, {"saw", 0.7},
            {"square", 0.3}, {"lowpass", 2500}, {"gain", 0.25}};
}

engine::AudioSource& AddPlayer(GameObject& object, std::shared_ptr<const engine::AudioClip> clip, bool loop) {
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetClip(std::move(clip));
    source.SetLoop(loop);
    return source;
}

/// A looping sound that plays while its object is active.
GameObject& LoopingSound(GameObject& parent, const char* name) {
    GameObject& object = Child(parent, name, {});
    auto& source = AddPlayer(object, Clip(name, BoostRecipe()), true);
    source.playOnAwake = true;
    object.SetActive(false);
    return object;
}

void BuildFireworks(GameObject& root) {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = kFireworksClip;
    data->animations = {{kFireworksClip, kFireworksSeconds}};
    auto& skeleton = root.AddComponent<engine::SkeletonAnimation>();
    skeleton.Initialize(std::move(data));
    skeleton.loop = false;
    skeleton.SetAnimationName(kFireworksClip);
}

void BuildCameraRig(GameObject& root) {
    GameObject& moving = Child(root, "Rig", {Checkpoint::kPlayerStart.x, Checkpoint::kPlayerStart.y, 0.0f});
    GameObject& lens = Child(moving, "Maincam", {0.0f, 0.0f, kCameraZ});
    lens.tag = Tags::MainCamera;
    auto& camera = lens.AddComponent<engine::Camera>();
    camera.orthographicSize = kRigStartSize;
    lens.AddComponent<Camera_Shake>().SetEnabled(false);
    GameObject& missilePoint = Child(moving, "MissilePoint", kMissilePointOffset);
    GameObject& startPoint = Child(root, "StartPoint", Checkpoint::kPlayerStart);

    auto& rig = root.AddComponent<CameraFollow2D>();
    rig.cam = &moving;
    rig.camera_orthographic = &lens;
    rig.Maincam = &camera;
    rig.cameraForRendering = &camera;
    rig.StartPoint = &startPoint;
    rig.MissilePoint = &missilePoint;
    rig.particlesOnComplete = {"FinishFireworks", BuildFireworks};
    rig.boostSound = &LoopingSound(root, "BoostSound");
    rig.boostsoundEnemy = &LoopingSound(root, "BoostSoundEnemy");
    rig.bike_Hit = Clip("bike_Hit", HitRecipe());
    rig.rocket_Hit = Clip("rocket_Hit", RocketRecipe());
    rig.enemy_deth = Clip("enemy_deth", DestroyRecipe());
    rig.bike_Hit_Attack = &AddPlayer(moving, rig.bike_Hit, false);
    rig.rocket_Attack = &AddPlayer(moving, rig.rocket_Hit, false);
    rig.enemy_Destroy = &AddPlayer(moving, rig.enemy_deth, false);
}

}  // namespace

engine::Template CameraRigTemplate() {
    return {"CameraRig", BuildCameraRig};
}

}  // namespace content
