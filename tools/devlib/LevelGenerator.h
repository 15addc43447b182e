#pragma once
// Generates every level template the modes play (tools/level_generator writes them under
// assets/levels/). Deterministic: each level has its own seed, derived from its folder and number,
// so regenerating gives byte-identical files and one level can change without moving the others.
//
// Difficulty rises with the level number inside each run: length (about 400 units at level 1 to
// 1500+ at the top), hill height, steepness (at most ~15–30° early, ~50° at the top), gap count and
// width. Every level starts on the spawn pad under (-16.3, 33), has a gate every 250–350 units and
// ends on flat ground with a run-out and a wall.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/LevelTemplate.h"

namespace content {

/// The flavour of a run of levels.
enum class LevelStyle { Campaign, Pvp, Fun, SkyHigh, MissileAttack, LineUp, Challenge };

/// A run of generated levels inside one catalogue folder: level N is file "<folder>/<N-1>.json".
struct GeneratedSeries {
    std::string_view folder;
    LevelStyle style;
    /// Shown in level names ("Campaign 3").
    std::string_view title;
    int firstLevel = 1;
    int lastLevel = 1;
};

/// Every run the generator writes, in catalogue order.
std::span<const GeneratedSeries> GeneratedLevelSeries();

/// A generated template and where it goes.
struct GeneratedLevel {
    /// Relative to the levels folder, e.g. "Campaign/0.json".
    std::string relativePath;
    /// The template as its file reads back (coordinates rounded as written).
    LevelTemplate level;
    /// The file's text.
    std::string text;
};

/// Level `number` of `series` (firstLevel..lastLevel). Same inputs, same level.
LevelTemplate GenerateLevel(const GeneratedSeries& series, int number);

/// Every template of every run. Each is written, read back and validated with the loader's own
/// code; the errors of any that fail land in `errors` (empty when all are sound).
std::vector<GeneratedLevel> GenerateAllLevels(std::vector<LevelError>& errors);

}  // namespace content
