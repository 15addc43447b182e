// Whether the bot finishes every level the modes play within its time limit: each one raced headless
// through the real gameplay scene (see tools/devlib/LevelValidation.h for the lines it prints).
//
//   validate_levels [--sample] [--mode N]... [--level N]... [--seed N]
//
// --sample races the fixed few levels CI runs; without it every level of the modes asked for (all
// by default). Exit status 1 when some level is not finished within its limit or cannot be loaded.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "devlib/LevelValidation.h"
#include "services/Log.h"

int main(int argc, char** argv) {
    CLI::App cli{"Races the levels headless with the bot and says whether each is finished in time."};
    bool sample = false;
    std::vector<int> modes;
    std::vector<int> levels;
    uint64_t seed = 1;
    cli.add_flag("--sample", sample, "only the fixed sample CI races");
    cli.add_option("--mode", modes, "only these modes (1 Campaign … 7 line-up race)")
        ->check(CLI::Range(1, 7));
    cli.add_option("--level", levels, "only these level numbers");
    cli.add_option("--seed", seed, "random seed of every race");
    CLI11_PARSE(cli, argc, argv);
    engine::Log::SetConsoleLevel("off");

    const auto wanted = [&](const app::LevelId& id) {
        const auto has = [](const std::vector<int>& list, int value) {
            return list.empty() || std::find(list.begin(), list.end(), value) != list.end();
        };
        return has(modes, id.mode) && has(levels, id.level);
    };
    std::vector<app::LevelCheck> checks;
    bool failed = false;
    for (const app::LevelId& id : sample ? app::SampleLevels() : app::AllLevels()) {
        if (!wanted(id)) continue;
        checks.push_back(app::CheckLevel(id, seed));
        std::printf("%s\n", app::FormatLevelCheck(checks.back()).c_str());
        std::fflush(stdout);
        failed = failed || checks.back().Verdict() != app::LevelVerdict::Ok;
    }
    for (const app::ModeSummary& summary : app::Summarize(checks))
        std::printf("%s\n", app::FormatModeSummary(summary).c_str());
    if (checks.empty()) {
        std::fprintf(stderr, "validate_levels: no level matches the options\n");
        return 1;
    }
    return failed ? 1 : 0;
}
