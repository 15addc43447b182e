#pragma once
// Whether the bot finishes each shipped level within its time limit: each level is raced headless
// through the real gameplay scene on a fresh data folder (as `ridgerider --headless --autostart
// MODE:LEVEL --bot` does), its time at the line measured against the limit its template gives. One
// line per level, then one summary per mode:
//
//   level mode=M level=N limit=L time=T ratio=R verdict=ok|slow|unfinished|unloadable
//         [ opponents=K finished=F][ player=OUTCOME[ placing…]]
//   summary mode=M finished=F total=N median=R worst=R
//
// where median and worst are of time ÷ limit over the levels whose finish the bot reached ("none"
// when it reached none), and `finished` counts those reached within the limit.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/OpponentRace.h"

namespace app {

/// A level to race: mode (GameModes) and level number.
struct LevelId {
    int mode = 0;
    int level = 0;
    bool operator==(const LevelId&) const = default;
};

enum class LevelVerdict {
    Ok,          ///< finished within the limit
    Slow,        ///< finished, after the limit
    Unfinished,  ///< not at the line within the limit (crashed out, failed, or still riding)
    Unloadable,  ///< the template could not be read
};

struct LevelCheck {
    LevelId id;
    /// The template's time limit (s); 0 when it could not be read.
    double timeLimit = 0.0;
    /// The race as the bot rode it (its opponents, the player's line and time at the finish).
    OpponentRace race;
    bool unloadable = false;

    LevelVerdict Verdict() const;
    /// Time at the line ÷ limit, when the player crossed it.
    std::optional<double> Ratio() const;
};

/// Races `id` with the bot, for at most its limit and a little more, so that a slow finish is seen.
LevelCheck CheckLevel(LevelId id, uint64_t seed);

/// The level's line (see the top of this file).
std::string FormatLevelCheck(const LevelCheck& check);

struct ModeSummary {
    int mode = 0;
    int total = 0;
    /// Levels finished within their limit.
    int passed = 0;
    /// Time ÷ limit of the levels crossed, within the limit or not; none when no level was.
    std::optional<double> medianRatio;
    std::optional<double> worstRatio;
};

/// One summary per mode met in `checks`, in mode order.
std::vector<ModeSummary> Summarize(std::span<const LevelCheck> checks);
std::string FormatModeSummary(const ModeSummary& summary);

/// Every level the modes play, mode by mode.
std::vector<LevelId> AllLevels();
/// The fixed few CI races: the first, the middle and the last level of every mode.
std::vector<LevelId> SampleLevels();

}  // namespace app
