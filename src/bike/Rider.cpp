/*
 * Turns a contact with ground, water or an obstacle, or an opponent's attack, into a crash. In
 * multiplayer mode a contact only hides the bike and schedules DoRespawnPlayer by name; otherwise
 * failOnCollision takes over, and it and FailFromAttack both run Wreck and then Failed. That order
 * matters: Wreck frees the wheels and spawns the ragdoll while the bike is still active, then
 * Failed schedules their removal and switches off the rider's parent. A missing race manager,
 * camera or blast pool skips its own step.
 */
#include "bike/Rider.h"

#include "animation/Animation.h"
#include "bike/Bike_Body_script.h"
#include "bike/Bike_Controller.h"
#include "bike/CameraFollow2D.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/GameObject.h"
#include "level_objects/BombEffectPooler.h"
#include "physics/BoxCollider2D.h"
#include "physics/Collider2D.h"
#include "physics/Joint2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "state/Tags.h"

namespace {

// Camera offset from the ragdoll while the crash is shown (units).
constexpr float kCrashCameraX = 5.0f;
constexpr float kCrashCameraY = 0.0f;

GameplayManager* RidersRace() {
    return GameplayManager::Instance.ptr();
}

// With no race manager the race counts as not running, so neither crash can start.
bool RaceRunning() {
    return RidersRace() && RidersRace()->raceHasStarted;
}

void StopHudPulses() {
    if (!GamePlay::ins) return;
    for (int element : {1, 2})
        if (auto& anim = GamePlay::ins->hudAnimation[static_cast<size_t>(element)])
            anim->Stop("PulseAnimation");
}

void DisableBikeBody() {
    if (!Bike_Controller::instance || !Bike_Controller::instance->bike_body) return;
    if (auto* body = Bike_Controller::instance->bike_body->GetComponent<Bike_Body_script>())
        body->SetEnabled(false);
}

}  // namespace

void Rider::Awake() {
    instance = engine::Ref<Rider>(this);
    // Invoke refers to the respawn by this name, so it is registered before the first contact can
    // schedule it.
    RegisterInvokable(kDoRespawnPlayer, [this] { DoRespawnPlayer(); });
}

void Rider::Start() {
    instance = engine::Ref<Rider>(this);
    // A wheel without a rigid body is still detached in a crash; DetachWheel then skips its mass
    // and drag.
    if (fr_Wheel) fr_WheelRB2D = fr_Wheel->GetComponent<engine::Rigidbody2D>();
    if (rr_Wheel) rr_WheelRB2D = rr_Wheel->GetComponent<engine::Rigidbody2D>();
}

void Rider::OnTriggerEnter2D(engine::Collider2D& other) {
    const engine::GameObject& hit = other.gameObject();
    if (!hit.CompareTag(Tags::Ground) && !hit.CompareTag(Tags::playerCollide) && !hit.CompareTag(Tags::Water))
        return;
    // Done before the `Comp` test below, so the controls are released even when no crash follows.
    if (GamePlay::ins) {
        GamePlay::ins->isForward = false;
        GamePlay::ins->isRight = false;
        GamePlay::ins->isLeft = false;
    }
    if (LevelManager::instance && LevelManager::instance->Comp) return;

    GameplayManager* race = RidersRace();
    if (PrefKeys::Mode.Get() == GameModes::kMultiplayer) {
        // No failure in the line-up race: the bike is hidden for a moment and comes back.
        if (race && race->wreakedScreenEffect) race->wreakedScreenEffect->SetActive(true);
        ShowBlast();
        if (race && race->playerObject) race->playerObject->SetActive(false);
        Invoke(kDoRespawnPlayer, kRespawnDelay);
    } else {
        failOnCollision();
    }
    if (race && GameplayManager::LivesLeft == GameplayManager::kLastLife && race->PauseBtnWithBg)
        race->PauseBtnWithBg->SetActive(false);
    GamePlayAudioManager::PlayInScene(RaceSounds::Explosion);
}

void Rider::DoRespawnPlayer() {
    GameplayManager* race = RidersRace();
    if (race && race->wreakedScreenEffect) race->wreakedScreenEffect->SetActive(false);
    if (Bike_Body_script::instance && Bike_Body_script::instance->bikeTransform)
        Bike_Body_script::instance->bikeTransform->transform().SetEulerZ(0.0f);
    if (race && race->playerObject) {
        engine::Transform& t = race->playerObject->transform();
        // For an upright object `up` is (0, 1), so the move is (0, 3, 0). The tilt is cleared
        // first, and the object is shown only once it has been moved.
        const engine::Vector2 up = t.up();
        t.Translate(engine::Vector3{up.x * kRespawnLift, up.y * kRespawnLift, 0.0f});
        race->playerObject->SetActive(true);
    }
    if (Bike_Controller::instance) Bike_Controller::instance->RestartBikeAcceleration();
}

