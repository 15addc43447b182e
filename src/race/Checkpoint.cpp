#include "race/Checkpoint.h"

#include "animation/Animator.h"
#include "bike/LevelManager.h"
#include "core/GameObject.h"
#include "opponents/Bike_Controller_enemy.h"
#include "physics/BoxCollider2D.h"
#include "race/GamePlayAudioManager.h"
#include "services/Log.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"

namespace {

/// World position of child `index` of `gate`; the gate's own position when it has no such child.
engine::Vector3 ChildPosition(const engine::Transform& gate, int index) {
    if (index < gate.childCount()) return gate.GetChild(index).position();
    engine::Log::Error("Checkpoint '{}' has no child {}; its own position is used", gate.gameObject().name,
                       index);
    return gate.position();
}

}  // namespace

void Checkpoint::ResetLastPoint() {
    lastPoint = kPlayerStart;
    lastPointForEnemy = kEnemyStart;
}

void Checkpoint::Start() {
    ins = this;
}

void Checkpoint::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(tagToCheck)) return;
    // Several colliders of the bike can enter in one step; the trigger switched off by the first one
    // marks the gate as passed for the rest.
    engine::BoxCollider2D* trigger = GetComponent<engine::BoxCollider2D>();
    if (trigger && !trigger->enabled()) return;
    if (trigger) trigger->SetEnabled(false);

    if (GamePlayAudioManager::instance) GamePlayAudioManager::instance->Play(RaceSounds::Checkpoint);
    if (const LevelManager* board = LevelManager::instance.ptr(); board && board->CPText)
        board->CPText->SetTrigger("CP");

    // The opponents ease off for the run-in once the player is through the last gate.
    if (LastCP) {
        if (Bike_Controller_enemy* opponent = Bike_Controller_enemy::instance.ptr())
            opponent->LastStop = true;
    }
    num_of_checkPoints = num_of_checkPoints + 1;
    const engine::Transform& gate = transform();
    lastPoint = ChildPosition(gate, kPlayerRespawnChild);
    switch (PrefKeys::Mode.Get()) {
        case GameModes::kPvp:
            lastPointForEnemy = ChildPosition(gate, kOpponentRespawnChild);
            break;
        case GameModes::kSkyHigh:
            // Sky High's opponent comes back beside the player.
            lastPointForEnemy = lastPoint.get();
            break;
        default:
            break;
    }
    IsCheckpointReached = true;
    if (engine::Animator* flag = GetComponent<engine::Animator>()) flag->SetEnabled(true);
}
