/*
 * Loads the gameplay scene of a mode and passes tagged trigger zones straight to the bike body's
 * handler, so a zone's effect shows without riding to it. Race must run before Enter, Body or
 * Manager, which dereference the instances registered by the loaded scene.
 */
#include "BikeRaceScene.h"

#include "bike/Bike_Body_script.h"
#include "core/GameObject.h"
#include "home/MainManager.h"
#include "physics/BoxCollider2D.h"
#include "race/GameplayManager.h"
#include "scenes/Scenes.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"

namespace bike_test {

void RaceSceneTest::SetUp() {
    EngineFixture::SetUp();
    content::RegisterScenes(runtime());
}

Bike_Body_script& RaceSceneTest::Race(int mode, int level) {
    // Mode and level are stored before the load, so the scene is built with them already set.
    PrefKeys::Mode.Set(mode);
    MainManager::CurrentLevel = level;
    PrefKeys::CurrentMultiplayer.Set(level);  // PvP takes its level from here
    runtime().LoadSceneImmediately(static_cast<int>(GameModes::Find(mode)->scene));
    Seconds(0.5);
    Manager().raceHasStarted = true;
    return Body();
}

engine::Collider2D& RaceSceneTest::Zone(const std::string& tag) {
    auto& zone = engine::GameObject::Create("Zone");
    zone.tag = tag;
    // Far from the bike, so that only the direct handler call enters the zone.
    zone.transform().SetPosition({-5000.0f, -5000.0f, 0.0f});
    auto& box = zone.AddComponent<engine::BoxCollider2D>();
    box.SetIsTrigger(true);
    return box;
}

void RaceSceneTest::Enter(const std::string& tag) {
    Body().OnTriggerEnter2D(Zone(tag));
}

Bike_Body_script& RaceSceneTest::Body() {
    return *Bike_Body_script::instance.ptr();
}

GameplayManager& RaceSceneTest::Manager() {
    return *GameplayManager::Instance.ptr();
}

}  // namespace bike_test
