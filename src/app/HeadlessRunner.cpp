/*
 * Runs the game without a window, and holds the rules for ending a run that the desktop loop
 * shares. RunHeadless sets up the replay session and the boot, then steps the runtime by a chosen
 * frame length instead of measured time until a status exists. After each frame RunMonitor seats
 * the bot, polls for a race result and turns a result or a quit request into an exit status. A run
 * stopped from outside must go through CutOff, and both front ends pass their status through
 * Finish last, because a failed save replaces it.
 */
#include "app/HeadlessRunner.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/GameBoot.h"
#include "app/ReplaySession.h"
#include "app/Screenshot.h"
#include "audio/SilentAudioBackend.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "race/GameplayManager.h"
#include "services/Device.h"
#include "services/Log.h"
#include "services/SdlLibraries.h"
#include "state/DataManager.h"

namespace app {

RunMonitor::RunMonitor(const RunOptions& options, bool endOnRaceEnd)
    : options_(options), endOnRaceEnd_(endOnRaceEnd) {}

void RunMonitor::Print(const RaceResult& result) {
    std::printf("%s\n", FormatRaceLine(result).c_str());
    std::fflush(stdout);
    // From here on the headless run leaves out its closing summary, since a race line has been
    // printed.
    reported_ = true;
    if (raceEnded) raceEnded(result);
}

std::optional<int> RunMonitor::AfterFrame(engine::Runtime& /*runtime*/) {
    // The bot drives whatever bike the scene has; one driver per gameplay scene.
    if (options_.bot) botSeat_.Fill();
    if (const auto result = watcher_.Poll()) {
        Print(*result);
        if (result->outcome == RaceOutcome::Failed && GameplayManager::levelLoadFailed) {
            engine::Log::Error("the race cannot start: {}", GameplayManager::levelLoadError.get());
            if (!endOnRaceEnd_ && GameplayManager::Instance) {
                // In the window the player is taken back out of the race, with the reason on screen.
                engine::Services::Get<engine::Device>().ShowToast("This level cannot be loaded.");
                GameplayManager::Instance->LeaveGamePlayToHome();
            }
        }
        // When the run does not end with the race, control falls through, so even a failed race
        // leaves the status empty and the next frame runs.
        if (endOnRaceEnd_) return result->outcome == RaceOutcome::Failed ? kFailedRaceStatus : 0;
    }
    // The player quit (the quit pop-up's yes): the run is over.
    if (engine::Services::Has<engine::Device>() && engine::Services::Get<engine::Device>().quitRequested)
        return 0;
    return std::nullopt;
}

// A frame limit wins outright: with both limits set, the seconds are ignored. Without any limit or
// fallback, as in a window run, the answer stays false. The small tolerance absorbs rounding: 60
// additions of 1/60 may land just under 1.0, and a one-second run would otherwise take a 61st
// frame.
bool RunMonitor::LimitReached(double realSeconds, long frames, std::optional<double> fallbackSeconds) const {
    if (options_.frames) return frames >= *options_.frames;
    const std::optional<double> seconds = options_.seconds ? options_.seconds : fallbackSeconds;
    return seconds && realSeconds + 1e-9 >= *seconds;
}

int RunMonitor::CutOff() {
    if (const auto result = watcher_.CutOff()) Print(*result);
    return 0;
}

// Needs the game still booted, as it saves through the live DataManager; without one the status
// passes unchanged. A failed save overrides even a non-zero status.
int RunMonitor::Finish(int status) {
    DataManager* data = DataManager::Instance.ptr();
    if (!data || data->SaveUnsaved()) return status;
    engine::Log::Error("progress could not be saved; exit status {}", kUnsavedProgressStatus);
    return kUnsavedProgressStatus;
}

int RunHeadless(const RunOptions& asked) {
    // Before anything can start SDL: no display and no sound device are wanted.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // Declared before the boot so that it outlives the runtime, which keeps the hook from
    // SceneStarts.
    ReplaySession replay(asked, false);
    if (!replay.refusal().empty()) {
        engine::Log::Error("{}", replay.refusal());
        return kReplayFileStatus;
    }
    const RunOptions& options = replay.options();
    // Nobody hears a headless run: its sounds need only their lengths, not their synthesis.
    GameBoot boot(
        options, std::make_unique<engine::SilentAudioBackend>(engine::SilentAudioBackend::Clips::LengthsOnly),
        replay.SceneStarts());
    engine::Runtime& runtime = boot.runtime();
    const double frame = options.frameSeconds > 0.0 ? options.frameSeconds : 1.0 / 60.0;
    const double fallback = options.autostart ? kRaceCapSeconds : kDefaultHeadlessSeconds;
    RunMonitor monitor(options, replay.EndsOnRaceEnd());
    monitor.raceEnded = [&](const RaceResult& result) { replay.RaceEnded(runtime, result); };
    long frames = 0;
    double seconds = 0.0;
    std::optional<int> status;
    while (!status) {
        // Checked before the frame, so a limit of zero frames runs none.
        if (replay.Over(frames) || monitor.LimitReached(seconds, frames, fallback)) {
            status = monitor.CutOff();
            break;
        }
        const double length = replay.FrameSeconds(frames, frame);
        replay.BeforeFrame(frames, length);
        runtime.Frame(length);
        replay.AfterFrame(runtime);
        ++frames;
        seconds += length;
        status = monitor.AfterFrame(runtime);
    }
    status = replay.Finish(runtime, frames, *status);
    if (!options.screenshot.empty()) {
        // SDL is loaded only now: the race needed none of it.
        const engine::SdlFunctions* sdl = engine::TryLoad<engine::SdlFunctions>();
        if (sdl && sdl->InitSubSystem(SDL_INIT_VIDEO) != 0)
            engine::Log::Error("screenshot: SDL video cannot start ({})", sdl->GetError());
        // A failed screenshot changes only a zero status, so an earlier failure stays visible.
        if (!RenderToPng(options.screenshot) && *status == 0) status = kScreenshotFailedStatus;
        if (sdl) sdl->QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!monitor.reported())
        std::printf("ridgerider: headless run of %ld frames (%.2f s real, %.2f s game time), scene %d '%s'\n",
                    frames, seconds, runtime.clock().time, runtime.activeSceneIndex(),
                    runtime.activeSceneName().c_str());
    std::fflush(stdout);
    return RunMonitor::Finish(*status);
}

}  // namespace app
