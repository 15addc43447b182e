/*
 * Breaks a crate on contact and leaves a short-lived shattered copy in its place. A player hit
 * reports the crate to GameplayManager and may play a crash sound before the crate is switched
 * off; a ground hit destroys it without either. The trigger path only hides the crate.
 */
#include "level_objects/shaterObjects.h"

#include "bike/Bike_Body_script.h"
#include "core/Services.h"
#include "physics/Collider2D.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "services/Random.h"
#include "state/SoundNames.h"
#include "state/Tags.h"

void shaterObjects::Awake() {
    instance = this;
}

void shaterObjects::OnCollisionEnter2D(const engine::Collision2D& collision) {
    const engine::GameObject* other = collision.gameObject.get();
    // Landing across two ground pieces touches both in one step; the crate breaks once.
    if (!other || gameObject().destroyRequested()) return;

    if (other->CompareTag(Tags::Player)) {
        const Bike_Body_script* body = Bike_Body_script::instance.ptr();
        // After the player has finished the level the crate still shatters, but without count or
        // sound.
        if (!body || !body->islevelComplete) {
            if (GameplayManager* race = GameplayManager::Instance.ptr()) {
                if (Fruits)
                    race->BreakFruitBox();
                else
                    race->BreakWoodenBox();
            }
            // 1–4 pick a crash sound; 0 stays silent.
            const int sound = engine::Services::Get<engine::Random>().RandomInt(0, 4);
            if (sound > 0 && GamePlayAudioManager::instance)
                GamePlayAudioManager::instance->Play(RaceSounds::CrateCrashes[sound - 1]);
        }
        gameObject().SetActive(false);
        SpawnShards();
    } else if (other->CompareTag(Tags::Ground) && !isGrounded) {
        // This request is what the check at the top sees on a second ground contact.
        engine::Destroy(gameObject());
        SpawnShards();
    }
}

void shaterObjects::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag(Tags::Player)) gameObject().SetActive(false);
}

void shaterObjects::SpawnShards() {
    // A crate without a built template breaks without shards.
    if (!brakableObject.build) return;
    engine::GameObject& shards = engine::Instantiate(brakableObject, transform().position(), 0.0f);
    engine::Destroy(shards, kShardsLifetime);
}
