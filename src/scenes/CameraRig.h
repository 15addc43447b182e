#pragma once
// The gameplay camera rig as a gameplay scene creates it:
//   root "CameraRig"   CameraFollow2D; stays put (it holds the start point)
//     "Rig"            the object the follow moves (`cam`); carries the hit sound players
//       "Maincam"      the Camera (tagged "MainCamera", the zoom) with Camera_Shake, disabled
//       "MissilePoint" ahead of the camera: the opponent rockets' fallback target
//     "StartPoint"     at the race start (Checkpoint::kPlayerStart); race distances start here
//     "BoostSound", "BoostSoundEnemy"  looping boost sounds, off until a boost
// The scene builder adds the rig's texts, progress bar and count-down from the HUD, and fills the
// per-level tables (`timeRemaining`, `LevelForSky`, `LevelForSky2`) from the level templates.

#include "core/Runtime.h"

namespace content {

/// Orthographic size the camera starts at, before the first mode's zoom takes over (units).
inline constexpr float kRigStartSize = 25.0f;

/// The camera rig blueprint.
engine::Template CameraRigTemplate();

}  // namespace content
