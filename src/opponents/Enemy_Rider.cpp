#include "opponents/Enemy_Rider.h"

#include "core/GameObject.h"
#include "physics/Collider2D.h"
#include "state/Tags.h"

void Enemy_Rider::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!Player || !collision.gameObject || !collision.gameObject->CompareTag(Tags::Ground)) return;
    // Moving the transform turns the body at the next step.
    Player->transform().SetEulerZ(0.0f);
}
