/*
 * Reacts to what a heavy rolling body hits, chosen by the other object's tag. Start arms `once`,
 * the first ground contact uses it up with a sound and a camera shake, and planks are knocked
 * loose whenever they are hit. The shake component switched on here stays on until ShakeScript_off
 * or other code disables it.
 */
#include "level_objects/Roller.h"

#include "animation/Animator.h"
#include "bike/CameraFollow2D.h"
#include "bike/Camera_Shake.h"
#include "core/Camera.h"
#include "physics/BoxCollider2D.h"
#include "physics/Collider2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GamePlayAudioManager.h"
#include "state/SoundNames.h"
#include "state/Tags.h"

namespace {

/// The shake component on the rig's main camera, or nullptr.
Camera_Shake* MainCameraShake() {
    const CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    if (!rig || !rig->Maincam) return nullptr;
    return rig->Maincam->gameObject().GetComponent<Camera_Shake>();
}

void PlayRaceSound(std::string_view name) {
    if (GamePlayAudioManager::instance) GamePlayAudioManager::instance->Play(name);
}

}  // namespace

void Roller::Start() {
    once = true;
}

void Roller::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject.get();
    if (!other) return;
    if (other->CompareTag(Tags::Ground) && once) {
        PlayRaceSound(RaceSounds::ExplosionSoundGround);
        if (Camera_Shake* shake = MainCameraShake()) shake->SetEnabled(true);
        if (Camera_Shake::instance) Camera_Shake::instance->Shake_value_level3();
        // Later ground contacts, such as bounces, stay silent and do not shake.
        once = false;
    } else if (other->CompareTag(Tags::woods)) {
        // With its collider off, the plank no longer blocks the roller.
        if (auto* box = other->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
        if (auto* animator = other->GetComponent<engine::Animator>()) animator->SetEnabled(true);
        if (auto* body = other->GetComponent<engine::Rigidbody2D>()) {
            // Dynamic before the push, since a kinematic body does not respond to an impulse.
            body->SetIsKinematic(false);
            body->AddForce(kPlankImpulse, engine::ForceMode2D::Impulse);
        }
    }
}

void Roller::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag(Tags::woodbreaker)) PlayRaceSound(RaceSounds::Wood1);
}

void Roller::ShakeScript_off() {
    if (Camera_Shake* shake = MainCameraShake()) shake->SetEnabled(false);
}