void Rider::failOnCollision() {
    // OneTimeFail lets the first contact win: a second one in the same crash would otherwise spawn
    // another ragdoll and ask for another verdict.
    if (!RaceRunning() || OneTimeFail) return;
    isPlayerDead = true;
    OneTimeFail = true;
    StopHudPulses();
    DisableBikeBody();
    Wreck(kWreckWheelDrag, true);
    Failed();
}

void Rider::FailFromAttack() {
    if (!RaceRunning()) return;
    isPlayerDead = true;
    StopHudPulses();
    if (GamePlayAudioManager* audio = GamePlayAudioManager::instance.ptr();
        audio && !audio->Playing(RaceSounds::Explosion))
        audio->Play(RaceSounds::Explosion);
    if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
    DisableBikeBody();
    Wreck(kAttackWheelDrag, false);
    // Has to come before Failed, which asks for the verdict that treats this crash as the last
    // one.
    GameplayManager::LivesLeft = GameplayManager::kLastLife;
    Failed();
}

void Rider::DetachWheel(engine::GameObject* wheel, engine::Rigidbody2D* body, float drag) {
    if (!wheel) return;
    // Freed from its parent, because Failed deactivates the rider's parent and a wheel still below
    // it would vanish too.
    wheel->transform().SetParent(nullptr, true);
    // Off the axle: the joint would otherwise hold the wheel to the body that is about to go.
    if (auto* axle = wheel->GetComponent<engine::Joint2D>()) axle->SetEnabled(false);
    if (!body) return;
    body->SetMass(kWreckWheelMass);
    body->SetDrag(drag);
}

void Rider::Wreck(float wheelDrag, bool followChest) {
    DetachWheel(fr_Wheel.get(), fr_WheelRB2D.get(), wheelDrag);
    DetachWheel(rr_Wheel.get(), rr_WheelRB2D.get(), wheelDrag);

    ShowBlast();
    if (ragdoll.build && RiderPoint) {
        const engine::Transform& at = RiderPoint->transform();
        deadBody = &engine::Instantiate(ragdoll, at.position(), at.eulerZ());
        engine::Transform& root = deadBody->transform();
        // The chest is child 4, so the root needs at least five children before it can be fetched.
        if (root.childCount() > kRagdollChestChild)
            _ragdollChest =
                root.GetChild(kRagdollChestChild).gameObject().GetComponent<engine::Rigidbody2D>();
    }

    CameraFollow2D::CamType = CameraMode::ZoomIn;
    if (CameraFollow2D* rig = CameraFollow2D::instance.ptr()) {
        if (followChest && _ragdollChest) rig->target = &_ragdollChest->gameObject();
        rig->xOffset = kCrashCameraX;
        rig->yOffset = kCrashCameraY;
    }
    // The velocity is read before Failed switches the bike off. A body moving at (8, 2) gives an
    // impulse of (40, 10), which adds (4, 1) units/s to a 10 kg chest.
    if (_ragdollChest && RiderPoint) {
        // RiderPoint may be a part of a body rather than a body itself: the body it moves with throws.
        if (auto* thrower = RiderPoint->GetComponentInParent<engine::Rigidbody2D>())
            _ragdollChest->AddForce(thrower->velocity() * kThrowFactor, engine::ForceMode2D::Impulse);
    }
    if (BombEffectPooler* blasts = BombEffectPooler::instance.ptr())
        blasts->SetBlastState(BombEffectPooler::kEnemyBlast);
    GamePlayAudioManager::PlayInScene(RaceSounds::ExplosionSoundGround);
}

void Rider::ShowBlast() {
    // None free: the crash goes on without a blast.
    if (engine::GameObject* blast = BombEffectPooler::ShowBlast(transform())) obj = blast;
}

void Rider::RemoveDeadBody() {
    // Null pieces are skipped one by one, so a crash without a ragdoll still clears the wheels.
    for (engine::GameObject* piece : {fr_Wheel.get(), rr_Wheel.get(), deadBody.get()})
        if (piece) engine::Destroy(*piece, kWreckSeconds);
}

void Rider::Failed() {
    RemoveDeadBody();
    if (GameplayManager* race = RidersRace()) race->CallDelayCheckIfFailed();
    // Comes last because it takes the rider down with its parent; a rider without a parent stays
    // active.
    if (engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
}
