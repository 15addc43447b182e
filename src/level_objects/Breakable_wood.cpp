/*
 * The first contact disarms the trigger, and if the player made it, the child bodies stop being
 * kinematic and a delayed call is scheduled. noofChild carries the index of the last child from
 * the break to that call, which disables this one child's box collider.
 */
#include "level_objects/Breakable_wood.h"

#include "physics/BoxCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GamePlayAudioManager.h"
#include "services/Log.h"
#include "state/SoundNames.h"
#include "state/Tags.h"

void Breakable_wood::Awake() {
    RegisterInvokable(kCollider_off, [this] { collider_off(); });
}

void Breakable_wood::OnTriggerEnter2D(engine::Collider2D& other) {
    auto* trigger = GetComponent<engine::BoxCollider2D>();
    // Only the first contact counts, also when several colliders enter in the same step.
    if (!trigger || !trigger->enabled()) return;
    // Comes before the tag test, so a first contact by anything else uses the trigger up too.
    trigger->SetEnabled(false);
    if (!other.CompareTag(Tags::Player)) return;

    if (GamePlayAudioManager::instance) GamePlayAudioManager::instance->Play(RaceSounds::Wood1);
    engine::Transform& pieces = transform();
    for (int i = 0; i < pieces.childCount(); ++i) {
        // Set before the body check, so a last piece without a body still counts: with 5 children
        // it ends at 4.
        noofChild = i;
        engine::GameObject& piece = pieces.GetChild(i).gameObject();
        auto* body = piece.GetComponent<engine::Rigidbody2D>();
        if (!body) {
            engine::Log::Error("Breakable_wood '{}': piece '{}' has no rigid body", gameObject().name,
                               piece.name);
            continue;
        }
        body->SetIsKinematic(false);
    }
    Invoke(kCollider_off, kColliderOffDelay);
}

void Breakable_wood::collider_off() {
    engine::Transform& pieces = transform();
    // Children may have gone during the delay, and with none at all even index 0 is out of range.
    if (noofChild < 0 || noofChild >= pieces.childCount()) return;
    if (auto* box = pieces.GetChild(noofChild).gameObject().GetComponent<engine::BoxCollider2D>())
        box->SetEnabled(false);
}
