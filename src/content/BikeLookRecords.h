#pragma once
// The garage looks "Bike/0" … "Bike/27": for each bike, the part sprites its rider and bike wear and
// the clips the garage picture drives in and out with, read from assets/looks/garage.json (format in
// assets/looks/README.md). A part sprite is "bike_NN/<part>": that part drawn in bike look NN's
// colours and frame style. A bad file is logged and every record falls back to its own bike's parts.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/Bike_UI_Refrencer.h"

namespace content {

/// The parts a look sprite can name.
enum class LookPartKind {
    Frame,
    Wheel,
    FrontShock,
    RearShock,
    Head,
    Chest,
    Shoulder,
    Arm,
    Hand,
    Thigh,
    Leg,
    Foot
};

/// The word of each part in a sprite name, in LookPartKind order.
inline constexpr std::array<std::string_view, 12> kLookPartWords{
    "frame",    "wheel", "front_shock", "rear_shock", "head", "chest",
    "shoulder", "arm",   "hand",        "thigh",      "leg",  "foot"};

/// A parsed part sprite: which bike look and which part.
struct LookPartSprite {
    int look = 0;
    LookPartKind part = LookPartKind::Frame;
    bool operator==(const LookPartSprite&) const = default;
};

/// "bike_07/head" → {7, Head}; nullopt for anything else (a look out of 0–27, an unknown part).
std::optional<LookPartSprite> ParseLookPartSprite(std::string_view name);
/// The sprite name of `part` of bike look `look`.
std::string LookPartSpriteName(int look, LookPartKind part);

/// The garage picture's clips: a plain roll in and out, and a hop in and out.
inline constexpr std::string_view kRollInClip = "RollIn";
inline constexpr std::string_view kRollOutClip = "RollOut";
inline constexpr std::string_view kHopInClip = "HopIn";
inline constexpr std::string_view kHopOutClip = "HopOut";
inline constexpr std::array<std::string_view, 4> kGarageClips{kRollInClip, kRollOutClip, kHopInClip,
                                                              kHopOutClip};

/// The box a frame sprite's unit box stands for in the bike's axle frame (rear axle (0, 0), front
/// axle (1, 0), wheelbase units): every frame style fits in it.
inline constexpr float kFrameBoxLeft = -0.3f;
inline constexpr float kFrameBoxBottom = -0.2f;
inline constexpr float kFrameBoxWidth = 1.6f;
inline constexpr float kFrameBoxHeight = 1.1f;

class BikeLookRecords final {
public:
    static constexpr int kRecordCount = 28;

    /// assets/looks/garage.json.
    static std::filesystem::path File();
    /// The kRecordCount records of `file` in bike-index order. A missing or unreadable file, or one
    /// that is not exactly "Bike/0" … "Bike/27" naming part sprites of the right kind in every field
    /// and known clips, logs every fault and gives Fallback() for each bike.
    static std::vector<Bike_UI_Refrencer> Load(const std::filesystem::path& file = File(),
                                               std::vector<std::string>* faults = nullptr);
    /// Bike `index`'s own parts, rolling in and out.
    static Bike_UI_Refrencer Fallback(int index);
    /// Record "Bike/<index>" of File(), read once on first use; an index out of 0–27 gives the
    /// fallback of bike 0.
    static const Bike_UI_Refrencer& Record(int index);
};

}  // namespace content
