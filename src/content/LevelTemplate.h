#pragma once
// A level template as the race builds it: the terrain chains, the start, the checkpoint gates, the
// finish, the trigger zones and the props, plus the per-level data the gameplay scene reads (time
// limit, background indices). Templates are JSON files under assets/levels/ (the format, field by
// field, is in assets/levels/README.md); this file reads, checks and writes them.
//
// Units: world units (metres; the bike is about 3 long), degrees counter-clockwise, seconds.
// Reading never throws: a broken file gives a list of errors, each naming the file and the JSON
// path of the fault ("$.checkpoints[1].playerRespawn").

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "state/Tags.h"
#include "storage/Json.h"

namespace content {

/// The format version written in every template ("format": 1).
inline constexpr int kLevelFormatVersion = 1;
/// Largest |coordinate| a template may hold (units).
inline constexpr float kLevelCoordinateLimit = 100000.0f;
/// Shortest and longest time limit (seconds).
inline constexpr float kMinTimeLimit = 10.0f;
inline constexpr float kMaxTimeLimit = 1800.0f;
/// How far below a spawn or respawn point the ground may lie (units): the bike drops onto it.
inline constexpr float kMaxSpawnDrop = 10.0f;
/// How far below the finish point the ground may lie (units): the finish trigger stands on it.
inline constexpr float kMaxFinishDrop = 3.0f;

enum class ShapeType { Box, Circle, Polygon };

/// The collider shape of a zone or prop, centred on the object's position and turned with it.
struct LevelShape {
    ShapeType type = ShapeType::Box;
    /// Box width and height (units).
    engine::Vector2 size{1.0f, 1.0f};
    /// Circle radius (units).
    float radius = 0.5f;
    /// Polygon corners relative to the object's position: 3 to 8, convex.
    std::vector<engine::Vector2> points;
};

/// One terrain chain. Walking from the first point to the last, the solid side is on the right:
/// a ground surface runs left to right with the earth below it.
struct TerrainChain {
    std::string tag{Tags::Ground};
    std::vector<engine::Vector2> points;
    /// A loop (last point joined back to the first); its solid side is then the inside of a
    /// clockwise loop.
    bool closed = false;
};

/// A checkpoint gate. `position` is on the ground; the gate's trigger box stands on it.
struct CheckpointGate {
    engine::Vector2 position;
    /// Trigger box width and height (units).
    engine::Vector2 size{2.0f, 14.0f};
    /// Where the player comes back after a crash past this gate (the gate's child 2).
    engine::Vector2 playerRespawn;
    /// Where a PvP opponent comes back (the gate's child 3).
    engine::Vector2 opponentRespawn;
    /// The level's last gate (opponents read it).
    bool last = false;
};

/// The finish: a point object on the ground (what the progress bar measures to) carrying the
/// trigger tagged "Finish", a box standing on that point.
struct FinishLine {
    engine::Vector2 position;
    engine::Vector2 size{2.0f, 16.0f};
};

/// Longest id a zone or prop may carry.
inline constexpr std::size_t kMaxLevelIdLength = 64;

/// A trigger zone: its tag names its effect; `kind` (optional) names a component that dresses it.
struct LevelZone {
    /// The name other objects' params refer to it by; empty when none does.
    std::string id;
    std::string tag{Tags::Untagged};
    std::string kind;
    LevelShape shape;
    engine::Vector2 position;
    float rotation = 0.0f;
    /// Parameters for the component that dresses the zone; always a JSON object.
    engine::Json params = engine::Json::object();
};

/// A prop: a level object of a known kind (crate, plank bridge, roller…), with an optional collider.
struct LevelProp {
    /// As for zones.
    std::string id;
    std::string kind;
    std::string tag{Tags::Untagged};
    bool hasShape = false;
    LevelShape shape;
    /// The collider is a trigger rather than solid.
    bool trigger = false;
    engine::Vector2 position;
    float rotation = 0.0f;
    engine::Json params = engine::Json::object();
};

/// Texture indices of the two background layers ("Far/<far>", "Near/<near>").
struct LevelBackground {
    int far = 0;
    int near = 0;
};

struct LevelTemplate {
    /// Shown in logs and tools only ("Campaign 12").
    std::string name;
    /// Finish x minus start x (units).
    float length = 0.0f;
    /// Race time in count-down modes (seconds).
    float timeLimit = 120.0f;
    LevelBackground background;
    /// Where the race starts; the bike is created here after a reset.
    engine::Vector2 start;
    std::vector<TerrainChain> terrain;
    std::vector<CheckpointGate> checkpoints;
    FinishLine finish;
    std::vector<LevelZone> zones;
    std::vector<LevelProp> props;
};

/// One fault in a template.
struct LevelError {
    /// The file (or resource path) that holds the fault.
    std::string file;
    /// JSON path of the faulty value, "$" for the whole file.
    std::string path;
    std::string message;

    /// "file: path: message".
    std::string ToString() const;
};

/// A template, or why there is none. Exactly one of the two is set.
struct LevelResult {
    std::shared_ptr<const LevelTemplate> level;
    std::vector<LevelError> errors;

    explicit operator bool() const { return level != nullptr; }
    /// Every error on its own line.
    std::string ErrorText() const;
};

/// Parses and validates template `text`; `file` names it in the errors. Never throws.
LevelResult ParseLevelTemplate(std::string_view text, std::string_view file);

/// Reads, parses and validates the template file at `path`. Never throws.
LevelResult ReadLevelTemplateFile(const std::filesystem::path& path);

/// The checks on values (ranges, tags, gates, ground under the spawn points and the finish) that
/// a parsed template must pass; empty when it is sound.
std::vector<LevelError> ValidateLevelTemplate(const LevelTemplate& level, std::string_view file);

/// The template as committed: 2-space indent, short objects and every point list on one line,
/// coordinates rounded to 0.01. Deterministic.
std::string WriteLevelTemplate(const LevelTemplate& level);

}  // namespace content
