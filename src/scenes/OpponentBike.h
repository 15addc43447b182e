#pragma once
// The opponent bike as the race and the spawners create it, from a catalogue profile. Every opponent
// rides the same bike; the profile sets its driving, its health and its look.
//
// The rig (units, kg; the root's local frame, x forward, y up):
//   root "OpponentBike"  the body: Rigidbody2D (10 kg), solid chassis, a sensor over bike and rider
//                        (what driving zones and the player's attack triggers enter),
//                        Bike_Controller_enemy with the profile's values; tagged "TrafficOppoBody" on the
//                        opponent layer, as are the wheels and the rider
//   child 0 "BoostFlame", child 1 "BoostGlow"  the catch-up boost visuals (inactive)
//   "FrontWheel" (1.1, -0.55), "RearWheel" (-1.1, -0.55)  Rigidbody2D and a grippy tyre, each on a
//                        WheelJoint2D of the body (F_Tyre, R_Tyre) with a stiff suspension; a NEGATIVE
//                        motor speed turns the wheel clockwise and drives the bike to +x
//   "Rider"              Enemy_Rider and a solid box over torso and head: touching the ground puts
//                        the bike upright
//   "HealthBar"          pips 0–2, shown for the hits the opponent can take beyond its last
//   "Emoji" (inactive), "CylinderEffect" (the exhaust, active)
//   "fr_Wheel", "rr_Wheel", "BodySprite"  the debris a destroyed opponent leaves (inactive; loose
//                        bodies on the debris layer once shown), each marked by OpponentDebris

#include <vector>

#include "content/OpponentCatalogue.h"
#include "core/Runtime.h"

namespace content {

/// Mass of an opponent's body (kg), and the torque cap its wheel motors get from its driver.
inline constexpr float kOpponentBodyMass = 10.0f;

/// The blueprint of one opponent.
engine::Template OpponentBikeTemplate(const OpponentProfile& profile);
/// Blueprints for every profile of `profiles`, in order.
std::vector<engine::Template> OpponentBikeTemplates(const std::vector<OpponentProfile>& profiles);
/// The parked line-up group (GameplayManager::enemyBikePool): one still opponent bike per entry,
/// its driver switched off, at the entry's offset from the group's origin.
engine::Template LineUpGroupTemplate(const std::vector<ParkedOpponent>& parked);

}  // namespace content
