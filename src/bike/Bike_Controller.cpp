/*
 * Drives the player's bike from the HUD's held buttons: wheel motors, lean torque, rider
 * animation, engine sound and background scroll. Two loops share the work: a routine that runs
 * every 0.2 scaled seconds sets motors, drag and the isaccelrate and isbrake flags, while
 * FixedUpdate handles animation, rotation and sound on each physics step. The sound follows
 * isaccelrate, so it changes only after the routine's next pass. Awake picks the tuning for the
 * mode, and Start must find the rigid bodies before the routine uses them.
 */
#include "bike/Bike_Controller.h"

#include <cmath>

#include "animation/SkeletonAnimation.h"
#include "bike/Bike_Body_script.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "bike/ParallaxBG.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "core/Time.h"
#include "physics/Rigidbody2D.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "services/Device.h"
#include "state/DataManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "ui/Canvas.h"

namespace {

// Seconds of scaled time between two passes of the drive routine.
constexpr float kDrivePeriod = 0.2f;
// Rotation torque bases and their signs (the torque of a step is sign × base × tilt × fixed step, N·m):
// back rotation lifts the nose, and turns harder with a wheel on the ground.
constexpr float kBackTorqueGrounded = 20000.0f;
constexpr float kBackTorqueAirborne = 12000.0f;
constexpr float kFrontTorqueGrounded = 12000.0f;
constexpr float kFrontTorqueAirborne = 10000.0f;
constexpr float kBackSign = 7.0f;
constexpr float kFrontSign = -7.0f;
// Engine sound: pitch range, pitch change per second up (driving) and down (idle), volumes.
constexpr float kPitchMin = 0.5f;
constexpr float kPitchMax = 1.1f;
// From 0.5 to 1.1 the pitch needs 0.6 / 0.25 = 2.4 scaled seconds of driving; at the idle rate of
// 2.0 it drops back in 0.3.
constexpr float kPitchRise = 0.25f;
constexpr float kPitchFall = 2.0f;
constexpr float kEngineVolumeDriving = 1.5f;  // the source keeps it at its 1.0 ceiling
constexpr float kEngineVolumeIdle = 0.1f;
// Playback rate of the boost flame's loop.
constexpr float kBoostFlameTimeScale = 0.1f;
// Background scroll rates per unit of bike speed.
constexpr float kFarLayerDivisor = 500.0f;
constexpr float kNearLayerDivisor = 250.0f;

/// The HUD's held buttons; all released while there is no HUD.
struct HudInput {
    bool forward = false;
    bool brake = false;
    bool left = false;
    bool right = false;
};

HudInput ReadHud() {
    const GamePlay* hud = GamePlay::ins.ptr();
    if (!hud) return {};
    return {hud->isForward, hud->isBrake, hud->isLeft, hud->isRight};
}

// Masking with FreezePosition drops the rotation bit and keeps whichever position bits were
// already set; it never adds a freeze.
engine::RigidbodyConstraints2D WithoutRotationFreeze(engine::RigidbodyConstraints2D constraints) {
    return constraints & engine::RigidbodyConstraints2D::FreezePosition;
}

bool PausePanelShown(const GameplayManager& race) {
    return race.pausePanel && race.pausePanel->isActiveAndEnabled();
}

// Without a level manager the race counts as unfinished, so the drive routine keeps running.
bool RaceFinished() {
    const LevelManager* level = LevelManager::instance.ptr();
    return level && level->Comp;
}

}  // namespace

// Sets motor torque and speed for the mode. In the named modes the bike starts with the brake
// forced on only while LivesLeft still equals kFreshLives; the default branch leaves
// isforcefullyBrake untouched. The methods below only read that flag, so the brake holds until
// other code clears it.
void Bike_Controller::Awake() {
    const int mode = PrefKeys::Mode.Get();
    const bool freshRace = GameplayManager::LivesLeft == GameplayManager::kFreshLives;
    switch (mode) {
        case GameModes::kPvp:
        case GameModes::kSkyHigh:
            _maxMotorTorque = 800.0f;
            movement = 3500.0f;
            isforcefullyBrake = freshRace;
            break;
        case GameModes::kMissileAttack:
            _maxMotorTorque = 600.0f;
            movement = 3500.0f;
            isforcefullyBrake = freshRace;
            if (FrontCollider) FrontCollider->SetActive(true);
            if (BackCollider) BackCollider->SetActive(true);
            break;
        case GameModes::kMultiplayer:
            _maxMotorTorque = 700.0f;
            movement = 3200.0f;
            isforcefullyBrake = freshRace;
            if (pointerObject) pointerObject->SetActive(true);
            if (DataManager::Instance) pointerImage.name = DataManager::Instance->playerFaceImage;
            break;
        default:
            _maxMotorTorque = 800.0f;
            movement = 3500.0f;
            break;
    }
}

