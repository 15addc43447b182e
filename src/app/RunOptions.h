#pragma once
// What the command line asks of a run. Shared by the desktop front end and the headless runner.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace app {

/// A race to start straight away: a game mode ("Mode" 1–7) and one of its level numbers.
struct Autostart {
    int mode = 0;
    int level = 0;
    bool operator==(const Autostart&) const = default;
};

/// "MODE:LEVEL" checked against the mode table: the mode must exist and the level lie in its range
/// ("1:1", "7:36"). Otherwise `error` says what is wrong and which values would do.
struct AutostartParse {
    std::optional<Autostart> value;
    std::string error;
};
AutostartParse ParseAutostart(std::string_view text);

struct RunOptions {
    std::filesystem::path dataDir;  // empty: the user's data folder
    uint64_t seed = 1;
    bool headless = false;
    /// Length of one frame in the headless runner (s); the window runs at the display's pace.
    double frameSeconds = 1.0 / 60.0;
    std::optional<long> frames;          // stop after this many frames
    std::optional<double> seconds;       // stop after this much real (frame) time
    std::optional<Autostart> autostart;  // straight into a race
    bool bot = false;                    // let the bot drive the player bike
    std::filesystem::path screenshot;    // PNG written when the run ends
    std::string logLevel = "info";
};

}  // namespace app
