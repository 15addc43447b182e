#pragma once
// One race of a mode with opponents, run headless through the real gameplay scene, watching whether
// its opponents reach the finish. The player either rides it with the bot or stays parked at the
// start: opponents are released 3 s after the player's finish, so only a race the player does not
// finish shows that every opponent can get to the line by itself.
// Owns the Runtime and the process-wide services while it runs: one at a time, main thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/RaceReport.h"

namespace app {

enum class PlayerRide { Bot, Parked };

/// "bot" or "parked".
std::string_view PlayerRideName(PlayerRide ride);

struct OpponentRace {
    int mode = 0;
    int level = 0;
    PlayerRide ride = PlayerRide::Parked;
    /// Opponents that took part (each counted once, whether it respawned or was released later).
    int opponents = 0;
    /// Of them, those that crossed the finish line.
    int finished = 0;
    /// The player's race line, when the player's race ended within the run.
    std::optional<RaceResult> player;
    /// Game seconds from the start of the race to the player crossing the finish line, when it did.
    std::optional<double> playerFinish;
    /// Game seconds from the start of the count-down's race to the end of the run.
    double seconds = 0.0;
    bool loadFailed = false;

    /// Every opponent reached the line, and there was at least one.
    bool AllFinished() const { return !loadFailed && opponents > 0 && finished == opponents; }
};

/// Races level `level` of `mode` on the data folder `dataDir` (best a fresh one), for at most `capSeconds` of
/// game time once the race is released. A PvP race is against race opponent `pvpOpponent` (the
/// line-up screen's choice); the other modes pick their own.
OpponentRace RaceOpponents(const std::filesystem::path& dataDir, int mode, int level, PlayerRide ride,
                           double capSeconds, int pvpOpponent = 0, uint64_t seed = 1);

/// "opponents mode=M level=N ride=bot|parked opponents=K finished=F player=OUTCOME[ position=P]
/// [ result=won|lost] seconds=S", player=none when the player's race did not end, and ended by
/// " load=failed" when the level could not be loaded.
std::string FormatOpponentRace(const OpponentRace& race);

}  // namespace app
