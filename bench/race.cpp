// Whole-race figures of the game as players and CI run it. Each figure is printed as
// `bench NAME MEDIAN UNIT  # min MIN max MAX of N runs; goal ...`, from at least five runs.
//   race_realtime_factor: simulated seconds of a headless Campaign level 1 race (the bot driving, 1/60 s
//     frames) per wall-clock second, from the frame the level is built to the finish line (goal at
//     least 200).
//   race_vs_physics_ratio_M_L: wall time of that race (mode M, level L) over the time spent inside
//     Box2D's world steps in it, on Campaign level 1 and on the longest level of each mode (goal at most
//     1.20): what the game and the engine add to the physics.
//   engine_step_vs_box2d_ratio_M_L: on the same races, the engine's physics steps (transform sync,
//     building, write-back, contact messages and the Box2D steps within) over the Box2D steps alone
//     (goal at most 1.10; bench_physics_step weighs a synthetic world the same way).
//   process_vs_race_ratio: the whole `ridgerider --headless --autostart 1:1 --bot` process, timed as
//     a child on a player's data folder (made by one untimed run before), over its race alone (the race
//     of the in-process run of the same round) (goal at most 1.5). process_vs_race_ratio_first_run the
//     same on a new folder each time, reported: a first run also makes every save file, each with its
//     syncs, which on a busy shared disk cost more than the race.
//   race_peak_rss_mb: peak resident memory of those child processes, from wait4's ru_maxrss (goal at most
//     150 MB).
// The drawn frame is bench_frame's.
// Plain main.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Figures.h"
#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#include "physics/PhysicsWorld.h"
#include "race/GameplayManager.h"
#include "services/Log.h"
#include "storage/DataFolder.h"

extern char** environ;

namespace {

using bench::Median;
using bench::PrintFigure;

using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;

// Races each figure is taken from, and how many times each is run.
constexpr app::Autostart kCampaignFirst{1, 1};
// The longest race the bot finishes in each mode, in simulated seconds from the built level to the
// end (Missile Attack 18 and 26 run out of time instead).
constexpr app::Autostart kLongestLevels[] = {{1, 60}, {2, 43}, {3, 48}, {4, 29}, {5, 35}, {6, 30}, {7, 55}};
constexpr int kRuns = 5;

/// One bot race, timed from the frame its level is built to the race's end.
struct RaceRun {
    double simulated = 0.0;    // s of game time
    double wall = 0.0;         // s
    double physicsStep = 0.0;  // s inside the engine's physics steps
    double box2d = 0.0;        // s inside Box2D's world steps
};

/// The race, or nullopt when the bot did not finish it (a failed race, or the time cap).
std::optional<RaceRun> Race(app::Autostart race) {
    engine::DataFolder data;
    const app::RunOptions options = app::HeadlessBotRace(data.Root(), race);
    app::GameBoot boot(options);
    engine::Runtime& runtime = boot.runtime();
    app::RunMonitor monitor(options, true);
    std::optional<int> status;
    const auto levelBuilt = [] {
        return GameplayManager::Instance && GameplayManager::Instance->currentLevel;
    };
    while (!status && !levelBuilt() && runtime.clock().unscaledTime < app::kRaceCapSeconds) {
        runtime.Frame(kFrame);
        status = monitor.AfterFrame(runtime);
    }
    const engine::PhysicsWorld::StepTimes before = runtime.physics().stepTimes();
    const double simulatedStart = runtime.clock().unscaledTime;
    const auto raceStart = Clock::now();
    while (!status && runtime.clock().unscaledTime < app::kRaceCapSeconds) {
        runtime.Frame(kFrame);
        status = monitor.AfterFrame(runtime);
    }
    RaceRun run;
    run.wall = std::chrono::duration<double>(Clock::now() - raceStart).count();
    run.simulated = runtime.clock().unscaledTime - simulatedStart;
    run.physicsStep = runtime.physics().stepTimes().step - before.step;
    run.box2d = runtime.physics().stepTimes().box2d - before.box2d;
    if (status != 0 || run.wall <= 0.0 || run.box2d <= 0.0) return std::nullopt;
    return run;
}

std::vector<double> Each(const std::vector<RaceRun>& runs, double (*figure)(const RaceRun&)) {
    std::vector<double> values;
    for (const RaceRun& run : runs) values.push_back(figure(run));
    return values;
}

/// Races `race` kRuns times and prints its ratios; false when a run did not finish.
bool RaceFigures(app::Autostart race, std::vector<RaceRun>& runs) {
    for (int i = 0; i < kRuns; ++i) {
        const auto run = Race(race);
        if (!run) {
            std::fprintf(stderr, "bench: the bot did not finish mode %d level %d\n", race.mode, race.level);
            return false;
        }
        runs.push_back(*run);
    }
    const std::string level = std::to_string(race.mode) + "_" + std::to_string(race.level);
    std::printf("mode %d level %d: %.1f s simulated, race %.3f s, Box2D %.3f s (medians)\n", race.mode,
                race.level, runs.front().simulated,
                Median(Each(runs, [](const RaceRun& r) { return r.wall; })),
                Median(Each(runs, [](const RaceRun& r) { return r.box2d; })));
    PrintFigure("race_vs_physics_ratio_" + level,
                Each(runs, [](const RaceRun& r) { return r.wall / r.box2d; }), "x", "<= 1.20");
    PrintFigure("engine_step_vs_box2d_ratio_" + level,
                Each(runs, [](const RaceRun& r) { return r.physicsStep / r.box2d; }), "x", "<= 1.10");
    return true;
}

/// The whole game process of a headless bot race: its wall time and peak resident memory.
struct ProcessRun {
    double wall = 0.0;  // s
    double peakRssMegabytes = 0.0;
};

/// Runs `ridgerider --headless --autostart 1:1 --bot` on the data folder `data`; nullopt when it failed.
std::optional<ProcessRun> GameProcess(const engine::DataFolder& data) {
    std::string exe = RIDGERIDER_EXECUTABLE, dataDir = data.Root().string();
    std::string headless = "--headless", autostart = "--autostart", race = "1:1", bot = "--bot",
                dataFlag = "--data-dir", log = "--log-level", off = "off";
    char* argv[] = {exe.data(),      headless.data(), autostart.data(), race.data(), bot.data(),
                    dataFlag.data(), dataDir.data(),  log.data(),       off.data(),  nullptr};
    // The child's race line is not one of the bench's figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&child, exe.c_str(), &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    ProcessRun run;
    run.wall = std::chrono::duration<double>(Clock::now() - start).count();
    run.peakRssMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kB on Linux
    return run;
}

}  // namespace

