/*
 * Races levels with the bot and turns each result into a verdict and text lines. A list from
 * AllLevels or SampleLevels supplies the ids, CheckLevel loads each template for its time limit
 * and then runs the race, and Summarize groups the finished checks by mode. Verdict and ratio are
 * not stored but worked out from the race and limit on each call, so the level lines and the
 * summaries follow the same rule.
 */
#include "devlib/LevelValidation.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <map>

#include "content/LevelCatalogue.h"
#include "content/OpponentCatalogue.h"
#include "state/GameModes.h"
#include "storage/DataFolder.h"

namespace app {

namespace {

// Game seconds the race runs past its limit, so that a finish just after it shows as slow.
constexpr double kPastLimitSeconds = 15.0;

std::string_view VerdictName(LevelVerdict verdict) {
    switch (verdict) {
        case LevelVerdict::Ok:
            return "ok";
        case LevelVerdict::Slow:
            return "slow";
        case LevelVerdict::Unfinished:
            return "unfinished";
        case LevelVerdict::Unloadable:
            return "unloadable";
    }
    return "unfinished";
}

// Rounds for display only: a ratio of 1.004 prints as 1.00 while its verdict is still slow.
std::string FormatRatio(const std::optional<double>& ratio) {
    return ratio ? fmt::format("{:.2f}", *ratio) : "none";
}

}  // namespace

// Load failures come first because they also leave no ratio and would otherwise read as
// unfinished. A finish exactly on the limit counts as ok.
LevelVerdict LevelCheck::Verdict() const {
    if (unloadable || race.loadFailed) return LevelVerdict::Unloadable;
    const auto ratio = Ratio();
    if (!ratio) return LevelVerdict::Unfinished;
    return *ratio <= 1.0 ? LevelVerdict::Ok : LevelVerdict::Slow;
}

// A limit of zero or less gives no ratio, which avoids the division and makes Verdict report
// unfinished even if the line was crossed.
std::optional<double> LevelCheck::Ratio() const {
    if (!race.playerFinish || timeLimit <= 0.0) return std::nullopt;
    return *race.playerFinish / timeLimit;
}

LevelCheck CheckLevel(LevelId id, uint64_t seed) {
    LevelCheck check;
    check.id = id;
    check.race.mode = id.mode;
    check.race.level = id.level;
    check.race.ride = PlayerRide::Bot;
    const GameMode* mode = GameModes::Find(id.mode);
    content::LevelCatalogue catalogue;
    const content::LevelResult level =
        mode ? catalogue.Load(content::LevelCatalogue::PrefixForScene(mode->scene), id.level - 1)
             : content::LevelResult{};
    // Returning here leaves the limit at 0 and keeps the mode, level and ride set above.
    if (!level) {
        check.unloadable = true;
        return check;
    }
    check.timeLimit = level.level->timeLimit;
    const engine::DataFolder data;
    // PvP goes through the race opponents level by level, as a player picking each in turn would.
    const int pvpOpponent = (id.level - 1) % static_cast<int>(content::OpponentCatalogue::kRaceOpponents);
    // Replaces the whole race record, including the fields filled in earlier. With a limit of 60
    // the race may run to 75, so a finish at 66 gives ratio 1.10 and slow, while a rider needing
    // 80 is cut off and counts as unfinished.
    check.race = RaceOpponents(data.Root(), id.mode, id.level, PlayerRide::Bot,
                               check.timeLimit + kPastLimitSeconds, pvpOpponent, seed);
    return check;
}

std::string FormatLevelCheck(const LevelCheck& check) {
    const OpponentRace& race = check.race;
    std::string line = fmt::format("level mode={} level={} limit={} time={} ratio={} verdict={}",
                                   check.id.mode, check.id.level, check.timeLimit,
                                   race.playerFinish ? fmt::format("{:.1f}", *race.playerFinish) : "none",
                                   FormatRatio(check.Ratio()), VerdictName(check.Verdict()));
    if (race.opponents > 0) line += fmt::format(" opponents={} finished={}", race.opponents, race.finished);
    if (race.player)
        line += fmt::format(" player={}{}", OutcomeName(race.player->outcome), FormatPlacing(*race.player));
    return line;
}

// The ordered map yields summaries in ascending mode number. It holds pointers into `checks`,
// which are used only during this call.
std::vector<ModeSummary> Summarize(std::span<const LevelCheck> checks) {
    std::map<int, std::vector<const LevelCheck*>> byMode;
    for (const LevelCheck& check : checks) byMode[check.id.mode].push_back(&check);
    std::vector<ModeSummary> summaries;
    for (const auto& [mode, levels] : byMode) {
        ModeSummary summary;
        summary.mode = mode;
        summary.total = static_cast<int>(levels.size());
        std::vector<double> ratios;
        for (const LevelCheck* check : levels) {
            if (check->Verdict() == LevelVerdict::Ok) ++summary.passed;
            // Levels without a ratio still count in the total but do not affect the median or
            // worst.
            if (const auto ratio = check->Ratio()) ratios.push_back(*ratio);
        }
        if (!ratios.empty()) {
            std::sort(ratios.begin(), ratios.end());
            const size_t half = ratios.size() / 2;
            // With an even count the two middle values are averaged: 0.6, 0.7, 0.9, 1.2 gives 0.8,
            // and the worst is 1.2.
            summary.medianRatio =
                ratios.size() % 2 == 1 ? ratios[half] : (ratios[half - 1] + ratios[half]) * 0.5;
            summary.worstRatio = ratios.back();
        }
        summaries.push_back(summary);
    }
    return summaries;
}

// The finished field prints `passed`, so a late finish shows up in the median and worst but not in
// that count.
std::string FormatModeSummary(const ModeSummary& summary) {
    return fmt::format("summary mode={} finished={} total={} median={} worst={}", summary.mode,
                       summary.passed, summary.total, FormatRatio(summary.medianRatio),
                       FormatRatio(summary.worstRatio));
}

std::vector<LevelId> AllLevels() {
    std::vector<LevelId> levels;
    for (const GameMode& mode : GameModes::All())
        for (int level = mode.firstLevel; level <= mode.lastLevel; ++level)
            levels.push_back({mode.mode, level});
    return levels;
}

std::vector<LevelId> SampleLevels() {
    std::vector<LevelId> levels;
    for (const GameMode& mode : GameModes::All()) {
        levels.push_back({mode.mode, mode.firstLevel});
        // Integer division rounds the middle down: levels 1 to 10 give 5. A mode with fewer than
        // three levels repeats an entry, as 1 to 2 gives 1, 1, 2.
        levels.push_back({mode.mode, (mode.firstLevel + mode.lastLevel) / 2});
        levels.push_back({mode.mode, mode.lastLevel});
    }
    return levels;
}

}  // namespace app
