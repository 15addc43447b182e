#include "app/DesktopApp.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#include "app/Input.h"
#include "app/Renderer.h"
#include "app/ReplaySession.h"
#include "app/Screenshot.h"
#include "audio/SdlMixerAudioBackend.h"
#include "core/Services.h"
#include "services/Device.h"
#include "services/Log.h"
#include "services/SdlLibraries.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Without vsync each frame is held to at least this long (s).
constexpr double kFrameSeconds = 1.0 / 60.0;
// How long the window stays on a replay's last frame (s).
constexpr double kReplayHoldSeconds = 3.0;

/// SDL's video, events and game controllers for the window's lifetime (sound is the mixer's).
struct SdlSession {
    bool ok = false;
    SdlSession() {
        ok = engine::Sdl().Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
        if (!ok) engine::Log::Error("window: SDL cannot start ({})", engine::Sdl().GetError());
    }
    ~SdlSession() {
        if (ok) engine::Sdl().Quit();
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

void HandleWindowEvent(const SDL_WindowEvent& event, Input& input) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            input.ReleaseAll();  // the key-ups will not reach us
            SetGameFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            SetGameFocus(true);
            break;
        default:
            break;
    }
}

/// A replay watched to its end stays on its last frame a moment (a key or closing the window ends it
/// sooner), so its finish is seen before the window goes.
void HoldLastFrame(Renderer& renderer, SDL_Renderer* sdlRenderer) {
    const auto until = Clock::now() + std::chrono::duration<double>(kReplayHoldSeconds);
    while (Clock::now() < until) {
        SDL_Event event;
        while (engine::Sdl().PollEvent(&event))
            if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN) return;
        renderer.DrawFrame();
        engine::Sdl().RenderPresent(sdlRenderer);
        engine::Sdl().Delay(static_cast<Uint32>(kFrameSeconds * 1000.0));
    }
}

}  // namespace

int RunDesktop(const RunOptions& asked) {
    // The window's libraries are loaded here, not at start: a headless run needs none of them.
    if (std::string why;
        !engine::LoadDrawingLibraries(&why) || !engine::TryLoad<engine::SdlMixerFunctions>(&why)) {
        std::fprintf(stderr,
                     "ridgerider: the window cannot open: %s\n"
                     "Install SDL2 with SDL2_ttf, SDL2_mixer and SDL2_image, or play without a window "
                     "(--headless).\n",
                     why.c_str());
        return kWindowLibrariesStatus;
    }
    SdlSession sdl;
    if (!sdl.ok) {
        engine::Log::Info("no window: running headless");
        return RunHeadless(asked);
    }
    engine::SdlWindowPtr window(engine::Sdl().CreateWindow("RidgeRider", SDL_WINDOWPOS_CENTERED,
                                                           SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                                           kWindowHeight, SDL_WINDOW_SHOWN));
    if (!window) {
        engine::Log::Error("window: cannot open a {}x{} window ({}); running headless", kWindowWidth,
                           kWindowHeight, engine::Sdl().GetError());
        return RunHeadless(asked);
    }
    engine::SdlRendererPtr sdlRenderer(
        engine::Sdl().CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!sdlRenderer) {
        // The software renderer draws into the window's own surface; without this SDL would copy that
        // surface through a GL texture at every present, which costs more than it saves.
        engine::Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer.reset(engine::Sdl().CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!sdlRenderer) {
        engine::Log::Error("window: no renderer ({}); running headless", engine::Sdl().GetError());
        return RunHeadless(asked);
    }
    SDL_RendererInfo info{};
    engine::Sdl().GetRendererInfo(sdlRenderer.get(), &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    engine::Log::Info("window: {}x{} with the {} renderer{}", kWindowWidth, kWindowHeight, info.name,
                      vsync ? ", vsync" : "");

    ReplaySession replay(asked, true);
    if (!replay.refusal().empty()) {
        engine::Log::Error("{}", replay.refusal());
        return kReplayFileStatus;
    }
    const RunOptions& options = replay.options();
    GameBoot boot(options, engine::SdlMixerAudioBackend::OpenOrSilent(), replay.SceneStarts());
    engine::Runtime& runtime = boot.runtime();
    // Links the player opens go to the browser.
    engine::Services::Get<engine::Device>().launchBrowser = true;
    Renderer renderer(sdlRenderer.get());
    Input input(&renderer.ads());
    runtime.SetDrawHook([&renderer] { renderer.DrawFrame(); });
    RunMonitor monitor(options, replay.EndsOnRaceEnd());
    monitor.raceEnded = [&](const RaceResult& result) { replay.RaceEnded(runtime, result); };

    long frames = 0;
    double seconds = 0.0;  // of the run, paused or not
    std::optional<int> status;
    auto last = Clock::now();
    while (!status) {
        SDL_Event event;
        while (engine::Sdl().PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                status = monitor.CutOff();
            else if (replay.replaying())
                continue;  // a replay plays the recorded player: the window's input and focus do nothing
            else if (event.type == SDL_WINDOWEVENT)
                HandleWindowEvent(event.window, input);
            else
                input.Handle(event);
        }
        if (status) break;
        const auto now = Clock::now();
        const double elapsed = replay.FrameSeconds(
            frames, std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameSeconds));
        last = now;
        replay.BeforeFrame(frames, elapsed);
        runtime.Frame(elapsed);
        replay.AfterFrame(runtime);
        ++frames;
        seconds += elapsed;
        status = monitor.AfterFrame(runtime);
        if (!status && (replay.Over(frames) || monitor.LimitReached(seconds, frames, std::nullopt)))
            status = monitor.CutOff();
        // The last frame is saved before it is presented: afterwards the back buffer is undefined.
        if (status && !options.screenshot.empty() &&
            !SaveRendererPixels(sdlRenderer.get(), options.screenshot) && *status == 0)
            status = kScreenshotFailedStatus;
        engine::Sdl().RenderPresent(sdlRenderer.get());
        if (!vsync) {
            const double spent = std::chrono::duration<double>(Clock::now() - now).count();
            if (spent < kFrameSeconds)
                engine::Sdl().Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
        }
    }
    status = replay.Finish(runtime, frames, *status);
    if (replay.replaying()) HoldLastFrame(renderer, sdlRenderer.get());
    std::fflush(stdout);
    return RunMonitor::Finish(*status);
}

}  // namespace app
