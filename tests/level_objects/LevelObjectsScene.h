#pragma once
// A bare stage for the level objects' tests: the camera rig (targets, the main camera's shake), a race
// manager holding the opponents, and small pools, rockets and opponents built here.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/GameObject.h"
#include "core/Math.h"
#include "core/Runtime.h"
#include "support/PhysicsFixture.h"

namespace engine {
class Collider2D;
}

class BombEffectPooler;
class CameraFollow2D;
class GameplayManager;
class GamePlayAudioManager;

namespace level_objects_test {

class LevelObjectsScene : public testing_support::PhysicsFixture {
protected:
    void SetUp() override;

    /// A rocket: a weightless dynamic body with a small circle collider and the component `Rocket`.
    template <class Rocket>
    static engine::Template RocketTemplate(float turnGain = 0.0f);
    /// A blast effect: a bare object.
    static engine::Template BlastTemplate();

    /// A pool component of type `Pool` on a new object, filled (its Start run).
    template <class Pool>
    Pool& MakePool(const engine::Template& copy, int size);
    BombEffectPooler& MakeBlastPool(int size);

    /// An opponent body (tag "TrafficOppoBody", kinematic box 2×2) at `at`, `distance` from the
    /// player, listed with the race manager.
    engine::GameObject& Opponent(engine::Vector2 at, float distance);
    /// A kinematic box 2×2 tagged `tag`.
    static engine::GameObject& Box(const char* name, const std::string& tag, engine::Vector2 at);

    /// A kinematic box tagged `tag` far from everything else, the same one for the same `tag` and
    /// `part` until ClearProps: one part of an object entering and leaving zones.
    engine::Collider2D& Part(const std::string& tag, int part = 0);

    /// Activates `copy` at `at`, its nose (local up) turned `eulerZ` degrees.
    static void Launch(engine::GameObject& copy, engine::Vector2 at, float eulerZ);
    /// Destroys every root object made after the stage, so the next case of a table starts afresh.
    void ClearProps();
    /// Frames until `object` is inactive, at most `seconds`; whether it went.
    bool UntilInactive(const engine::GameObject& object, double seconds);

    CameraFollow2D* rig = nullptr;
    GameplayManager* race = nullptr;
    GamePlayAudioManager* audio = nullptr;

private:
    std::vector<engine::Ref<engine::GameObject>> stage_;
    std::map<std::pair<std::string, int>, engine::Ref<engine::Collider2D>> parts_;
};

}  // namespace level_objects_test

#include "physics/CircleCollider2D.h"
#include "physics/Rigidbody2D.h"

namespace level_objects_test {

template <class Rocket>
engine::Template LevelObjectsScene::RocketTemplate(float turnGain) {
    return {"Rocket", [turnGain](engine::GameObject& root) {
                auto& body = root.AddComponent<engine::Rigidbody2D>();
                body.SetGravityScale(0.0f);
                root.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
                root.AddComponent<Rocket>().rotateSpeed = turnGain;
            }};
}

template <class Pool>
Pool& LevelObjectsScene::MakePool(const engine::Template& copy, int size) {
    auto& pool = engine::GameObject::Create("Pool").AddComponent<Pool>();
    pool.Missile = copy;
    pool.TotalMissiles = size;
    Frames(1);
    return pool;
}

}  // namespace level_objects_test
