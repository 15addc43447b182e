#pragma once
// The gameplay scene's pools of rockets and blasts, and the templates they copy.
//
//   "Rocket"       the player's homing rocket: a light body without gravity, a trigger along its up
//                  axis (it flies nose first), HomingRocket; tagged "Rocket" on the player-rocket
//                  layer, so it meets only opponents
//   "RocketRival"  an opponent's rocket: the same body with HomingRocketEnemy, on the opponent-rocket
//                  layer, so it meets only the player
//   "Blast"        a blast effect: shown by its user, hidden again by its own timer (Destroy) when the
//                  pool's blast clip has played once

#include "core/Runtime.h"

namespace content {

/// Pool sizes. The player fires one rocket per press and each flies at most 3.5 s; a burst of presses
/// with a full stock of pickups stays under 10. Opponents' rockets are a hook nothing fires yet.
/// Blasts last kBlastSeconds: at most every player rocket's hit, a crash, the mines a jump lands among
/// and the opponent rockets at once.
inline constexpr int kPlayerRockets = 10;
inline constexpr int kOpponentRockets = 6;
inline constexpr int kBlasts = 24;

/// The blast clip of the pool's skeleton and its length at normal speed (s); it plays at the pool's
/// time scale, so a blast is shown for kBlastSeconds.
inline constexpr const char* kBlastClip = "blast";
inline constexpr float kBlastClipSeconds = 0.2f;
inline constexpr float kBlastSeconds = 1.0f;
/// How hard an opponent's rocket turns (degrees/s per unit of sine of the angle to its target).
inline constexpr float kOpponentRocketTurnGain = 240.0f;

engine::Template PlayerRocketTemplate();
engine::Template OpponentRocketTemplate();
engine::Template BlastTemplate();

/// Creates "MissilePooler", "MissilePoolerEnemy" and "BombEffectPooler" in the current scene.
void CreateRocketAndBlastPools();

}  // namespace content
