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

/// A number read from the command line: the value, or why it was refused.
template <class T>
struct NumberParse {
    std::optional<T> value;
    std::string error;
};

/// `text` as a decimal number of type T (double, long or uint64_t) from `min` to `max` inclusive. NaN
/// and infinities are refused. `error` quotes at most a short excerpt of `text`, so a 300-digit
/// number does not flood the terminal.
template <class T>
NumberParse<T> ParseNumber(std::string_view text, T min, T max);

/// Whether `dir`, once made absolute with its links and ".." resolved, is the file-system root
/// ("/", "//", "/.", "/tmp/.."): never a place for the game's own files.
bool IsFileSystemRoot(const std::filesystem::path& dir);

/// Bounds of the command line's numbers. A headless frame shorter than a tenth of a millisecond makes
/// no headway (s) ...
inline constexpr double kShortestFrameSeconds = 1e-4;
/// ... and one longer than a second steps the physics too coarsely (s).
inline constexpr double kLongestFrameSeconds = 1.0;
/// The longest run --seconds may ask for: a day (s).
inline constexpr double kLongestRunSeconds = 86400.0;
/// The most frames --frames may ask for.
inline constexpr long kMostRunFrames = 100'000'000;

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
    std::filesystem::path record;        // replay of the run written when it ends
    std::filesystem::path replay;        // a replay to play back instead of the player
    std::optional<Autostart> watchBest;  // play back the replay of this race's best time
    std::string logLevel = "info";
};

/// A quiet headless race of `race` in `dataDir` with the bot riding: the run tests, tools and
/// benchmarks race.
RunOptions HeadlessBotRace(const std::filesystem::path& dataDir, Autostart race);

}  // namespace app
