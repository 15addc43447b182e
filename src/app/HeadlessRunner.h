#pragma once
// Runs the game without a window at a fixed frame length: what tests, benchmarks and bots use.
// Deterministic for a given seed, options and build. SDL is loaded only when a screenshot needs it,
// and then runs on its dummy video and audio drivers.
//
// Also the per-frame bookkeeping every run shares with the window (RunMonitor): the bot driver in
// each gameplay scene, the race line when a race ends, the end of the run when the game quits.

#include <functional>
#include <optional>

#include "app/BotDriver.h"
#include "app/RaceReport.h"
#include "app/RunOptions.h"

namespace engine {
class Runtime;
}

namespace app {

/// Exit status of a run whose race failed (its level could not be loaded, or the race was lost).
inline constexpr int kFailedRaceStatus = 1;
/// Exit status of a run that ended with progress not on disk (it wins over the race's status).
inline constexpr int kUnsavedProgressStatus = 3;
/// Exit status of a run that went as asked but whose screenshot could not be written.
inline constexpr int kScreenshotFailedStatus = 4;
/// Without --frames or --seconds a headless run plays this long (s): the start-up scenes with the
/// full-screen ad the splash shows (the home scene comes about 13 s in on a first launch), then a few
/// seconds of the home scene ...
inline constexpr double kDefaultHeadlessSeconds = 16.0;
/// ... and an autostarted race at most this long (s), the longest time limit plus a minute.
inline constexpr double kRaceCapSeconds = 1860.0;

class RunMonitor final {
public:
    /// `endOnRaceEnd`: a finished or failed race ends the run (headless); in the window play goes on.
    RunMonitor(const RunOptions& options, bool endOnRaceEnd);

    /// Call after each frame: attaches the bot, prints the race line when a race ends, and returns
    /// the exit status once the run should end now (nullopt to go on).
    std::optional<int> AfterFrame(engine::Runtime& runtime);
    /// Whether the run's frame or time limit is reached after `frames` frames and `realSeconds` of
    /// the run (counted by the caller: the game's clocks stand still while it is paused, under a
    /// full-screen ad). `fallbackSeconds` is the limit when the options give none (nullopt: none).
    bool LimitReached(double realSeconds, long frames, std::optional<double> fallbackSeconds) const;
    /// The run is cut off by its limit: prints the timeout line for a race in progress. Exit status.
    int CutOff();
    /// The run ends with `status`: tries once more to save progress that is not on disk, and returns
    /// kUnsavedProgressStatus when some still is not, else `status`.
    static int Finish(int status);

    /// Whether a race line has been printed.
    bool reported() const { return reported_; }
    /// Hears each race line's result as it is printed; empty: nobody.
    std::function<void(const RaceResult&)> raceEnded;

private:
    void Print(const RaceResult& result);

    const RunOptions& options_;
    bool endOnRaceEnd_;
    RaceWatcher watcher_;
    BotSeat botSeat_;
    bool reported_ = false;
};

/// Boots the game, runs it for the frames or seconds asked for (or, with an autostart, until the race
/// ends; a replay: for its frames) and returns the process exit status: 0 when the run went as asked
/// or the race finished or timed out, kFailedRaceStatus when the race failed, kReplayMismatchStatus
/// when a replay did not reproduce, kReplayFileStatus when its file was refused (nothing runs) or
/// --record's could not be written, kUnsavedProgressStatus when progress could not be saved, else
/// kScreenshotFailedStatus when the screenshot asked for was not written.
int RunHeadless(const RunOptions& options);

}  // namespace app
