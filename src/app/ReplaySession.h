#pragma once
// Recording and playing back races, for the headless and the window loop alike.
//
// Recording: every race, however it was started (the menus, a result screen's NEXT or RESTART, the
// pause menu's RESTART, --autostart), is recorded from the frame its scene begins to load: there the
// preferences, save files, random source, engine clocks and the game's plain statics are taken, then
// every frame's length and every action the player (or the bot) passes to the game, with the frame it
// came in. `--record FILE` writes the run's last race when the run ends; whether or not it is asked
// for, a race that finishes faster than the level's best so far leaves its replay in the
// data folder as best-MODE-LEVEL.replay (atomically; a replay that could not be read is set aside as
// .bad first).
//
// Playback (`--replay FILE`, `--watch-best MODE:LEVEL`): the run boots on a throwaway data folder
// holding the recorded preferences and files and starts the recorded race as --autostart does; as its
// scene begins to load the recorded random state, clocks, statics and preferences are put back, and
// from there it runs the recorded frames doing the recorded actions at the same points, then compares the
// state hash with the recorded one. The player's own progress is never touched by a replay.
//
// Loop order, per frame: BeforeFrame, Runtime::Frame, AfterFrame, then RunMonitor::AfterFrame (the
// driver standing in for the bot must be made just where the monitor makes the bot).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RaceReport.h"
#include "app/ReplayFile.h"
#include "app/RunOptions.h"
#include "core/Component.h"
#include "storage/DataFolder.h"

namespace engine {
class Runtime;
}

namespace app {

/// Exit status of a replay that did not reproduce its run (another state hash, or another length).
inline constexpr int kReplayMismatchStatus = 5;
/// Exit status of a run whose replay file was refused, or whose --record file could not be written.
inline constexpr int kReplayFileStatus = 6;

/// A hash of the bodies in play (the player bike's, the opponents', rockets', props': pose and
/// velocities), the race state (clock, finish flag, place, missiles in hand, coins, opponents and
/// their positions) and the engine's clocks, as they are now.
uint64_t StateHash(const engine::Runtime& runtime);

/// A fingerprint of the level template `race` loads (0 when there is none to read), so that a replay
/// of a level that has since been changed is refused.
uint64_t LevelFingerprint(const Autostart& race);

/// The data-folder file that keeps the replay of `race`'s best time: "best-MODE-LEVEL.replay".
std::string BestReplayName(const Autostart& race);

/// Whether a finish with race clock `clock` beats one with `best` in `mode` (a count-down clock is
/// better higher, a count-up clock lower).
bool BeatsBest(int mode, double clock, double best);

class ReplaySession;

/// Stands where the bot's driver would (same object, same moment), so the scene is the one recorded,
/// does what the bot's look at the world does to it, and does the actions recorded during each frame
/// from its Update.
class ReplayDriver final : public engine::Behaviour {
public:
    /// The session outlives the runtime that holds this driver.
    ReplaySession* session = nullptr;
    void Update() override;
    /// The recorded bot let go of its buttons here too.
    void OnDisable() override;
};

class ReplaySession final {
public:
    /// For the options asked on the command line of a run in the window (`inWindow`) or headless:
    /// plays back the file --replay or --watch-best names, or records the run's races.
    /// A replay file that is refused leaves refusal() set.
    ReplaySession(const RunOptions& asked, bool inWindow);
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    /// Why the replay asked for cannot be played ("" when it can, or when none was asked for).
    const std::string& refusal() const { return refusal_; }
    bool replaying() const { return replay_.has_value(); }
    /// The options to boot with: the asked ones, or for a replay its seed, race and throwaway folder.
    const RunOptions& options() const { return options_; }
    /// For GameBoot: as a race's scene begins to load, a recording starts (or a replay puts back what
    /// the recorded race started from).
    std::function<void(int scene)> SceneStarts();

    /// Whether a race's end ends the run (RunMonitor): as it did where the replay was recorded, else
    /// headless only. A replay runs all its frames either way.
    bool EndsOnRaceEnd() const { return replay_ ? !replay_->window : !inWindow_; }
    /// Length of frame `frame` (s): the recorded one in a replay, else `live`.
    double FrameSeconds(long frame, double live) const;
    /// Whether a replay has run all its frames.
    bool Over(long frames) const;
    /// Before frame `frame` of `seconds`: records its length, or does the actions recorded before it.
    void BeforeFrame(long frame, double seconds);
    /// After the frame: a replay's driver takes the bot's place; actions of the frame no driver did
    /// are done now.
    void AfterFrame(engine::Runtime& runtime);
    /// A race ended with `result` (RunMonitor): a new best time keeps its replay.
    void RaceEnded(engine::Runtime& runtime, const RaceResult& result);
    /// The run ends with `status` after `frames` frames: writes --record's file, or checks the
    /// replay's hash. Prints "replay frames=N hash=H" and returns the run's exit status.
    int Finish(engine::Runtime& runtime, long frames, int status);

    /// Does the recorded actions of the current frame (the driver's Update and OnDisable).
    void DoFrameActions();

private:
    /// A new recording of the race whose scene begins to load now.
    void StartRecording(engine::Runtime& runtime);
    /// The replay's race starts from where the recorded one did.
    void RestoreStart(engine::Runtime& runtime);
    /// Whether the recorded game stood paused in the frame being played.
    bool PausedInRecording() const;
    Replay Snapshot(engine::Runtime& runtime, long frames, const std::optional<RaceResult>& result) const;
    void KeepIfBest(const Replay& replay);
    void Record(const PlayerAction& action);

    RunOptions options_;
    bool inWindow_;
    std::string refusal_;
    // Recording.
    bool recording_ = false;
    // A race has begun: recorded_ holds it, from run frame recordStart_ on.
    bool raceStarted_ = false;
    Replay recorded_;
    long recordStart_ = 0;
    long frame_ = 0;
    double frameSeconds_ = 0.0;
    bool inFrame_ = false;
    std::optional<RaceResult> lastRace_;
    // Playback.
    std::optional<Replay> replay_;
    std::unique_ptr<engine::DataFolder> sandbox_;
    bool started_ = false;  // the recorded start has been put back
    size_t nextAction_ = 0;
    long playingFrame_ = -1;
    std::vector<uint32_t> runEnds_;  // frame index each frame run ends before
};

}  // namespace app
