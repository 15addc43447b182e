#include "app/RaceReport.h"

#include <spdlog/fmt/fmt.h>

#include "bike/CameraFollow2D.h"
#include "bike/LevelManager.h"
#include "core/Time.h"
#include "home/MainManager.h"
#include "opponents/Bike_Controller_enemy.h"
#include "race/GameplayManager.h"
#include "state/DataManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "ui/Canvas.h"

namespace app {

namespace {

double RaceClock() {
    const CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    return rig && !rig->timeRemaining.empty() ? rig->timeRemaining[0] : 0.0;
}

}  // namespace

bool RaceClockCountsDown(int mode) {
    return mode == GameModes::kCampaign || mode == GameModes::kFun || mode == GameModes::kMultiplayer;
}

std::string_view OutcomeName(RaceOutcome outcome) {
    switch (outcome) {
        case RaceOutcome::Finished:
            return "finished";
        case RaceOutcome::Failed:
            return "failed";
        case RaceOutcome::Timeout:
            return "timeout";
    }
    return "timeout";
}

std::string FormatRaceLine(const RaceResult& r) {
    std::string line = fmt::format("race mode={} level={} outcome={} clock={} coins={}", r.mode, r.level,
                                   OutcomeName(r.outcome), r.clock, r.coins);
    line += FormatPlacing(r);
    if (!r.progressSaved) line += " saved=no";
    return line;
}

std::string FormatPlacing(const RaceResult& r) {
    std::string placing;
    if (r.position) placing += fmt::format(" position={}", *r.position);
    if (r.won) placing += *r.won ? " result=won" : " result=lost";
    return placing;
}

namespace {
// Longest wait (real seconds) between crossing the line and the result screen opening.
constexpr double kPayoutWaitSeconds = 10.0;

// The registered rival has not crossed the line: the test the PvP finish makes. The game decides only
// a PvP race at the player's finish; Sky High keeps RaceResult at "opponent won", so there the watcher
// makes this test itself, at the line.
bool RivalStillOut() {
    const Bike_Controller_enemy* rival = Bike_Controller_enemy::instance.ptr();
    return !rival || !rival->RaceEnd;
}

bool IsShown(const engine::Ref<engine::Canvas>& canvas) {
    return canvas && canvas->isActiveAndEnabled();
}
}  // namespace

RaceResult RaceWatcher::Snapshot(RaceOutcome outcome) const {
    RaceResult result;
    result.mode = PrefKeys::Mode.Get();
    result.level = MainManager::CurrentLevel;
    result.outcome = outcome;
    result.clock = RaceClock();
    if (const DataManager* data = DataManager::Instance.ptr()) {
        result.coins = data->localCurrency.coins;
        result.progressSaved = data->ProgressSaved();
    }
    // Placings count only once the race is decided; a failed race against one opponent is lost.
    if (result.mode == GameModes::kMultiplayer && outcome == RaceOutcome::Finished)
        result.position = LevelManager::playerPosition;
    if (result.mode == GameModes::kPvp || result.mode == GameModes::kSkyHigh) {
        if (outcome == RaceOutcome::Finished)
            result.won = result.mode == GameModes::kPvp
                             ? Bike_Controller_enemy::RaceResult != Bike_Controller_enemy::kOpponentWon
                             : firstAtLine_.value_or(RivalStillOut());
        else if (outcome == RaceOutcome::Failed)
            result.won = false;
    }
    return result;
}

std::optional<RaceResult> RaceWatcher::Poll() {
    if (GameplayManager::levelLoadFailed && !loadFailureReported_) {
        loadFailureReported_ = true;
        ended_ = true;
        return Snapshot(RaceOutcome::Failed);
    }
    const GameplayManager* race = GameplayManager::Instance.ptr();
    if (!race) return std::nullopt;
    if (race->id() != race_) {
        race_ = race->id();
        started_ = ended_ = false;
    }
    const LevelManager* board = LevelManager::instance.ptr();
    const bool finished = board && board->Comp;
    if (ended_) {
        // Restart or next level: the same scene runs a new race.
        if (race->raceHasStarted && !finished) {
            started_ = true;
            ended_ = false;
        }
        return std::nullopt;
    }
    if (race->raceHasStarted) started_ = true;
    if (finished) {
        // The race pays 3 s after the line, when its result screen opens: report it then, so the
        // coins include this race's reward (a screen that never opens is reported after a while).
        const double now = engine::Time::unscaledTime();
        if (!finishSeenAt_) {
            finishSeenAt_ = now;
            if (PrefKeys::Mode.Get() == GameModes::kSkyHigh) firstAtLine_ = RivalStillOut();
        }
        if (!IsShown(race->levelComplete) && !IsShown(race->levelRaceComplete) &&
            !IsShown(race->multiplayerRaceComplete) && now - *finishSeenAt_ < kPayoutWaitSeconds)
            return std::nullopt;
        ended_ = true;
        const RaceResult result = Snapshot(RaceOutcome::Finished);
        finishSeenAt_.reset();
        firstAtLine_.reset();
        return result;
    }
    const bool failPanel = IsShown(race->failPanel);
    const bool outOfTime =
        started_ && !race->raceHasStarted && RaceClockCountsDown(PrefKeys::Mode.Get()) && RaceClock() <= 0.0;
    if (failPanel || outOfTime) {
        ended_ = true;
        return Snapshot(RaceOutcome::Failed);
    }
    return std::nullopt;
}

std::optional<RaceResult> RaceWatcher::CutOff() const {
    if (!GameplayManager::Instance || ended_) return std::nullopt;
    return Snapshot(RaceOutcome::Timeout);
}

}  // namespace app
