/*
 * Disables its own box collider on a solid contact with the player; nothing here enables it again.
 */
#include "level_objects/DisableCollider.h"

#include "core/GameObject.h"
#include "physics/BoxCollider2D.h"
#include "state/Tags.h"

void DisableCollider::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(Tags::Player)) return;
    if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
}
