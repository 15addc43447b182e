/*
 * Turns the command line into RunOptions and starts the game either in a window or headless.
 * ParseCommandLine declares the options, their limits and the combinations that exclude each
 * other, and CLI11 applies them during the parse. The result carries either the options to run
 * with or an exit status, and Main must look at the status first. After that Main sets the log
 * level, falls back to headless when there is no display, and returns the chosen runner's status.
 */
#include "app/App.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <type_traits>

#include <spdlog/fmt/fmt.h>

#include "app/DesktopApp.h"
#include "app/HeadlessRunner.h"
#include "services/Log.h"

namespace app {

namespace {

/// Adds option `name`, whose value is a number from `min` to `max` stored in `target` (a T or an
/// optional T); anything else ends the parse saying why.
template <class T, class Target>
CLI::Option* AddNumber(CLI::App& cli, const std::string& name, Target& target, T min, T max,
                       const std::string& help) {
    // The value is taken as text so that ParseNumber judges format and range and supplies the
    // message. The callback keeps a reference to `target`, which therefore has to outlive the
    // parse, and on an error `target` is left unchanged.
    return cli
        .add_option_function<std::string>(
            name,
            [&target, name, min, max](const std::string& text) {
                const NumberParse<T> parsed = ParseNumber<T>(text, min, max);
                if (!parsed.value) throw CLI::ValidationError(name, parsed.error);
                target = *parsed.value;
            },
            help)
        ->type_name(std::is_floating_point_v<T> ? "FLOAT"
                    : std::is_unsigned_v<T>     ? "UINT"
                                                : "INT");
}

std::string RefuseFileSystemRoot(const std::string& dir) {
    // For a CLI11 validator an empty string means accepted; any other text is the error shown to
    // the user.
    if (!IsFileSystemRoot(dir)) return {};
    return fmt::format("{} is the file-system root; give a folder of its own for the game's files", dir);
}

/// A file the run writes (`what`: "a screenshot") goes into a folder that is there: a mistyped path
/// must not leave folders behind.
CLI::Validator RequireFolder(std::string what) {
    return CLI::Validator(
        [what](const std::string& file) -> std::string {
            const std::filesystem::path folder = std::filesystem::path(file).parent_path();
            std::error_code error;
            // A bare name such as "shot.png" has no folder part and goes to the current directory,
            // while "out/shot.png" needs "out" to exist. With the error_code overload a folder
            // that cannot be examined counts as missing instead of throwing.
            if (folder.empty() || std::filesystem::is_directory(folder, error)) return {};
            return fmt::format("the folder {} does not exist ({} does not create folders)", folder.string(),
                               what);
        },
        "");
}

/// An option whose value is MODE:LEVEL, stored in `target`.
CLI::Option* AddRace(CLI::App& cli, const std::string& name, std::optional<Autostart>& target,
                     const std::string& help) {
    return cli
        .add_option_function<std::string>(
            name,
            [&target, name](const std::string& value) {
                const AutostartParse parsed = ParseAutostart(value);
                // ValidationError is a CLI11 ParseError, so ParseCommandLine catches it and turns
                // it into an exit status.
                if (!parsed.value) throw CLI::ValidationError(name, parsed.error);
                target = parsed.value;
            },
            help)
        ->type_name("MODE:LEVEL");
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    // The options are bound by reference to fields of the result, so parsing writes straight into
    // what is returned.
    RunOptions& options = result.options;
    CLI::App cli{"RidgeRider: a 2D motorbike racing and stunt game"};
    cli.add_option("--data-dir", options.dataDir, "Folder for progress, preferences and logs")
        ->type_name("DIR")
        ->check(CLI::Validator(RefuseFileSystemRoot, ""))
        ->capture_default_str();
    AddNumber<uint64_t>(cli, "--seed", options.seed, 0, std::numeric_limits<uint64_t>::max(),
                        "Seed of the game's random source")
        ->default_str(std::to_string(options.seed));
    CLI::Option* seed = cli.get_option("--seed");
    cli.add_flag("--headless", options.headless, "Run without a window");
    // The "1/60" below is only the default shown in the help; the value itself comes from
    // RunOptions.
    CLI::Option* frameSeconds =
        AddNumber<double>(cli, "--frame-seconds", options.frameSeconds, kShortestFrameSeconds,
                          kLongestFrameSeconds, "Frame length of a headless run (s)")
            ->default_str("1/60");
    CLI::Option* frames =
        AddNumber<long>(cli, "--frames", options.frames, 1, kMostRunFrames, "Stop after this many frames");
    // The lower limit is that of a frame, so a run cannot be asked to be shorter than the shortest
    // frame.
    CLI::Option* seconds = AddNumber<double>(cli, "--seconds", options.seconds, kShortestFrameSeconds,
                                             kLongestRunSeconds, "Stop after this many seconds");
    CLI::Option* autostart =
        AddRace(cli, "--autostart", options.autostart, "Start straight into a race, e.g. 1:1 (mode:level)");
    CLI::Option* bot = cli.add_flag("--bot", options.bot, "Let the bot drive the player bike");
    cli.add_option("--screenshot", options.screenshot,
                   "Write what the screen shows as a PNG when the run ends")
        ->type_name("FILE.png")
        ->check(RequireFolder("a screenshot"));
    // A recording is accepted only together with --autostart, so a replay file belongs to a race
    // named on the command line.
    CLI::Option* record = cli.add_option("--record", options.record,
                                         "Write a replay of the run (started with --autostart) when it ends")
                              ->type_name("FILE")
                              ->check(RequireFolder("a replay"))
                              ->needs(autostart);
    // A replay brings its own seed, frames and player; --autostart, when given, must be its race.
    const std::vector<CLI::Option*> replayed = {seed, frameSeconds, frames, seconds, bot, record};
    CLI::Option* replay =
        cli.add_option("--replay", options.replay, "Play a replay back and check that it reproduces")
            ->type_name("FILE");
    CLI::Option* watchBest = AddRace(cli, "--watch-best", options.watchBest,
                                     "Watch the replay of a level's best time, e.g. 1:1 (mode:level)");
    // Unlike --replay, which accepts --autostart, this option names its own race and so refuses a
    // second one.
    watchBest->excludes(replay)->excludes(autostart);
    // A new option that changes how a run plays out belongs in this list too, or it could be
    // combined with a replay that was recorded without it.
    for (CLI::Option* option : replayed) {
        replay->excludes(option);
        watchBest->excludes(option);
    }
    cli.add_option("--log-level", options.logLevel, "info, error or off")
        ->check(CLI::IsMember({"info", "error", "off"}))
        ->capture_default_str();
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        cli.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // A request for help also arrives here as a ParseError. cli.exit prints the help or the
        // error and returns the status, which is 0 for help.
        result.exitStatus = cli.exit(error);
    }
    return result;
}

int Main(int argc, char** argv) {
    CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Tests whether a status is present, not its value: after --help it is 0 and the game must
    // still not start.
    if (line.exitStatus) return *line.exitStatus;
    RunOptions& options = line.options;

    // Set before the first log line below, so that the notice about the missing display obeys
    // --log-level too.
    engine::Log::SetConsoleLevel(options.logLevel);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as missing, and either one is enough: with DISPLAY
    // unset and WAYLAND_DISPLAY set to "wayland-0" the game still opens a window.
    if (!options.headless && (!display || !*display) && (!wayland || !*wayland)) {
        engine::Log::Info("no display: running headless");
        options.headless = true;
    }
    return options.headless ? RunHeadless(options) : RunDesktop(options);
}

}  // namespace app
