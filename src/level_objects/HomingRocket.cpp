/*
 * Steering runs as a routine, one tick per frame, while two delayed calls move the flight along:
 * ChangeBool ends the launch phase and Disable ends the flight. A pooled copy keeps its fields
 * between flights, so OnEnable resets the flags each time. The target is shared through the camera
 * rig: Steer asks for a search when it is empty, and Disable empties it.
 */
#include "level_objects/HomingRocket.h"

#include "bike/CameraFollow2D.h"
#include "core/Time.h"
#include "physics/Collider2D.h"
#include "physics/Rigidbody2D.h"
#include "state/Tags.h"

void HomingRocket::Awake() {
    RegisterInvokable(kChangeBool, [this] { ChangeBool(); });
    RegisterInvokable(kDisable, [this] { Disable(); });
}

void HomingRocket::Start() {
    rb = GetComponent<engine::Rigidbody2D>();
}

void HomingRocket::OnEnable() {
    _initialMotion = true;
    _finalMotion = true;
    _findingPlayer = true;
    StartCoroutine(kMissileFollow, MissileFollow());
    Invoke(kDisable, kLifetimeSeconds);
    Invoke(kChangeBool, kLaunchSeconds);
}

void HomingRocket::OnDisable() {
    CancelInvoke();
}

engine::Routine HomingRocket::MissileFollow() {
    co_await engine::Wait(kSteerDelay);
    while (_findingPlayer) {
        Steer();
        co_await engine::NextFrame();
    }
}

void HomingRocket::Steer() {
    CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    if (rig && rig->closest) {
        const engine::Vector3 toTarget = rig->closest->transform().position() - transform().position();
        _direction = engine::Vector2{toTarget.x, toTarget.y}.normalized();
    } else if (rig) {
        // A target found here is used from the next tick on; this tick still steers by the old
        // direction.
        rig->FindClosestEnemy();
    }
    // Only the first tick resets the gain, which the last flight may have left at 720; doing it
    // later would undo ChangeBool.
    if (_initialMotion) {
        _initialMotion = false;
        rotateSpeed = kLaunchTurnGain;
    }
    engine::Rigidbody2D* body = rb.get();
    if (!body) return;
    const engine::Vector2 up = transform().up();
    // z of (direction, 0) × up: positive when the target lies clockwise of the nose.
    const float sine = _direction.x * up.y - _direction.y * up.x;
    // With the nose at (0, 1) and the target at (1, 0) the sine is 1, giving -180 degrees/s during
    // launch, a clockwise turn. A target straight ahead or straight behind gives 0.
    body->SetAngularVelocity(-sine * rotateSpeed);
    if (_finalMotion) {
        body->SetVelocity(up * kLaunchSpeed);
    } else {
        const engine::Vector2 velocity = body->velocity();
        // A 0.01 s frame closes 0.4 of the gap; from 0.025 s on the clamp holds the share at 1, so
        // the speed can't overshoot.
        const float ease = engine::Mathf::Clamp01(engine::Time::deltaTime() * kSpeedEaseRate);
        body->SetVelocity(velocity + (up * kHomingSpeed - velocity) * ease);
    }
}

void HomingRocket::ChangeBool() {
    _finalMotion = false;
    rotateSpeed = kHomingTurnGain;
}

void HomingRocket::Disable() {
    _findingPlayer = false;
    StopCoroutine(kMissileFollow);
    if (CameraFollow2D* rig = CameraFollow2D::instance.ptr()) rig->closest = nullptr;
    gameObject().SetActive(false);
}

void HomingRocket::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag(Tags::TrafficOppoBody)) Disable();
}

void HomingRocket::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag(Tags::TrafficOppoBody)) Disable();
}
