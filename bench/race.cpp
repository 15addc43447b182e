// Whole-race figures of the game as players and CI run it:
//   race_realtime_factor: simulated seconds of a headless Campaign level 1 race (the bot driving, 1/60 s
//     frames) per wall-clock second, from the frame the level is built to the finish line (goal at
//     least 200); the start-up before it is printed on its own line.
//   frame_budget_share: median time of one drawn frame at 1280x720 with SDL's software renderer, mid-race,
//     over the 1/60 s a frame may take (goal at most 0.5). In a window when there is a display (as under
//     Xvfb: the frame includes its present), else into a surface.
//   race_peak_rss_mb: peak resident memory of a headless race in a child process (this program run with
//     --race-child), from getrusage's ru_maxrss (goal at most 150 MB).
// Plain main: each figure is one measured run, printed as `bench NAME VALUE UNIT`.

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BotDriver.h"
#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#include "app/Renderer.h"
#include "core/GameObject.h"
#include "race/GameplayManager.h"
#include "services/Log.h"
#include "storage/DataFolder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
// Frames skipped before drawing is timed (past the count-down, the bike moving), and frames timed.
constexpr int kWarmUpFrames = 240;
constexpr int kTimedFrames = 300;

app::RunOptions RaceOptions(const std::filesystem::path& dataDir) {
    app::RunOptions options;
    options.dataDir = dataDir;
    options.autostart = app::Autostart{1, 1};
    options.bot = true;
    options.headless = true;
    options.logLevel = "off";
    return options;
}

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

/// Simulated seconds per wall second of a bot race, from the frame its level is built to the finish;
/// nullopt when the race did not finish. The start-up before it (services, sound synthesis, the first
/// scenes) is printed apart.
std::optional<double> RealtimeFactor() {
    engine::DataFolder data;
    const app::RunOptions options = RaceOptions(data.Root());
    const auto bootStart = Clock::now();
    app::GameBoot boot(options);
    engine::Runtime& runtime = boot.runtime();
    app::RunMonitor monitor(options, true);
    std::optional<int> status;
    const auto levelBuilt = [] {
        return GameplayManager::Instance && GameplayManager::Instance->currentLevel;
    };
    while (!status && !levelBuilt() && runtime.clock().unscaledTime < app::kRaceCapSeconds) {
        runtime.Frame(kFrame);
        status = monitor.AfterFrame(runtime);
    }
    const auto raceStart = Clock::now();
    const double simulatedStart = runtime.clock().unscaledTime;
    while (!status && runtime.clock().unscaledTime < app::kRaceCapSeconds) {
        runtime.Frame(kFrame);
        status = monitor.AfterFrame(runtime);
    }
    const auto end = Clock::now();
    const double race = std::chrono::duration<double>(end - raceStart).count();
    const double simulated = runtime.clock().unscaledTime - simulatedStart;
    std::printf("start-up to the built level: %.3f s; race: %.1f s simulated in %.3f s (whole run %.0f x)\n",
                std::chrono::duration<double>(raceStart - bootStart).count(), simulated, race,
                runtime.clock().unscaledTime / std::chrono::duration<double>(end - bootStart).count());
    if (status != 0 || race <= 0.0) return std::nullopt;
    return simulated / race;
}

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

/// Median drawn-frame time (s) mid-race with SDL's software renderer.
std::optional<double> DrawnFrameSeconds() {
    const char* display = std::getenv("DISPLAY");
    const bool windowed = display && *display;
    if (!windowed) setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench: SDL video cannot start: %s\n", SDL_GetError());
        return std::nullopt;
    }
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
    std::unique_ptr<SDL_Renderer, RendererDeleter> software;
    if (windowed) {
        window.reset(SDL_CreateWindow("RidgeRider bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      1280, 720, 0));
        if (window) software.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    } else {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888));
        if (surface) software.reset(SDL_CreateSoftwareRenderer(surface.get()));
    }
    if (!software) {
        std::fprintf(stderr, "bench: no software renderer: %s\n", SDL_GetError());
        SDL_Quit();
        return std::nullopt;
    }
    std::vector<double> samples;
    {
        engine::DataFolder data;
        const app::RunOptions options = RaceOptions(data.Root());
        app::GameBoot boot(options);
        engine::Runtime& runtime = boot.runtime();
        app::RunMonitor monitor(options, true);
        for (int i = 0; i < kWarmUpFrames; ++i) {
            runtime.Frame(kFrame);
            monitor.AfterFrame(runtime);
        }
        app::Renderer renderer(software.get());
        runtime.SetDrawHook([&] {
            const auto start = Clock::now();
            renderer.DrawFrame();
            if (window)
                SDL_RenderPresent(software.get());
            else
                SDL_RenderFlush(software.get());
            samples.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        });
        for (int i = 0; i < kTimedFrames; ++i) runtime.Frame(kFrame);
        runtime.SetDrawHook(nullptr);
        std::printf("drawn frames: %zu %s, median %.2f ms, slowest %.2f ms, race %s at the end\n",
                    samples.size(), window ? "in a window" : "into a surface", Median(samples) * 1000.0,
                    *std::max_element(samples.begin(), samples.end()) * 1000.0,
                    GameplayManager::Instance && GameplayManager::Instance->raceHasStarted ? "running"
                                                                                           : "not running");
    }
    software.reset();
    window.reset();
    SDL_Quit();
    if (samples.empty()) return std::nullopt;
    return Median(samples);
}

/// Peak RSS (MB) of a headless race in a child process, or nullopt when it could not run.
std::optional<double> ChildPeakRssMegabytes() {
    char self[] = "/proc/self/exe";
    char flag[] = "--race-child";
    char* argv[] = {self, flag, nullptr};
    // The child's own race line is not one of the bench's figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    rusage usage{};
    if (getrusage(RUSAGE_CHILDREN, &usage) != 0) return std::nullopt;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kB on Linux
}

int RaceChild() {
    engine::DataFolder data;
    app::RunOptions options = RaceOptions(data.Root());
    engine::Log::SetConsoleLevel("off");
    return app::RunHeadless(options);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--race-child") == 0) return RaceChild();
    engine::Log::SetConsoleLevel("off");
    bool ok = true;

    const auto rss = ChildPeakRssMegabytes();
    const auto factor = RealtimeFactor();
    const auto frame = DrawnFrameSeconds();

    if (factor) {
        std::printf("bench race_realtime_factor %.0f x\n", *factor);
    } else {
        ok = false;
        std::fprintf(stderr, "bench: the bot did not finish Campaign level 1\n");
    }
    if (frame) {
        std::printf("bench frame_budget_share %.3f x\n", *frame / kFrame);
    } else {
        ok = false;
        std::fprintf(stderr, "bench: no frame could be drawn\n");
    }
    if (rss) {
        std::printf("bench race_peak_rss_mb %.1f MB\n", *rss);
    } else {
        ok = false;
        std::fprintf(stderr, "bench: the race child failed\n");
    }
    return ok ? 0 : 1;
}
