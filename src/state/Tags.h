#pragma once
// Every object tag the game sets or looks for. The level tags are part of the level file format:
// their spelling, odd ones included, is what the files carry.

#include <string_view>

namespace Tags {

inline constexpr std::string_view Untagged = "Untagged";
/// The player's bike parts and rider.
inline constexpr std::string_view Player = "Player";
/// The player bike's front and back attack triggers, and the player's rocket.
inline constexpr std::string_view PlayerFrAttack = "PlayerFrAttack";
inline constexpr std::string_view PlayerBkAttack = "PlayerBkAttack";
inline constexpr std::string_view Rocket = "Rocket";
/// An opponent bike's body (what the player's rockets and attacks look for).
inline constexpr std::string_view TrafficOppoBody = "TrafficOppoBody";
inline constexpr std::string_view MainCamera = "MainCamera";

// Surfaces, gates and the finish.
inline constexpr std::string_view Ground = "Ground";
inline constexpr std::string_view GroundProp = "GroundProp";
inline constexpr std::string_view Water = "Water";
inline constexpr std::string_view playerCollide = "playerCollide";
inline constexpr std::string_view Checkpoint = "Checkpoint";
inline constexpr std::string_view Finish = "Finish";

// Camera zones.
inline constexpr std::string_view Camera_Zoom_in = "Camera_Zoom_in";
inline constexpr std::string_view Camera_Zoom_Out = "Camera_Zoom_Out";
inline constexpr std::string_view Camera_Zoomin_20Ortho = "Camera_Zoomin_20Ortho";
inline constexpr std::string_view Camera_Mode_5 = "Camera_Mode_5";

// Boost and throttle zones.
inline constexpr std::string_view AutoAccelrate = "AutoAccelrate";
inline constexpr std::string_view AutoAccelrate2 = "AutoAccelrate2";
inline constexpr std::string_view AutoAccelrate_false = "AutoAccelrate_false";
inline constexpr std::string_view AccOn = "AccOn";
inline constexpr std::string_view AccOff = "AccOff";

// Ground contact, gravity, time, shake, light.
inline constexpr std::string_view isGround = "isGround";
inline constexpr std::string_view Low_Gravity = "Low_Gravity";
inline constexpr std::string_view Semi_Low_Gravity = "Semi_Low_Gravity";
inline constexpr std::string_view Low_Gravity_False = "Low_Gravity_False";
inline constexpr std::string_view slomo = "slomo";
inline constexpr std::string_view shake = "shake";
inline constexpr std::string_view lightOn = "lightOn";
inline constexpr std::string_view lightOff = "lightOff";

// Wheel mass and collision detection.
inline constexpr std::string_view massincrease = "massincrease";
inline constexpr std::string_view massincreaseBK = "massincreaseBK";
inline constexpr std::string_view massdef = "massdef";
inline constexpr std::string_view massdefBk = "massdefBk";
inline constexpr std::string_view DisOff = "DisOff";
inline constexpr std::string_view DisOn = "DisOn";

// Flags for pushed props.
inline constexpr std::string_view addforce = "addforce";
inline constexpr std::string_view addforcearrow = "addforcearrow";
inline constexpr std::string_view movetrans = "movetrans";
inline constexpr std::string_view moveup = "moveup";

// Tilting scenery.
inline constexpr std::string_view LerpLeft = "LerpLeft";
inline constexpr std::string_view LerpRight = "LerpRight";
inline constexpr std::string_view LerpReset = "LerpReset";

// Pickups.
inline constexpr std::string_view MissileCount = "MissileCount";

// Opponent driving zones.
inline constexpr std::string_view EnemyAccelOn = "EnemyAccelOn";
inline constexpr std::string_view EnemyAccelOff = "EnemyAccelOff";
inline constexpr std::string_view EnemyRotate = "EnemyRotate";
inline constexpr std::string_view EnemyHalfRotate = "EnemyHalfRotate";

// Moving props, platforms and vehicles.
inline constexpr std::string_view Pushup_Stop = "Pushup_Stop";
inline constexpr std::string_view Pushup_Cancel = "Pushup_Cancel";
inline constexpr std::string_view Revert_Rotaion = "Revert_Rotaion";
inline constexpr std::string_view startVehical_Cancel = "startVehical_Cancel";
inline constexpr std::string_view freezeRigid = "freezeRigid";
inline constexpr std::string_view disable = "disable";

// Breakables and rollers.
inline constexpr std::string_view wood_dim = "wood_dim";
inline constexpr std::string_view woods = "woods";
inline constexpr std::string_view woodbreaker = "woodbreaker";

/// Every tag a level object may carry: what the bike body, the rider, the opponents and the level
/// components look for on the object they touch. One list, so a typo in a file is caught. One row
/// per group above.
// clang-format off
inline constexpr std::string_view Level[] = {
    Untagged, Ground, GroundProp, Water, playerCollide, Checkpoint, Finish,
    Camera_Zoom_in, Camera_Zoom_Out, Camera_Zoomin_20Ortho, Camera_Mode_5,
    AutoAccelrate, AutoAccelrate2, AutoAccelrate_false, AccOn, AccOff,
    isGround, Low_Gravity, Semi_Low_Gravity, Low_Gravity_False, slomo, shake, lightOn, lightOff,
    massincrease, massincreaseBK, massdef, massdefBk, DisOff, DisOn,
    addforce, addforcearrow, movetrans, moveup,
    LerpLeft, LerpRight, LerpReset,
    MissileCount,
    EnemyAccelOn, EnemyAccelOff, EnemyRotate, EnemyHalfRotate,
    Pushup_Stop, Pushup_Cancel, Revert_Rotaion, startVehical_Cancel, freezeRigid, disable,
    wood_dim, woods, woodbreaker};
// clang-format on

}  // namespace Tags
