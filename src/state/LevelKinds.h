#pragma once
// The kinds of zone and prop a level file names: each is the component or builder that dresses the
// object. Part of the level file format, spelled as the files carry them.

#include <string_view>

namespace ZoneKinds {

inline constexpr std::string_view CameraZoomAndOffset = "CameraZoomAndOffset";
inline constexpr std::string_view GravityChanger = "GravityChanger";
inline constexpr std::string_view Wood_Destroy = "Wood_Destroy";

inline constexpr std::string_view All[] = {CameraZoomAndOffset, GravityChanger, Wood_Destroy};

}  // namespace ZoneKinds

namespace PropKinds {

inline constexpr std::string_view Crate = "Crate";
inline constexpr std::string_view PlankBridge = "PlankBridge";
inline constexpr std::string_view Fence = "Fence";
inline constexpr std::string_view Plank = "Plank";
inline constexpr std::string_view Roller = "Roller";
inline constexpr std::string_view MovingPlatform = "MovingPlatform";
inline constexpr std::string_view Mine = "Mine";
inline constexpr std::string_view OpponentSpawner = "OpponentSpawner";
inline constexpr std::string_view Ramp = "Ramp";
inline constexpr std::string_view PushUp = "PushUp";

// clang-format off
inline constexpr std::string_view All[] = {
    Crate, PlankBridge, Fence, Plank, Roller, MovingPlatform, Mine, OpponentSpawner, Ramp, PushUp};
// clang-format on

}  // namespace PropKinds
