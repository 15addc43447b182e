#pragma once
// How the level loader dresses the breakable and crushing props of a level (the shapes come from the
// template; these factories add the bodies, the pieces and the components):
//
//   prop "Crate"        solid box; a light dynamic body, shaterObjects, and its shattered copy.
//                       params: "fruit" (bool, default false: a wooden crate), "grounded" (bool,
//                       default true: resting on the ground does not break it)
//   prop "PlankBridge"  box trigger; Breakable_wood with its planks as children, tagged "wood_dim"
//   prop "Fence"        box trigger; Breakable_wood with its pickets as children, tagged "wood_dim"
//                       params of both: "pieces" (1–64 boxes [dx, dy, width, height] relative to the
//                       prop, each a kinematic body until broken), "pieceMass" (kg, default 0.3)
//   prop "Plank"        solid box; a kinematic plank with its breaking animator (give it the tag
//                       "woods" and a roller knocks it away)
//   prop "Roller"       solid circle; a heavy dynamic body with Roller. params: "mass" (kg, default
//                       40), "releaseX" (world x: held still until the bike passes it; without it the
//                       roller falls from the start)
//   zone "Wood_Destroy" a trigger that starts the breaking animation of planks falling into it (the
//                       plank is gone when the animation ends)
//
// A factory checks every parameter before it adds anything: a malformed one throws, the loader logs it
// naming the object, and the prop keeps only its collider and tag while the level goes on.

#include "content/LevelLoader.h"

namespace content {

/// The breaking animation of a plank or picket: one non-looping state; the piece is switched off
/// when it ends.
inline constexpr std::string_view kPlankBreakState = "Break";
inline constexpr float kPlankBreakSeconds = 0.6f;
/// Mass of a crate's body (kg): light, so the bike smashes through it without losing its run.
inline constexpr float kCrateMass = 0.5f;

/// Registers the factories above.
void RegisterLevelProps(LevelObjectFactories& factories);

}  // namespace content
