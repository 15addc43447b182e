/*
 * Runs the level-data reactions of an object the player touches: a throw, an upward push, a sprite
 * change, vanishing or the release of an opponent. OnTriggerEnter2D sends player contacts to
 * OnPlayerEnter, which reads the flags and calls AddOn or the spawning methods; both spawning
 * routes end in Release. Awake must bind the delayed calls by name before InvokeRepeating can use
 * them, and Start fetches the body that the push and the throw act on.
 */
#include "level_objects/SetFalse.h"

#include "bike/CameraFollow2D.h"
#include "bike/Camera_Shake.h"
#include "core/Camera.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "level_objects/BombEffectPooler.h"
#include "physics/Collider2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "services/Log.h"
#include "services/Random.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "state/Tags.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.get()) target->SetActive(shown);
}

/// A short hard shake of the main camera, its shake component switched on for it.
void ShakeMainCamera() {
    const CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    if (rig && rig->Maincam) {
        if (auto* shake = rig->Maincam->gameObject().GetComponent<Camera_Shake>()) shake->SetEnabled(true);
    }
    if (Camera_Shake* shake = Camera_Shake::instance.ptr()) shake->Shake_value_level3();
}

}  // namespace

void SetFalse::Awake() {
    RegisterInvokable(kPushUpForce, [this] { PushUpForce(); });
    RegisterInvokable(kDisable, [this] { Disable(); });
}

void SetFalse::Start() {
    rb2D = GetComponent<engine::Rigidbody2D>();
}

void SetFalse::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag(Tags::Player)) OnPlayerEnter();
    if (other.CompareTag(Tags::Pushup_Stop)) {
        if (engine::Rigidbody2D* body = rb2D.get()) {
            // Kinematic and out of the simulation, the body stays where it met the stop; the
            // lowered flag and the cancelled repeat end the pushing.
            body->SetIsKinematic(true);
            body->SetSimulated(false);
        }
        NowPush = false;
        CancelInvoke(kPushUpForce);
    }
}

// AdForceChk takes precedence over hiding and vanishing; an object with none of AdForceChk,
// isPushingup or the "disable" tag switches itself off. The opponent release is checked after
// that, whichever branch ran.
void SetFalse::OnPlayerEnter() {
    if (isPushingup) {
        NowPush = true;
        // The first push comes after 0.01 s and then one every 0.05 s, so 20 a second.
        InvokeRepeating(kPushUpForce, kPushUpDelay, kPushUpRate);
    }
    if (Active) SetShown(BombImage, true);
    if (AdForceChk) {
        AddOn();
    } else if (isPushingup || CompareTag(Tags::disable)) {
        // Runs after the Active line, so with both flags set the sprite ends up hidden.
        if (offObject) SetShown(BombImage, false);
    } else {
        gameObject().SetActive(false);
    }
    if (OppoActive) {
        // Each spawner releases one opponent.
        OppoActive = false;
        // The flag is lowered first, so the bike's other colliders entering later find nothing
        // left to release.
        if (PrefKeys::Mode.Get() == GameModes::kMultiplayer) {
            GenerateAiClass();
        } else if (const engine::GameObject* at = OppoBikePosition.get()) {
            Release(OppoBikeNumber, at->transform().position() + engine::Vector3{0.0f, kSpawnLift, 0.0f});
        }
    }
}

void SetFalse::PushUpForce() {
    if (!isPushingup || !NowPush) return;
    if (engine::Rigidbody2D* body = rb2D.get()) body->AddForce(kPushUpThrust);
}

void SetFalse::AddOn() {
    if (Once) return;
    if (engine::Rigidbody2D* body = rb2D.get()) {
        body->AddForce({VecX, VecY}, engine::ForceMode2D::Impulse);
        body->AddTorque(Torquethrust, engine::ForceMode2D::Impulse);
    }
    if (Explose) {
        SetShown(BombImage, false);
        engine::GameObject* blast = BombEffectPooler::ShowBlast(transform());
        // No blast free: the throw happened, the mine may go off on a later touch.
        if (!blast) return;
        obj = blast;
        BombEffectPooler::instance->SetBlastState(BombEffectPooler::kEnemyBlast);
        if (GamePlayAudioManager* audio = GamePlayAudioManager::instance.ptr()) {
            audio->Play(RaceSounds::ExplosionSoundGround);
        }
        if (!ShakeOnExplode) ShakeMainCamera();
    }
    // Reached with no explosion asked for or with a blast shown; later calls then return at once.
    Once = true;
}

void SetFalse::GenerateAiClass() {
    if (AIGenerator < 1 || AIGenerator > static_cast<int>(std::size(kLineUpClasses))) return;
    // Classes count from 1, the table from 0: class 2 reads entry 1 and draws from 7 to 12.
    const IndexRange range = kLineUpClasses[AIGenerator - 1];
    OppoBikeNumber = engine::Services::Get<engine::Random>().RandomInt(range.first, range.last);
    ActivateBike();
}

void SetFalse::ActivateBike() {
    if (const engine::GameObject* at = OppoBikePosition.get())
        Release(OppoBikeNumber, at->transform().position());
}

void SetFalse::Release(int templateIndex, const engine::Vector3& at) {
    GameplayManager* race = GameplayManager::Instance.ptr();
    if (!race) return;
    const auto& templates = race->enemyForMissileAttack.enemyBikes;
    // The index comes from level data or a draw, so it is checked against the list; with 10
    // templates, 0 to 9 pass.
    if (templateIndex < 0 || templateIndex >= static_cast<int>(templates.size())) {
        engine::Log::Error("opponent spawner '{}': no opponent template {} (of {})", gameObject().name,
                           templateIndex, templates.size());
        return;
    }
    engine::GameObject& bike = engine::Instantiate(templates[templateIndex], at, 0.0f);
    race->enemyBike.emplace_back(bike);
}

void SetFalse::OnFailBlast() {
    if (engine::GameObject* blast = BombEffectPooler::ShowBlast(transform())) obj = blast;
}

void SetFalse::Disable() {
    SetShown(obj, false);
}
