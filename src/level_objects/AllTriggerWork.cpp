/*
 * Splits each trigger contact into two independent checks: whether the bike has just arrived,
 * which runs the flagged effects, and which tag the collider carries, which stops or reverses
 * effects already running. Most effects act on objectToDisable, so one zone has one target for its
 * camera, vehicle, hinge and blast. Pushing runs as a repeating call and the platform as a
 * coroutine, so both carry on after the trigger handler returns. Clearing setParent, addForce or
 * blastHappenes is how an effect is used up.
 */
#include "level_objects/AllTriggerWork.h"

#include "animation/TweenAnimation.h"
#include "bike/Bike_Body_script.h"
#include "bike/CameraFollow2D.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "level_objects/BombEffectPooler.h"
#include "physics/Collider2D.h"
#include "physics/HingeJoint2D.h"
#include "physics/Rigidbody2D.h"
#include "physics/WheelJoint2D.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "state/SoundNames.h"
#include "state/Tags.h"

namespace {

using engine::GameObject;
using engine::Vector3;

}  // namespace

void AllTriggerWork::Awake() {
    RegisterInvokable(kPushForce, [this] { PushForce(); });
}

void AllTriggerWork::Start() {
    Object = GetComponent<engine::Rigidbody2D>();
}

void AllTriggerWork::OnTriggerEnter2D(engine::Collider2D& other) {
    if (player_.Enter(other)) OnPlayerEnter();
    if (other.CompareTag(Tags::Pushup_Stop)) {
        if (engine::Rigidbody2D* body = Object.get()) {
            // The body is made kinematic, frozen and taken out of the simulation, and nothing here
            // undoes that. Clearing addForce as well keeps a later bike entry from starting the
            // push again.
            body->SetIsKinematic(true);
            body->SetConstraints(engine::RigidbodyConstraints2D::FreezeAll);
            body->SetSimulated(false);
        }
        addForce = false;
        CancelInvoke(kPushForce);
    } else if (other.CompareTag(Tags::Pushup_Cancel)) {
        // Ends only the current push: addForce stays set, so the next bike entry starts it again.
        CancelInvoke(kPushForce);
    } else if (other.CompareTag(Tags::Revert_Rotaion)) {
        ReverseHinge();
    } else if (other.CompareTag(Tags::startVehical_Cancel)) {
        SetVehicleMotors(false);
    }
}

void AllTriggerWork::OnTriggerExit2D(engine::Collider2D& other) {
    // Leave is called before setParent is tested, so the record of the bike's parts stays right in
    // zones that carry nobody. Swapping the two tests would skip that bookkeeping.
    if (!player_.Leave(other) || !setParent) return;
    // The ride happens once: leaving drops the bike off for good.
    setParent = false;
    if (GameplayManager* race = GameplayManager::Instance.ptr()) {
        if (GameObject* player = race->playerObject.get()) player->transform().SetParent(nullptr);
    }
}

void AllTriggerWork::OnPlayerEnter() {
    if (setParent) {
        GameplayManager* race = GameplayManager::Instance.ptr();
        GameObject* player = race ? race->playerObject.get() : nullptr;
        if (player && newParent) player->transform().SetParent(&newParent->transform());
    }
    if (CameraFollow2D* rig = CameraFollow2D::instance.ptr()) {
        if (doChangeCamera) rig->target = objectToDisable;
        // Runs after doChangeCamera, so when both flags are set the bike wins, as long as a bike
        // body exists.
        if (doRevertCamera) {
            if (const Bike_Body_script* body = Bike_Body_script::instance.ptr())
                rig->target = body->bikeTransform;
        }
    }
    if (startVehical) SetVehicleMotors(true);
    if (playAnimation && animationHolder) {
        if (auto* tween = animationHolder->GetComponent<engine::TweenAnimation>()) {
            tween->SetEnabled(true);
            tween->Play();
        }
    }
    // The first push comes after 0.01 s and then one every 0.05 s, about 20 a second, until a
    // tagged object stops it. The bike leaving does not.
    if (addForce) InvokeRepeating(kPushForce, kPushDelay, kPushRate);
    if (doPlatformMotion) StartCoroutine(kPlatformMotion, PlatformMotion());
    if (disableObject && objectToDisable) objectToDisable->SetActive(false);
    // Works even if the line above has just hidden the target, since Explode needs only its
    // transform. The flag is not cleared here, so each new entry blasts again.
    if (blastHappenes) Explode();
}

