#pragma once
// The game's entry: parses the command line and runs the desktop window or the headless game.

#include <optional>
#include <string>
#include <vector>

#include "app/RunOptions.h"

namespace app {

/// The command line read: the options, or the exit status when parsing already finished the run
/// (--help printed, or an error reported on standard error).
struct CommandLine {
    RunOptions options;
    std::optional<int> exitStatus;
};

/// Parses `args` (without the program name).
CommandLine ParseCommandLine(const std::vector<std::string>& args);

int Main(int argc, char** argv);

}  // namespace app
