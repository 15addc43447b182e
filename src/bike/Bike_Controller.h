#pragma once
// The player's motorbike: turns the HUD's held buttons into wheel-motor settings and rotation torque,
// feeds the bike's animator, sets the engine sound and passes the bike's speed to the scrolling
// background. One per gameplay scene, registered in `instance` before its first frame.
//
// The rig: a body rigid body and two wheel rigid bodies on hinge joints. `rearTyre` is the drive
// motor, `frontTyre`'s motor is the brake (speed and torque from the template). A positive motor
// speed drives the bike forward (to +x). The motor state changes only in the drive routine, every
// 0.2 s of scaled time; rotation and the angular-velocity reset run every physics step.

#include <string>
#include <string_view>

#include "animation/Animator.h"
#include "core/Component.h"
#include "core/Routine.h"
#include "core/Sprite.h"
#include "core/Statics.h"
#include "physics/Joint2D.h"

namespace engine {
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace engine

class Bike_Controller final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kBikeAcceleration = "BikeAcceleration";

    /// Starts the drive routine again (after a respawn re-enabled the bike).
    void RestartBikeAcceleration();
    /// The drive routine: every 0.2 s of scaled time until the race is finished
    /// (`LevelManager::instance->Comp`), which it tests before acting.
    engine::Routine BikeAcceleration();
    /// Plays the boost flame on track 0 of `BoostAnimSkeleton`, looping, at time scale 0.1.
    void SetAnimationForBoost();
    /// Brake (brake button or held brake) or drive (accelerate or auto-accelerate) for one period.
    void AccelerationIncrease();
    /// Passes the x velocity of this object's rigid body to the parallax layers (÷ 500, ÷ 250).
    void BackgroundMoving();
    /// Rotation torque while a rotate button is held (tilt-scaled with `isControlTilt`).
    void VerticalDirectionAccelerometer();
    /// Writes the seven animator parameters from the HUD flags and `rb`.
    void SetAnimationParameters();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    /// The live controller.
    static inline engine::Static<engine::Ref<Bike_Controller>> instance;
    // Animator parameter hashes, computed once when the program starts.
    static inline const int BackFlip = engine::Animator::StringToHash("BackFlip");
    static inline const int FrontFlip = engine::Animator::StringToHash("FrontFlip");
    static inline const int Grounded = engine::Animator::StringToHash("Grounded");
    static inline const int Brake = engine::Animator::StringToHash("Brake");
    static inline const int Accelerate = engine::Animator::StringToHash("Accelerate");
    static inline const int VelocityX = engine::Animator::StringToHash("VelocityX");
    static inline const int VelocityY = engine::Animator::StringToHash("VelocityY");

    // --- Template references ---
    /// The bike body: has a rigid body and the Bike_Body_script component.
    engine::Ref<engine::GameObject> bike_body;
    engine::Ref<engine::GameObject> front_wheel;
    engine::Ref<engine::GameObject> rearWheel;
    /// Hinge joints with motors: the rear one drives, the front one brakes.
    engine::Ref<engine::Joint2D> frontTyre;
    engine::Ref<engine::Joint2D> rearTyre;
    /// The body that takes the rotation torque and whose velocity feeds the animator.
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::Animator> animator;
    /// Attack colliders, switched on in Missile Attack.
    engine::Ref<engine::GameObject> FrontCollider;
    engine::Ref<engine::GameObject> BackCollider;
    /// Marker above the bike with the player's face, shown in the line-up race, and the picture it
    /// shows (the renderer draws the marker with this sprite).
    engine::Ref<engine::GameObject> pointerObject;
    engine::Sprite pointerImage;
    /// Boost flame: the clip name and the skeleton that plays it.
    std::string BoostEffect;
    engine::Ref<engine::SkeletonAnimation> BoostAnimSkeleton;

    // --- Working state ---
    /// Rear-motor target speed (degrees per second); set by the mode on creation, by boosts and hits.
    float movement = 0.0f;
    /// Rear-motor torque cap (N·m); set by the mode on creation.
    float _maxMotorTorque = 7.0f;
    /// The last motor given to `rearTyre`.
    engine::JointMotor2D motor{0.0f, 0.0f};
    /// Torque base for rotation; overwritten before every use.
    float rotation_speed = 15.0f;
    /// Engine sound pitch, kept within [0.5, 1.1].
    float pitch = 0.6f;
    /// Rotation torque scaled by the device's tilt (|acceleration x|).
    bool isControlTilt = false;
    /// Latched rotation direction.
    bool left = false;
    bool right = false;
    bool leftORright = false;
    /// Current drive state.
    bool isaccelrate = false;
    bool isbrake = false;
    /// Hold the bike braked (race count-down, "AccOff" zones).
    bool isforcefullyBrake = false;
    /// Drive whatever the input (boosts).
    bool isAutoAccelrate = false;
    /// Body/rear and front-tyre contact with the ground (written by the bike body and its parts).
    bool isGrounded = false;
    bool isgrounded_fr = false;
    /// Template value no operation writes; zones compare it with 150.
    float accelration = 0.0f;
    /// Bodies of bike_body, front_wheel and rearWheel, looked up before the first frame.
    engine::Ref<engine::Rigidbody2D> bikeRB2D;
    engine::Ref<engine::Rigidbody2D> frontWheelRB2D;
    engine::Ref<engine::Rigidbody2D> rearWheelRB2D;

private:
    void EngineSound();
};
