#pragma once
// The kinds of zone and prop a level file names: each is the component or builder that dresses the
// object. Part of the level file format, spelled as the files carry them.

#include <string_view>

namespace ZoneKinds {

inline constexpr std::string_view CameraZoomAndOffset = "CameraZoomAndOffset";
inline constexpr std::string_view Wood_Destroy = "Wood_Destroy";
inline constexpr std::string_view AllTriggerWork = "AllTriggerWork";
inline constexpr std::string_view GravityChanger = "GravityChanger";
inline constexpr std::string_view GivePath = "GivePath";
inline constexpr std::string_view AnimStart = "AnimStart";
inline constexpr std::string_view TweenAnimations = "TweenAnimations";
inline constexpr std::string_view PlayAnimationOnCheckPoint = "PlayAnimationOnCheckPoint";

// clang-format off
inline constexpr std::string_view All[] = {
    CameraZoomAndOffset, Wood_Destroy, AllTriggerWork, GravityChanger, GivePath, AnimStart, TweenAnimations,
    PlayAnimationOnCheckPoint};
// clang-format on

}  // namespace ZoneKinds

namespace PropKinds {

inline constexpr std::string_view Crate = "Crate";
inline constexpr std::string_view PlankBridge = "PlankBridge";
inline constexpr std::string_view Fence = "Fence";
inline constexpr std::string_view Plank = "Plank";
inline constexpr std::string_view Roller = "Roller";
inline constexpr std::string_view Mine = "Mine";
inline constexpr std::string_view OpponentSpawner = "OpponentSpawner";
inline constexpr std::string_view Ramp = "Ramp";
inline constexpr std::string_view PushUp = "PushUp";
inline constexpr std::string_view MovingPlatform = "MovingPlatform";
inline constexpr std::string_view Vehicle = "Vehicle";
inline constexpr std::string_view HingedArm = "HingedArm";
inline constexpr std::string_view AdVelocity = "AdVelocity";
inline constexpr std::string_view AddForce = "AddForce";
inline constexpr std::string_view adforce = "adforce";
inline constexpr std::string_view Fan_Fins_Script = "Fan_Fins_Script";
inline constexpr std::string_view GearRotate = "GearRotate";
inline constexpr std::string_view HitGroundSound = "HitGroundSound";
inline constexpr std::string_view DisableCollider = "DisableCollider";
inline constexpr std::string_view Destroy = "Destroy";
inline constexpr std::string_view LerpMe = "LerpMe";
inline constexpr std::string_view PathTerrain = "PathTerrain";
inline constexpr std::string_view GraelReferer = "GraelReferer";

// clang-format off
inline constexpr std::string_view All[] = {
    Crate, PlankBridge, Fence, Plank, Roller, Mine, OpponentSpawner, Ramp, PushUp, MovingPlatform, Vehicle,
    HingedArm, AdVelocity, AddForce, adforce, Fan_Fins_Script, GearRotate, HitGroundSound, DisableCollider,
    Destroy, LerpMe, PathTerrain, GraelReferer};
// clang-format on

}  // namespace PropKinds

namespace LevelReferences {

/// A param of a zone or prop kind that names another object of the level by its id.
struct Reference {
    /// The kind (zone or prop) whose params hold it.
    std::string_view kind;
    std::string_view param;
    /// The kind the named object must have; empty: any zone or prop.
    std::string_view target;
    bool required = false;
    /// The param is a list of ids rather than one.
    bool list = false;
};

// clang-format off
inline constexpr Reference All[] = {
    {ZoneKinds::AllTriggerWork, "newParent", PropKinds::MovingPlatform},
    {ZoneKinds::AllTriggerWork, "animationHolder", PropKinds::MovingPlatform},
    {ZoneKinds::AllTriggerWork, "objectToDisable", {}},
    {ZoneKinds::AllTriggerWork, "bomb", {}},
    {ZoneKinds::GivePath, "anim", PropKinds::PathTerrain, true},
    {ZoneKinds::AnimStart, "AnimObj", PropKinds::GearRotate, true},
    {ZoneKinds::TweenAnimations, "tweenRefrences", PropKinds::MovingPlatform, true},
    {ZoneKinds::PlayAnimationOnCheckPoint, "parent", PropKinds::GearRotate, true},
    {PropKinds::GraelReferer, "paths", PropKinds::PathTerrain, true, true},
};
// clang-format on

}  // namespace LevelReferences
