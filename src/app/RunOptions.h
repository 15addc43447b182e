#pragma once
// What the command line asks of a run. Shared by the desktop front end and the headless runner.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct RunOptions {
    std::filesystem::path dataDir;  // empty: the user's data folder
    uint64_t seed = 1;
    bool headless = false;
    /// Length of one frame in the headless runner (s); the window runs at the display's pace.
    double frameSeconds = 1.0 / 60.0;
    std::optional<long> frames;      // stop after this many frames
    std::optional<double> seconds;   // stop after this much real (frame) time
    std::string autostart;           // "MODE:LEVEL", straight into a race
    bool bot = false;                // let the bot drive the player bike
    std::filesystem::path screenshot;  // PNG written when the run ends
    std::string logLevel = "info";
};

}  // namespace app
