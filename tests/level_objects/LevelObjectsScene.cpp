/*
 * Sets up the scene that the level objects' tests share and builds the props they put in it. SetUp
 * starts the camera rig and then the race manager, and records the root objects present at that
 * point as the stage. The helpers add further root objects, and ClearProps destroys the roots that
 * are not in that record, so anything a test creates at the root lasts only until then. Pools are
 * filled by running a frame after their fields are set.
 */
#include "LevelObjectsScene.h"

#include <algorithm>

#include "bike/CameraFollow2D.h"
#include "level_objects/BombEffectPooler.h"
#include "level_objects/PooledCopies.h"
#include "opponents/Bike_Controller_enemy.h"
#include "physics/BoxCollider2D.h"
#include "race/GameplayManager.h"
#include "scenes/CameraRig.h"
#include "support/game/RaceSounds.h"

namespace level_objects_test {

void LevelObjectsScene::SetUp() {
    PhysicsFixture::SetUp();
    const std::string sounds[] = {"ExplosionSoundGround"};
    audio = &testing_support::RaceSoundPlayer(sounds);
    // The rig's first frame runs before there is a race manager: it would load a level.
    runtime().Instantiate(content::CameraRigTemplate());
    Frames(1);
    rig = CameraFollow2D::instance.ptr();
    race = &engine::GameObject::Create("Race").AddComponent<GameplayManager>();
    Frames(1);
    for (const auto& root : runtime().roots()) stage_.emplace_back(*root);
}

void LevelObjectsScene::ClearProps() {
    // Collected first and destroyed afterwards, because destroying a root changes the list being
    // walked.
    std::vector<engine::GameObject*> props;
    for (const auto& root : runtime().roots()) {
        if (std::ranges::find(stage_, engine::Ref<engine::GameObject>(*root)) == stage_.end())
            props.push_back(root.get());
    }
    for (engine::GameObject* prop : props) runtime().DestroyImmediate(*prop);
}

engine::Template LevelObjectsScene::BlastTemplate() {
    return {"Blast", {}};
}

BombEffectPooler& LevelObjectsScene::MakeBlastPool(int size) {
    auto& pool = engine::GameObject::Create("Blasts").AddComponent<BombEffectPooler>();
    pool.BombEffect = BlastTemplate();
    pool.TotalBombs = size;
    Frames(1);
    return pool;
}

engine::GameObject& LevelObjectsScene::Box(const char* name, const std::string& tag, engine::Vector2 at) {
    auto& object = engine::GameObject::Create(name);
    object.tag = tag;
    object.transform().SetPosition(at);
    object.AddComponent<engine::Rigidbody2D>().SetIsKinematic(true);
    object.AddComponent<engine::BoxCollider2D>().SetSize({2.0f, 2.0f});
    return object;
}

engine::Collider2D& LevelObjectsScene::Part(const std::string& tag, int part) {
    // The reference turns empty once its object is destroyed, so after ClearProps the same key
    // gets a new box.
    engine::Ref<engine::Collider2D>& collider = parts_[{tag, part}];
    if (!collider) collider = Box("Part", tag, {500.0f, 500.0f}).GetComponent<engine::Collider2D>();
    return *collider;
}

engine::GameObject& LevelObjectsScene::Opponent(engine::Vector2 at, float distance) {
    engine::GameObject& bike = Box("OpponentBike", "TrafficOppoBody", at);
    bike.AddComponent<Bike_Controller_enemy>().PlayerDistance = distance;
    race->enemyBike.emplace_back(bike);
    return bike;
}

void LevelObjectsScene::Launch(engine::GameObject& copy, engine::Vector2 at, float eulerZ) {
    auto& shooter = engine::GameObject::Create("Shooter");
    shooter.transform().SetPosition(at);
    shooter.transform().SetEulerZ(eulerZ);
    pooled_copies::Launch(copy, shooter.transform());
}

bool LevelObjectsScene::UntilInactive(const engine::GameObject& object, double seconds) {
    // Runs one frame at a time and stops at the first one that finds the object inactive. An
    // object that is inactive from the start costs no frame.
    for (double t = 0.0; t < seconds && object.activeInHierarchy(); t += frameSeconds) Frames(1);
    return !object.activeInHierarchy();
}

}  // namespace level_objects_test
