#include "app/App.h"

#include <CLI/CLI.hpp>

#include <cstdlib>

#include "app/DesktopApp.h"
#include "app/HeadlessRunner.h"
#include "services/Log.h"

namespace app {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    RunOptions& options = result.options;
    CLI::App cli{"RidgeRider: a 2D motorbike racing and stunt game"};
    cli.add_option("--data-dir", options.dataDir, "Folder for progress, preferences and logs")
        ->capture_default_str();
    cli.add_option("--seed", options.seed, "Seed of the game's random source")->capture_default_str();
    cli.add_flag("--headless", options.headless, "Run without a window");
    cli.add_option("--frame-seconds", options.frameSeconds, "Frame length of a headless run (s)")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", options.seconds, "Stop after this many seconds")
        ->check(CLI::NonNegativeNumber);
    cli.add_option_function<std::string>(
        "--autostart",
        [&options](const std::string& value) {
            const AutostartParse parsed = ParseAutostart(value);
            if (!parsed.value) throw CLI::ValidationError("--autostart", parsed.error);
            options.autostart = parsed.value;
        },
        "Start straight into a race, e.g. 1:1 (mode:level)");
    cli.add_flag("--bot", options.bot, "Let the bot drive the player bike");
    cli.add_option("--screenshot", options.screenshot,
                   "Write what the screen shows as a PNG when the run ends");
    cli.add_option("--log-level", options.logLevel, "info, error or off")
        ->check(CLI::IsMember({"info", "error", "off"}))
        ->capture_default_str();
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        cli.parse(reversed);
    } catch (const CLI::ParseError& error) {
        result.exitStatus = cli.exit(error);
    }
    return result;
}

int Main(int argc, char** argv) {
    CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (line.exitStatus) return *line.exitStatus;
    RunOptions& options = line.options;

    engine::Log::SetConsoleLevel(options.logLevel);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!options.headless && (!display || !*display) && (!wayland || !*wayland)) {
        engine::Log::Info("no display: running headless");
        options.headless = true;
    }
    return options.headless ? RunHeadless(options) : RunDesktop(options);
}

}  // namespace app
