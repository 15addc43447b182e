#include "app/App.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

#include "app/HeadlessRunner.h"
#include "app/RunOptions.h"
#include "platform/Log.h"

namespace app {

int Main(int argc, char** argv) {
    RunOptions options;
    CLI::App cli{"RidgeRider: a 2D motorbike racing and stunt game"};
    cli.add_option("--data-dir", options.dataDir, "Folder for progress, preferences and logs")->capture_default_str();
    cli.add_option("--seed", options.seed, "Seed of the game's random source")->capture_default_str();
    cli.add_flag("--headless", options.headless, "Run without a window");
    cli.add_option("--frame-seconds", options.frameSeconds, "Frame length of a headless run (s)")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", options.seconds, "Stop after this many seconds")->check(CLI::NonNegativeNumber);
    cli.add_option("--autostart", options.autostart, "Start straight into a race, e.g. 1:1 (mode:level)");
    cli.add_flag("--bot", options.bot, "Let the bot drive the player bike");
    cli.add_option("--screenshot", options.screenshot, "Write what the screen shows as a PNG when the run ends");
    cli.add_option("--log-level", options.logLevel, "info, error or off")
        ->check(CLI::IsMember({"info", "error", "off"}))
        ->capture_default_str();
    CLI11_PARSE(cli, argc, argv);

    engine::Log::SetConsoleLevel(options.logLevel);
    const char* display = std::getenv("DISPLAY");
    if (!options.headless && (!display || !*display)) {
        engine::Log::Info("no display: running headless");
        options.headless = true;
    }
    if (!options.headless) {
        engine::Log::Info("the game window is not built yet: running headless");
        options.headless = true;
    }
    return RunHeadless(options);
}

}  // namespace app
