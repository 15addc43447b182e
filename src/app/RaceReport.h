#pragma once
// The one line a race that ends prints for scripts and CI:
//   race mode=M level=N outcome=finished|failed|timeout clock=SECONDS coins=C[ position=P]
//        [ result=won|lost][ saved=no]
// and the watcher that notices, frame by frame, that the race has ended: the finish was crossed, the
// race failed (its fail panel came up, or the count-down clock ran out) or its level could not be
// loaded.

#include <optional>
#include <string>
#include <string_view>

#include "core/Object.h"

namespace app {

enum class RaceOutcome { Finished, Failed, Timeout };

/// Whether `mode`'s race clock counts down to a fail at 00'00 (Campaign, Fun, Multiplayer); the
/// others count up.
bool RaceClockCountsDown(int mode);

/// "finished", "failed" or "timeout".
std::string_view OutcomeName(RaceOutcome outcome);

struct RaceResult {
    int mode = 0;
    int level = 0;
    RaceOutcome outcome = RaceOutcome::Timeout;
    /// The race clock (element 0 of the camera rig's timeRemaining), seconds.
    double clock = 0.0;
    /// The player's coin balance.
    long long coins = 0;
    /// False while some progress is not on disk (a save failed, or a save file is not written this run).
    bool progressSaved = true;
    /// The line-up race: the player's place at the line (1 = first).
    std::optional<int> position;
    /// The races against one opponent (PvP, Sky High): whether the player beat it.
    std::optional<bool> won;
};

/// The race line, without a line break. The clock is written with as few digits as it needs ("65",
/// "12.5"); " position=P" and " result=won|lost" follow when the race has them, and " saved=no" ends
/// it only when progress is not on disk.
std::string FormatRaceLine(const RaceResult& result);
/// The race's placing as the race line writes it: " position=P", " result=won|lost", or both, or "".
std::string FormatPlacing(const RaceResult& result);

/// Watches the game between frames. Main thread; reads the scene singletons only.
class RaceWatcher final {
public:
    /// Call after every frame. Returns a result the first time a race is seen to have ended (finished
    /// or failed); a race started again afterwards (restart, next level) can end again.
    std::optional<RaceResult> Poll();
    /// The race on now as if it were cut off here (outcome timeout); nullopt outside a race and once
    /// the race has ended.
    std::optional<RaceResult> CutOff() const;

private:
    /// The race as it stands, with `outcome`.
    RaceResult Snapshot(RaceOutcome outcome) const;

    engine::ObjectId race_;  // the race manager last seen
    bool started_ = false;   // its race has been released
    bool ended_ = false;     // and has been reported
    bool loadFailureReported_ = false;
    std::optional<double> finishSeenAt_;  // real time the finish flag was first seen
    // Sky High: whether the rival was still out when the player crossed the line; by the time the
    // result screen opens it may have been released.
    std::optional<bool> firstAtLine_;
};

}  // namespace app
