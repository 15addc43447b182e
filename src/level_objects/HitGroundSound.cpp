/*
 * Plays one sound at the first collision with a ground-tagged object and ignores later ones.
 */
#include "level_objects/HitGroundSound.h"

#include "core/GameObject.h"
#include "physics/Collider2D.h"
#include "race/GamePlayAudioManager.h"
#include "state/SoundNames.h"
#include "state/Tags.h"

void HitGroundSound::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (OnceSound || !collision.gameObject || !collision.gameObject->CompareTag(Tags::Ground)) return;
    // Set before the audio lookup, so the single chance is spent even without an audio manager.
    OnceSound = true;
    if (GamePlayAudioManager* audio = GamePlayAudioManager::instance.ptr())
        audio->Play(RaceSounds::ExplosionSoundGround);
}
