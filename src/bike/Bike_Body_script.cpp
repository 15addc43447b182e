#include "bike/Bike_Body_script.h"

#include "bike/Bike_Controller.h"
#include "bike/CameraFollow2D.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "race/Checkpoint.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"

namespace {

// The level's gravity (units/s²), set when the bike arrives.
constexpr engine::Vector2 kGravity{0.0f, -20.0f};
constexpr float kAfterStartDelay = 0.2f;
// Camera offset from the finish line while the finish is shown (units).
constexpr float kFinishCameraX = 5.0f;
constexpr float kFinishCameraY = -3.0f;

uint64_t Key(const engine::Object& o) {
    return (static_cast<uint64_t>(o.id().index) << 32) | o.id().generation;
}

}  // namespace

void Bike_Body_script::Awake() {
    instance = engine::Ref<Bike_Body_script>(this);
    RegisterInvokable("AfterStart", [this] { AfterStart(); });
}

void Bike_Body_script::Start() {
    adforcebool = false;
    adforceArrowBool = false;
    movetransform = false;
    engine::Physics2D::SetGravity(kGravity);
    Invoke("AfterStart", kAfterStartDelay);
}

void Bike_Body_script::AfterStart() {
    if (LevelManager::instance) LevelManager::instance->boostApplied = false;
}

void Bike_Body_script::StopSound() {
    GamePlayAudioManager* audio = GamePlayAudioManager::instance.get().get();
    if (!audio) return;
    for (const char* name : {"Unstoppable", "YourOnFire", "NoFreakingWay"}) audio->SetVolume(name, 0.0f);
}

void Bike_Body_script::OnDisable() { overlaps_.clear(); }

void Bike_Body_script::OnTriggerEnter2D(engine::Collider2D& other) {
    if (overlaps_[Key(other)]++ > 0) return;
    const engine::GameObject& zone = other.gameObject();
    if (zone.CompareTag("isGround")) {
        if (Bike_Controller::instance) Bike_Controller::instance->isGrounded = true;
    } else if (zone.CompareTag("Finish")) {
        Finish(other);
    }
}

void Bike_Body_script::OnTriggerStay2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("isGround") || !Bike_Controller::instance) return;
    Bike_Controller::instance->isGrounded = true;
    Bike_Controller::instance->isgrounded_fr = true;
}

void Bike_Body_script::OnTriggerExit2D(engine::Collider2D& other) {
    auto it = overlaps_.find(Key(other));
    if (it == overlaps_.end()) return;
    if (--it->second <= 0) overlaps_.erase(it);
}

void Bike_Body_script::Finish(engine::Collider2D& finishTrigger) {
    if (LevelManager::instance) LevelManager::instance->Comp = true;
    if (Checkpoint::ins) Checkpoint::ResetLastPoint();
    if (GamePlay::ins) {
        GamePlay::ins->isLeft = false;
        GamePlay::ins->isRight = false;
    }
    if (GameplayManager::Instance) GameplayManager::Instance->raceHasStarted = false;
    StopSound();

    CameraFollow2D::CamType = CameraMode::Finish;
    if (CameraFollow2D* rig = CameraFollow2D::instance.get().get()) {
        engine::Transform* parent = finishTrigger.transform().parent();
        rig->target = parent ? &parent->gameObject() : &finishTrigger.gameObject();
        rig->xOffset = kFinishCameraX;
        rig->yOffset = kFinishCameraY;
    }
}
