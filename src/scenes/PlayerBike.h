#pragma once
// The player bike as the race creates it: a body with the rider, two wheels on hinge joints with
// motors, the attack colliders, the face pointer and the boost effects. The bike, its wheels, its
// rider and the thrown rider's pieces carry part renderers that BikePartChanger and
// BikeRagdollChanger dress in the look the garage last loaded (DataManager::bikeUiReferencer); the
// renderer draws them part by part.
//
// The rig (units, kg; the root's local frame, x forward, y up):
//   root "PlayerBike"  the bike body: Rigidbody2D (10 kg, rotation frozen until the first accelerate),
//                      solid chassis polygon, zone sensor, Bike_Controller, Bike_Body_script, Animator;
//                      tagged "Player" on the player layer, as are the wheels and the rider
//   "FrontWheel" (1.1, -0.55) and "RearWheel" (-1.1, -0.55)
//                      Rigidbody2D (1.5 kg front, 1 kg rear), CircleCollider2D r 0.5 with a grippy
//                      tyre, a HingeJoint2D to the body (rigid frame, no suspension) whose motor drives
//                      the BODY relative to the wheel, so a positive speed turns the wheel clockwise and
//                      drives the bike to +x; the front motor is the brake (speed 0, kFrontBrakeTorque)
//   "Rider"            Rider with a trigger over torso and head (what touches the ground in a crash);
//                      its ragdoll is "RiderRagdoll": Head, ArmFront, ArmBack, Legs hinged to the Chest
//                      (child 4), spawned at the rider and thrown with the body's velocity; each piece
//                      and each wheel carries a WreckPart, so a wreck is drawn as rider and bike
//   "FrontCollider", "BackCollider" (inactive attack triggers on the attack layer, tagged "PlayerFrAttack"
//   and "PlayerBkAttack": what an opponent reads to tell a hit it takes from one it gives), "Pointer"
//   (inactive face marker), "Collector" (inactive boost glow), "OldTrail" (exhaust trail), "BikeLight"
//   (inactive headlight), "BoostFlame" (the boost flame skeleton)
//   "Frame", "RearShock", "FrontShock" (part renderers; the tyres' are on the wheels), and under
//   "Rider" its Thigh, Leg, Foot, Chest, Head, Shoulder, Arm and Hand (BikePartChanger on the root);
//   the ragdoll's pieces carry theirs, the pairs on both arms and legs (BikeRagdollChanger on it)
//
// The motor figures (3500 °/s, 800 N·m), the rotation torques and the gravity (0, −20) are the
// controller's and the bike body's own; the masses, tyre grip and shapes here are tuned so those
// figures give a bike that tops out at about 30 units/s on the flat, climbs the early levels' 30°
// hills and turns at about 300 °/s back and 250 °/s forward in the air.

#include "core/Runtime.h"

namespace content {

/// Tyre radius (units); top speed on the flat is 3500 °/s × this in radians (≈ 30.5 units/s).
inline constexpr float kWheelRadius = 0.5f;
/// Front-wheel brake: held at speed 0 with this torque cap (N·m).
inline constexpr float kFrontBrakeTorque = 250.0f;

/// The player bike blueprint (GameplayManager::playerReference).
engine::Template PlayerBikeTemplate();

}  // namespace content