void AllTriggerWork::SetVehicleMotors(bool on) {
    GameObject* vehicle = objectToDisable.get();
    if (!vehicle) return;
    for (int child : {1, 0}) {
        // A vehicle with a single child has no child 1, so that index is skipped and child 0 is
        // still switched.
        if (child >= vehicle->transform().childCount()) continue;
        if (auto* wheel =
                vehicle->transform().GetChild(child).gameObject().GetComponent<engine::WheelJoint2D>())
            wheel->SetUseMotor(on);
    }
}

void AllTriggerWork::ReverseHinge() {
    GameObject* target = objectToDisable.get();
    auto* hinge = target ? target->GetComponent<engine::HingeJoint2D>() : nullptr;
    if (!hinge) return;
    // This is a local copy, so the change takes effect only through SetMotor below. Each tagged
    // contact flips the sign again: a speed of 100 becomes -100, then 100 on the next.
    engine::JointMotor2D motor = hinge->motor();
    motor.motorSpeed = -motor.motorSpeed;
    motor.maxMotorTorque = kRevertTorque;
    hinge->SetMotor(motor);
}

void AllTriggerWork::PushForce() {
    // Covers direct calls as well as the repeating one, so no force is applied once addForce is
    // cleared.
    if (!addForce) return;
    if (engine::Rigidbody2D* body = Object.get()) body->AddRelativeForce(forceAmount);
}

bool AllTriggerWork::Blast(const engine::Transform& at) {
    GameObject* blast = BombEffectPooler::ShowBlast(at);
    // With no blast available, obj keeps the previous one and no sound plays.
    if (!blast) return false;
    obj = blast;
    BombEffectPooler::instance->SetBlastState(BombEffectPooler::kEnemyBlast);
    if (GamePlayAudioManager* audio = GamePlayAudioManager::instance.ptr())
        audio->Play(RaceSounds::ExplosionSoundGround);
    return true;
}

void AllTriggerWork::Explode() {
    if (objectToDisable) Blast(objectToDisable->transform());
}

void AllTriggerWork::AddOn() {
    if (!blastHappenes) return;
    if (engine::Rigidbody2D* body = Object.get()) {
        body->AddForce(forceAmount, engine::ForceMode2D::Impulse);
        body->AddTorque(kAddOnTorque, engine::ForceMode2D::Impulse);
    }
    if (bomb) bomb->SetActive(false);
    Blast(transform());
    // The same flag gates the blast on bike entry, so after AddOn later entries no longer explode
    // the target either. It is cleared even if the pool had no blast to show.
    blastHappenes = false;
}

engine::Routine AllTriggerWork::PlatformMotion() {
    for (int trip = 0; trip < kPlatformTrips; ++trip) {
        while (true) {
            // Checked again on every pass because the objects can be destroyed while the routine
            // waits. Returning here drops the remaining trips too.
            if (!animationHolder || !EndPosition) co_return;
            engine::Transform& platform = animationHolder->transform();
            const Vector3 end = EndPosition->transform().position();
            const Vector3 from = platform.position();
            const engine::Vector2 at = engine::Vector2::MoveTowards(
                {from.x, from.y}, {end.x, end.y}, kPlatformSpeed * engine::Time::deltaTime());
            // The way out moves in x and y and puts the platform at z 0, while the way back moves
            // in all three axes towards the start.
            platform.SetPosition(Vector3{at.x, at.y, 0.0f});
            // Arrival is judged by x alone: with the end at x = 10 the leg stops from 9.8 on,
            // whatever y still lacks. EndPosition must therefore lie to the right of
            // startPosition.
            if (at.x >= end.x - kPlatformArrival) break;
            co_await engine::NextFrame();
        }
        reachedEndPoint = true;
        co_await engine::Wait(kPlatformPause);
        co_await engine::NextFrame();
        while (true) {
            if (!animationHolder || !startPosition) co_return;
            engine::Transform& platform = animationHolder->transform();
            const Vector3 start = startPosition->transform().position();
            platform.SetPosition(
                Vector3::MoveTowards(platform.position(), start, kPlatformSpeed * engine::Time::deltaTime()));
            // The mirrored test: with the start at x = 2 the return ends at 2.2 or less, so the
            // platform may stop slightly short and the next trip begins from there.
            if (platform.position().x <= start.x + kPlatformArrival) break;
            co_await engine::NextFrame();
        }
        reachedEndPoint = false;
        co_await engine::Wait(kPlatformPause);
        co_await engine::NextFrame();
    }
}