int main() {
    engine::Log::SetConsoleLevel("off");
    bool ok = true;

    // Campaign level 1, each in-process race paired with a whole process of the same race.
    std::vector<RaceRun> campaign;
    ok = RaceFigures(kCampaignFirst, campaign) && ok;
    const engine::DataFolder player;
    ok = GameProcess(player).has_value() && ok;
    std::vector<double> processRatios, firstRunRatios, processSeconds, rss;
    for (size_t i = 0; ok && i < campaign.size(); ++i) {
        const auto process = GameProcess(player);
        const auto firstRun = GameProcess(engine::DataFolder());
        if (!process || !firstRun) {
            ok = false;
            break;
        }
        processRatios.push_back(process->wall / campaign[i].wall);
        firstRunRatios.push_back(firstRun->wall / campaign[i].wall);
        processSeconds.push_back(process->wall);
        rss.push_back(std::max(process->peakRssMegabytes, firstRun->peakRssMegabytes));
    }
    if (!ok) std::fprintf(stderr, "bench: the game process failed its Campaign level 1 race\n");
    if (!campaign.empty())
        PrintFigure("race_realtime_factor",
                    Each(campaign, [](const RaceRun& r) { return r.simulated / r.wall; }), "x", ">= 200");
    if (!processRatios.empty()) {
        std::printf("game process of Campaign level 1: %.3f s (median)\n", Median(processSeconds));
        PrintFigure("process_vs_race_ratio", processRatios, "x", "<= 1.5");
        PrintFigure("process_vs_race_ratio_first_run", firstRunRatios, "x", nullptr);
        PrintFigure("race_peak_rss_mb", rss, "MB", "<= 150");
    }
    for (const app::Autostart& race : kLongestLevels) {
        std::vector<RaceRun> runs;
        ok = RaceFigures(race, runs) && ok;
    }

    return ok ? 0 : 1;
}