void Bike_Controller::Start() {
    if (bike_body && front_wheel) {
        if (auto* body = bike_body->GetComponent<engine::Rigidbody2D>()) {
            const engine::Vector3 wheel = front_wheel->transform().localPosition();
            body->SetCenterOfMass({wheel.x, wheel.y});
        }
    }
    // These lookups come before StartCoroutine because the drive routine works through the cached
    // bodies; a part that is missing leaves null, which the routine checks for.
    bikeRB2D = bike_body ? bike_body->GetComponent<engine::Rigidbody2D>() : nullptr;
    frontWheelRB2D = front_wheel ? front_wheel->GetComponent<engine::Rigidbody2D>() : nullptr;
    rearWheelRB2D = rearWheel ? rearWheel->GetComponent<engine::Rigidbody2D>() : nullptr;
    StartCoroutine(kBikeAcceleration, BikeAcceleration());
    instance = engine::Ref<Bike_Controller>(this);
}

// The routine ends for good once it sees the race finished, so driving again takes a new start.
// While Comp is still set, the new routine ends at its first check too.
void Bike_Controller::RestartBikeAcceleration() {
    StartCoroutine(kBikeAcceleration, BikeAcceleration());
}

// Buttons are sampled once per pass, so a tap that falls between two passes has no effect on the
// motors. The wait is in scaled time: at a time scale of 0.1, 0.2 seconds become 2 real ones. When
// the race finishes the loop just exits, leaving motors and drag as the last pass set them.
engine::Routine Bike_Controller::BikeAcceleration() {
    while (!RaceFinished()) {
        const HudInput input = ReadHud();
        if (input.forward || input.brake || isforcefullyBrake || isAutoAccelrate) {
            BackgroundMoving();
            AccelerationIncrease();
        } else {
            // Idle: both motors off, a little drag, the bike coasts.
            isaccelrate = false;
            isbrake = false;
            if (frontWheelRB2D) {
                frontWheelRB2D->SetConstraints(WithoutRotationFreeze(frontWheelRB2D->constraints()));
            }
            if (bikeRB2D) bikeRB2D->SetDrag(1.0f);
            motor = {movement, _maxMotorTorque};
            if (rearTyre) {
                rearTyre->SetMotor(motor);
                rearTyre->SetUseMotor(false);
            }
            if (frontTyre) frontTyre->SetUseMotor(false);
        }
        co_await engine::Wait(kDrivePeriod);
    }
}

void Bike_Controller::SetAnimationForBoost() {
    if (!BoostAnimSkeleton) return;
    if (const auto entry = BoostAnimSkeleton->state().SetAnimation(0, BoostEffect, true))
        entry->timeScale = kBoostFlameTimeScale;
}

// Brake wins over forward when both are held. With only isAutoAccelrate set, neither branch runs,
// so isaccelrate, isbrake and the front motor keep their earlier state. The front motor acts as
// the brake and runs on the joint's own settings, since only its use flag is switched here.
void Bike_Controller::AccelerationIncrease() {
    const HudInput input = ReadHud();
    if (input.brake || isforcefullyBrake) {
        isaccelrate = false;
        isbrake = true;
        if (rearTyre) rearTyre->SetUseMotor(false);
        if (frontTyre) frontTyre->SetUseMotor(true);
        Bike_Body_script::isBoost = false;
    } else if (input.forward) {
        if (frontTyre) frontTyre->SetUseMotor(false);
        isaccelrate = true;
        isbrake = false;
    }
    const bool drives = (isaccelrate && !isbrake && !isforcefullyBrake) || isAutoAccelrate;
    if (!drives) return;
    if (bikeRB2D) bikeRB2D->SetDrag(0.0f);
    // In the air only the drag changes: the rear motor keeps its last setting.
    if (isgrounded_fr || isGrounded) {
        // Rebuilt on each grounded pass, so a new movement or _maxMotorTorque reaches the joint at
        // the next one.
        motor = {movement, _maxMotorTorque};
        if (rearTyre) {
            rearTyre->SetUseMotor(true);
            rearTyre->SetMotor(motor);
        }
    }
}

