/*
 * Steps the booted game frame by frame and samples the race after each one: whether it has
 * started, which opponents ride and which have crossed the line. The findings are latched in
 * optionals and two sets, so a later frame adds to them but does not undo them. The loop leaves at
 * the first end condition that holds, and the totals then go into one record that can be printed
 * as a line of text.
 */
#include "app/OpponentRace.h"

#include <spdlog/fmt/fmt.h>

#include <unordered_set>

#include "app/BotDriver.h"
#include "app/GameBoot.h"
#include "bike/LevelManager.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "opponents/Bike_Controller_enemy.h"
#include "race/GameplayManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"

namespace app {

namespace {

constexpr double kRaceFrameSeconds = 1.0 / 60.0;
// The count-down and the level load come before the race: this much game time at most (s).
constexpr double kStartCapSeconds = 30.0;
// After the player's race has ended, opponents are released 3 s later; this long is enough (s).
constexpr double kAfterPlayerSeconds = 4.0;

// Packs the id into one number, index above and generation below: index 5, generation 2 gives
// 0x500000002. The generation keeps two objects that used the same index at different times apart.
uint64_t Key(const engine::Object& object) {
    return (static_cast<uint64_t>(object.id().index) << 32) | object.id().generation;
}

}  // namespace

std::string_view PlayerRideName(PlayerRide ride) {
    return ride == PlayerRide::Bot ? "bot" : "parked";
}

OpponentRace RaceOpponents(const std::filesystem::path& dataDir, int mode, int level, PlayerRide ride,
                           double capSeconds, int pvpOpponent, uint64_t seed) {
    RunOptions options = HeadlessBotRace(dataDir, {mode, level});
    options.seed = seed;
    options.frameSeconds = kRaceFrameSeconds;
    options.bot = ride == PlayerRide::Bot;

    OpponentRace race;
    race.mode = mode;
    race.level = level;
    race.ride = ride;

    GameBoot boot(options);
    if (mode == GameModes::kPvp) PrefKeys::OpponentNumber.Set(pvpOpponent);
    engine::Runtime& runtime = boot.runtime();
    RaceWatcher watcher;
    BotSeat botSeat;
    std::unordered_set<uint64_t> seen, finished;
    std::optional<double> startedAt, playerEndedAt;
    double now = 0.0;
    const auto racing = [] { return GameplayManager::Instance && GameplayManager::Instance->raceHasStarted; };
    // The flags are read after the frame has run, so times are exact to one frame, 1/60 s.
    while (true) {
        runtime.Frame(kRaceFrameSeconds);
        now += kRaceFrameSeconds;
        if (options.bot) botSeat.Fill();
        if (!startedAt && racing()) startedAt = now;
        if (startedAt && !race.playerFinish && LevelManager::instance && LevelManager::instance->Comp)
            race.playerFinish = now - *startedAt;
        for (const Bike_Controller_enemy* opponent : runtime.FindObjectsOfType<Bike_Controller_enemy>()) {
            // The line-up race's start pack stands parked for show, its drivers off: not racing.
            if (!opponent->enabled()) continue;
            // Entered before `finished`, which keeps that set a subset of this one. Equal sizes
            // therefore mean the same opponents, even if some are no longer found.
            seen.insert(Key(*opponent));
            if (opponent->RaceEnd) finished.insert(Key(*opponent));
        }
        if (const auto line = watcher.Poll(); line && !race.player) {
            race.player = *line;
            playerEndedAt = now;
        }
        if (GameplayManager::levelLoadFailed) {
            race.loadFailed = true;
            break;
        }
        // The empty check matters early on: before an opponent is enabled, 0 finished of 0 seen
        // would end the run.
        const bool allIn = !seen.empty() && finished.size() == seen.size();
        // With the bot riding, the run also waits for the player's own race line; a parked player
        // has none to wait for.
        if (allIn && (ride == PlayerRide::Parked || race.player)) break;
        if (playerEndedAt && now - *playerEndedAt > kAfterPlayerSeconds) break;
        if (!startedAt && now > kStartCapSeconds) break;
        // Counted from the start of the race, so the count-down does not use up `capSeconds`.
        if (startedAt && now - *startedAt > capSeconds) break;
    }
    race.opponents = static_cast<int>(seen.size());
    race.finished = static_cast<int>(finished.size());
    race.seconds = startedAt ? now - *startedAt : 0.0;
    return race;
}

std::string FormatOpponentRace(const OpponentRace& race) {
    std::string line =
        fmt::format("opponents mode={} level={} ride={} opponents={} finished={} player=", race.mode,
                    race.level, PlayerRideName(race.ride), race.opponents, race.finished);
    if (race.player) {
        line += OutcomeName(race.player->outcome);
        line += FormatPlacing(*race.player);
    } else {
        line += "none";
    }
    line += fmt::format(" seconds={:.1f}", race.seconds);
    if (race.loadFailed) line += " load=failed";
    return line;
}

}  // namespace app
