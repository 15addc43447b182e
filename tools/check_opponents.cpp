// Whether the opponents of PvP, Sky High and the line-up race reach the finish of every level: each
// level is raced headless through the real gameplay scene, on a fresh data folder, with the player
// parked at the start (the opponents alone: the proof that they can finish), and ridden by the bot
// (the race as played: opponents still out 3 s after the player's finish are released, so fewer
// finish). One line per race (see src/app/OpponentRace.h), then one summary per mode and ride:
//
//   summary mode=M ride=R levels=L opponents=K finished=F short=N[ levels=a,b,...]
//
// where `short` counts the levels in which some opponent did not finish (listed after it).
//
//   check_opponents [--mode 2|4|7]... [--level N]... [--ride parked|bot|both] [--cap SECONDS] [--seed N]
//
// Exit status 1 when, with the player parked, some opponent of some level did not finish, a level had
// no opponent at all or could not be loaded; the bot's races are reported, not judged.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/OpponentRace.h"
#include "services/Log.h"
#include "state/GameModes.h"
#include "storage/DataFolder.h"

namespace {

// PvP races the 19 race opponents in turn, so every template is tried.
constexpr int kRaceOpponents = 19;

struct Tally {
    int levels = 0;
    int opponents = 0;
    int finished = 0;
    std::vector<int> shortLevels;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Races every level of the modes with opponents headless and says whether they finish."};
    std::vector<int> modes;
    std::vector<int> levels;
    std::string ride = "both";
    double cap = 400.0;
    uint64_t seed = 1;
    cli.add_option("--mode", modes, "2 PvP, 4 Sky High, 7 line-up race (default: all three)")
        ->check(CLI::IsMember({2, 4, 7}));
    cli.add_option("--level", levels, "only these level numbers (default: every level of the mode)");
    cli.add_option("--ride", ride, "parked, bot or both")->check(CLI::IsMember({"parked", "bot", "both"}));
    cli.add_option("--cap", cap, "most game seconds a race runs once released")
        ->check(CLI::Range(10.0, 3600.0));
    cli.add_option("--seed", seed, "random seed of every race");
    CLI11_PARSE(cli, argc, argv);
    if (modes.empty()) modes = {GameModes::kPvp, GameModes::kSkyHigh, GameModes::kMultiplayer};
    engine::Log::SetConsoleLevel("off");

    std::vector<app::PlayerRide> rides;
    if (ride != "bot") rides.push_back(app::PlayerRide::Parked);
    if (ride != "parked") rides.push_back(app::PlayerRide::Bot);

    bool failed = false;
    std::map<std::pair<int, app::PlayerRide>, Tally> tallies;
    for (int mode : modes) {
        const GameMode* table = GameModes::Find(mode);
        for (int level = table->firstLevel; level <= table->lastLevel; ++level) {
            if (!levels.empty() && std::find(levels.begin(), levels.end(), level) == levels.end()) continue;
            for (app::PlayerRide r : rides) {
                const engine::DataFolder data;
                const app::OpponentRace race =
                    app::RaceOpponents(data.Root(), mode, level, r, cap, (level - 1) % kRaceOpponents, seed);
                std::printf("%s\n", app::FormatOpponentRace(race).c_str());
                std::fflush(stdout);
                Tally& tally = tallies[{mode, r}];
                ++tally.levels;
                tally.opponents += race.opponents;
                tally.finished += race.finished;
                if (!race.AllFinished()) {
                    tally.shortLevels.push_back(level);
                    if (r == app::PlayerRide::Parked) failed = true;
                }
            }
        }
    }
    for (const auto& [key, tally] : tallies) {
        std::string line = fmt::format("summary mode={} ride={} levels={} opponents={} finished={} short={}",
                                       key.first, app::PlayerRideName(key.second), tally.levels,
                                       tally.opponents, tally.finished, tally.shortLevels.size());
        for (size_t i = 0; i < tally.shortLevels.size(); ++i)
            line += fmt::format("{}{}", i == 0 ? " levels=" : ",", tally.shortLevels[i]);
        std::printf("%s\n", line.c_str());
    }
    return failed ? 1 : 0;
}