// At a speed of 25 the layers get 25 / 500 = 0.05 and 25 / 250 = 0.1. The sign is kept, so rolling
// backwards reverses the scroll. Idle passes skip this call and leave the last rates in place.
void Bike_Controller::BackgroundMoving() {
    ParallaxBG* background = ParallaxBG::Instance.ptr();
    const auto* body = GetComponent<engine::Rigidbody2D>();
    if (!background || !body) return;
    const float v = body->velocity().x;
    background->L1Velocity = v / kFarLayerDivisor;
    background->L2Velocity = v / kNearLayerDivisor;
}

void Bike_Controller::SetAnimationParameters() {
    if (!animator) return;
    const HudInput input = ReadHud();
    animator->SetBool(BackFlip, input.left);
    animator->SetBool(FrontFlip, input.right);
    animator->SetBool(Accelerate, input.forward);
    animator->SetBool(Brake, input.brake);
    const engine::Vector2 velocity = rb ? rb->velocity() : engine::Vector2{};
    animator->SetFloat(VelocityX, velocity.x);
    animator->SetFloat(VelocityY, std::fabs(velocity.y));
    // The animator needs both ground flags, whereas motor and lean torque accept either one.
    animator->SetBool(Grounded, isGrounded && isgrounded_fr);
}

// Right wins when both buttons are held, and setting one flag clears the other so only one torque
// applies. With tilt control the buttons still choose the direction; the accelerometer's x only
// scales the strength, and a reading of 0 gives no torque.
void Bike_Controller::VerticalDirectionAccelerometer() {
    const HudInput input = ReadHud();
    if (input.right) {
        right = true;
        left = false;
    } else if (input.left) {
        left = true;
        right = false;
    }
    leftORright = true;

    const bool grounded = isGrounded || isgrounded_fr;
    float sign = 0.0f;
    if (left) {
        rotation_speed = grounded ? kBackTorqueGrounded : kBackTorqueAirborne;
        sign = kBackSign;
    }
    if (right) {
        rotation_speed = grounded ? kFrontTorqueGrounded : kFrontTorqueAirborne;
        sign = kFrontSign;
    }
    const float factor =
        isControlTilt ? std::fabs(engine::Services::Get<engine::Device>().acceleration.x) : 1.0f;
    // With a 0.02 s step and factor 1, leaning back on the ground gives 7 × 20000 × 0.02 = 2800,
    // and leaning forward in the air -7 × 10000 × 0.02 = -1400.
    if (rb)
        rb->AddTorque(sign * rotation_speed * factor * engine::Time::fixedDeltaTime(),
                      engine::ForceMode2D::Force);
}

void Bike_Controller::FixedUpdate() {
    SetAnimationParameters();
    const HudInput input = ReadHud();
    if (input.left || input.right) {
        VerticalDirectionAccelerometer();
    } else {
        leftORright = false;
        right = false;
        left = false;
    }
    EngineSound();
    // No rotational momentum from one step to the next: the bike turns only by this step's torque,
    // contacts and joints.
    if (rb) rb->SetAngularVelocity(0.0f);
}

void Bike_Controller::EngineSound() {
    const Bike_Body_script* bodyScript = Bike_Body_script::instance.ptr();
    const GameplayManager* race = GameplayManager::Instance.ptr();
    GamePlayAudioManager* audio = GamePlayAudioManager::instance.ptr();
    // These early returns leave both sounds and the pitch exactly as they were; nothing is
    // silenced here.
    if (!bodyScript || bodyScript->islevelComplete) return;
    if (!race || !race->raceHasStarted || PausePanelShown(*race)) return;
    if (!audio || audio->GameInAppOpen) return;

    const float step = engine::Time::fixedDeltaTime();
    if (isaccelrate) {
        audio->Stop(RaceSounds::BikeIdel);
        audio->SetVolume(RaceSounds::BikeEngine, kEngineVolumeDriving);
        pitch = engine::Mathf::Clamp(pitch + kPitchRise * step, kPitchMin, kPitchMax);
        audio->SetPitch(RaceSounds::BikeEngine, pitch);
        // Checked first because this runs on every physics step, and an unconditional Play would
        // be issued each time.
        if (!audio->Playing(RaceSounds::BikeEngine)) audio->Play(RaceSounds::BikeEngine);
    } else {
        pitch = engine::Mathf::Clamp(pitch - kPitchFall * step, kPitchMin, kPitchMax);
        audio->SetPitch(RaceSounds::BikeEngine, pitch);
        if (!audio->Playing(RaceSounds::BikeIdel)) audio->Play(RaceSounds::BikeIdel);
        // The engine sound is turned down rather than stopped, so it carries on under the idle
        // loop and driving only has to raise its volume.
        audio->SetVolume(RaceSounds::BikeEngine, kEngineVolumeIdle);
    }
}
