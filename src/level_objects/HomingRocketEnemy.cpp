/*
 * Steers by setting the body's angular and linear velocity in each physics step, and ends in one
 * of two ways. A hit goes through Explode, which shows a pooled blast and leaves the shared target
 * alone; the timeout goes through Disable, which clears the target, so the next step of a flying
 * rocket searches again. The blast kept in obj is what DisableBomb hides.
 */
#include "level_objects/HomingRocketEnemy.h"

#include "bike/CameraFollow2D.h"
#include "core/Time.h"
#include "level_objects/BombEffectPooler.h"
#include "physics/Collider2D.h"
#include "physics/Rigidbody2D.h"
#include "state/Tags.h"

void HomingRocketEnemy::Awake() {
    RegisterInvokable(kDisable, [this] { Disable(); });
    RegisterInvokable(kDisableBomb, [this] { DisableBomb(); });
}

void HomingRocketEnemy::Start() {
    instance = this;
    rb = GetComponent<engine::Rigidbody2D>();
}

void HomingRocketEnemy::OnEnable() {
    Invoke(kDisable, kLifetimeSeconds);
}

void HomingRocketEnemy::OnDisable() {
    CancelInvoke();
}

void HomingRocketEnemy::FixedUpdate() {
    CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    engine::Rigidbody2D* body = rb.get();
    if (!rig || !body) return;
    if (!rig->ClosestPlayer) rig->FindPlayer();
    // The search may find nobody, hence the second choice; with neither target the last direction
    // stays in force.
    const engine::GameObject* target =
        rig->ClosestPlayer ? rig->ClosestPlayer.get() : rig->MissilePoint.get();
    if (target) {
        const engine::Vector3 toTarget = target->transform().position() - transform().position();
        direction = engine::Vector2{toTarget.x, toTarget.y}.normalized();
    }
    const engine::Vector2 up = transform().up();
    // z of (direction, 0) × up: positive when the target lies clockwise of the nose.
    const float sine = direction.x * up.y - direction.y * up.x;
    // With the nose at (0, 1) and the target at (-1, 0) the sine is -1, so the body turns at
    // +rotateSpeed, counterclockwise.
    body->SetAngularVelocity(-sine * rotateSpeed);
    const engine::Vector2 velocity = body->velocity();
    // Slerp swings the heading and blends the speed together. A 0.01 s step covers half the way,
    // and 0.02 s gives a share of 1, the full 90 units/s along the nose.
    const engine::Vector3 swung =
        engine::Vector3::Slerp({velocity.x, velocity.y, 0.0f}, {up.x * kSpeed, up.y * kSpeed, 0.0f},
                               engine::Time::deltaTime() * kSwingRate);
    body->SetVelocity({swung.x, swung.y});
}

void HomingRocketEnemy::Explode() {
    gameObject().SetActive(false);
    // The deactivated rocket still has its transform, which places the blast. When no copy is
    // free, obj keeps the earlier blast.
    if (engine::GameObject* blast = BombEffectPooler::ShowBlast(transform())) obj = blast;
}

void HomingRocketEnemy::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag(Tags::Player)) Explode();
}

void HomingRocketEnemy::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag(Tags::Player)) Explode();
}

void HomingRocketEnemy::Disable() {
    if (CameraFollow2D* rig = CameraFollow2D::instance.ptr()) rig->ClosestPlayer = nullptr;
    gameObject().SetActive(false);
}

void HomingRocketEnemy::DisableBomb() {
    if (engine::GameObject* blast = obj.get()) blast->SetActive(false);
}
