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
//   prop "Mine"         trigger; a light dynamic body resting on a small disc the bikes pass through, a
//                       child "BombImage" (its picture) and SetFalse: the player touching it throws it
//                       and sets it off (a blast, a bang, a camera shake). params: "mass" (kg, default
//                       1), "impulse" ([x, y] N·s, default [1, 8]), "torque" (N·m·s, default −2),
//                       "shake" (bool, default true)
//   prop "Ramp"         solid; a heavy dynamic ramp that throws itself when the player touches the
//                       sensor "reach" ([width, height], required) around it. params: "mass" (default
//                       60), "impulse" (default [0, 600]), "torque" (default −1000)
//   prop "PushUp"       solid box; a platform that, once the player reaches the sensor "reach"
//                       (required) around it, pushes itself straight up until it meets a zone tagged
//                       "Pushup_Stop". params: "mass" (kg, default 500)
//   prop "OpponentSpawner" trigger; releases one opponent when the player enters it: "at" ([dx, dy] from
//                       the spawner, required) is where, "opponent" (0–63, default 0) the Missile Attack
//                       template, "class" (0–3, default 0) the line-up class drawn in the line-up race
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

/// A touched mine's or ramp's throw when its params name none: its weight (kg) and the impulses it
/// gives itself (N·s, N·m·s). A mine hops up and tumbles; a ramp kicks up at the bike's nose.
struct PropThrow {
    float mass;
    engine::Vector2 impulse;
    float torque;
};
inline constexpr PropThrow kMineThrow{1.0f, {1.0f, 8.0f}, -2.0f};
inline constexpr PropThrow kRampThrow{60.0f, {0.0f, 600.0f}, -1000.0f};
/// Weight of a push-up platform (kg): its pushes (about 20 kN on average) lift it and the bike at
/// about 1 g, so the bike stays on the deck.
inline constexpr float kPushUpMass = 500.0f;

/// Registers the factories above.
void RegisterLevelProps(LevelObjectFactories& factories);

}  // namespace content
