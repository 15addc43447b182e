// Cost of one drawn frame of the game's heaviest screens, drawn by SDL's software renderer into a
// 1280x720 surface, over the 1/60 s a frame may take:
//   frame_budget_share_<screen>: mid_race (the line-up race, its opponents on the course), countdown,
//     pause (with the medium rectangle), revive, complete and failed (each once its interstitial has
//     come and gone) of Campaign level 1;
//   frame_budget_share: the worst of them (goal at most 0.25).
// Each screen is reached as a player reaches it, then the same frame is drawn again and again: the
// figure is the median of kRuns runs of kDraws draws (each run's median), with the lowest and highest
// run as `bench NAME_min ...` and `bench NAME_max ...`.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Figures.h"
#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#include "app/Renderer.h"
#include "bike/GamePlay.h"
#include "core/Services.h"
#include "devlib/Journey.h"
#include "race/GameplayManager.h"
#include "race/LevelCompleteScript.h"
#include "sdk/AdNetworks.h"
#include "services/Log.h"
#include "storage/DataFolder.h"
#include "ui/Button.h"

namespace {

using bench::Median;
using bench::PrintFigure;

using app::Journey;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kRuns = 5;
constexpr int kDraws = 12;
// Share of a 60 Hz frame the worst screen's drawing may take.
constexpr const char* kGoal = "<= 0.25";
// Longest waits (game seconds) for a step of a journey.
constexpr double kStepSeconds = 300.0;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

/// Share of a 60 Hz frame each screen's drawing takes: median of runs, lowest and highest run.
struct Figure {
    std::string screen;
    std::vector<double> runs;
};

class FrameTimer final {
public:
    FrameTimer()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888)),
          software_(surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr) {}

    bool ready() const { return software_ != nullptr; }

    /// Draws what the current Runtime shows now, again and again, and keeps the figure as `screen`.
    void Time(const std::string& screen) {
        app::Renderer renderer(software_.get(), app::Looks::Default(), surface_.get());
        const auto draw = [&] {
            const auto start = Clock::now();
            renderer.DrawFrame();
            SDL_RenderFlush(software_.get());
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        draw();  // the type and layouts of the screen made once, as on its first frame in the game
        std::vector<double> runs;
        for (int run = 0; run < kRuns; ++run) {
            std::vector<double> draws;
            for (int i = 0; i < kDraws; ++i) draws.push_back(draw());
            runs.push_back(Median(draws) / kFrame);
        }
        figures_.push_back({screen, std::move(runs)});
    }
    /// A step of a journey that did not happen: its screen has no figure.
    void Missed(const char* what) {
        std::fprintf(stderr, "bench: %s\n", what);
        ok_ = false;
    }

    const std::vector<Figure>& figures() const { return figures_; }
    bool ok() const { return ok_; }

private:
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> software_;
    std::vector<Figure> figures_;
    bool ok_ = true;
};

/// The interstitial a screen asks for comes and goes, and the banners come back.
void AfterTheAd(Journey& journey) {
    journey.RunUntil(Journey::AdShowing, kStepSeconds);
    journey.RunUntil([] { return !Journey::AdShowing() && Journey::MediumRectangleShows(); }, kStepSeconds);
}

bool Tap(engine::Ref<engine::Canvas> GameplayManager::*screen, const char* path) {
    const GameplayManager* race = Journey::Race();
    const engine::Button* button = race ? Journey::FindButton(race->*screen, path) : nullptr;
    return button && Journey::Tap(*button);
}

/// The line-up race under way with its opponents, the bot riding.
void MidRace(FrameTimer& timer) {
    engine::DataFolder data;
    const app::RunOptions options = app::HeadlessBotRace(data.Root(), {7, 36});
    app::GameBoot boot(options);
    app::RunMonitor monitor(options, true);
    for (int i = 0; i < 1200; ++i) {
        boot.runtime().Frame(kFrame);
        monitor.AfterFrame(boot.runtime());
    }
    if (!GameplayManager::Instance || !GameplayManager::Instance->raceHasStarted)
        return timer.Missed("the line-up race is not under way");
    timer.Time("mid_race");
}

/// Campaign level 1 up to the revive panel after two crashes (the count-down timed on the way).
bool ToRevivePanel(Journey& journey, FrameTimer* countdown) {
    journey.Run(0.5);
    if (countdown) countdown->Time("countdown");
    if (!journey.RunUntil(Journey::Racing, kStepSeconds) ||
        !journey.RunUntil([] { return Journey::LastGatePassed() != nullptr; }, kStepSeconds) ||
        !Journey::Crash() || !journey.RunUntilNewBike(kStepSeconds))
        return false;
    journey.Run(1.5);
    return Journey::Crash() &&
           journey.RunUntil([] { return Journey::Shows(&GameplayManager::revivePanel); }, kStepSeconds);
}

void ReviveAndComplete(FrameTimer& timer) {
    const engine::DataFolder data;
    Journey journey(data.Root());
    if (!ToRevivePanel(journey, &timer)) return timer.Missed("no revive panel after two crashes");
    timer.Time("revive");
    if (!Tap(&GameplayManager::revivePanel, "Box/Revive") || !journey.RunUntilNewBike(kStepSeconds) ||
        !journey.RunUntil([] { return Journey::Shows(&GameplayManager::levelComplete); }, kStepSeconds))
        return timer.Missed("the revived bike did not finish");
    journey.RunUntil(
        [] {
            const LevelCompleteScript* screen = LevelCompleteScript::Instance.ptr();
            return screen && screen->_scoreCalculated && screen->NextBtn &&
                   screen->NextBtn->activeInHierarchy();
        },
        kStepSeconds);
    AfterTheAd(journey);
    timer.Time("complete");
}

void GiveUp(FrameTimer& timer) {
    const engine::DataFolder data;
    Journey journey(data.Root());
    if (!ToRevivePanel(journey, nullptr) || !Tap(&GameplayManager::revivePanel, "Box/GiveUp") ||
        !journey.RunUntil([] { return Journey::Shows(&GameplayManager::failPanel); }, kStepSeconds))
        return timer.Missed("no fail screen after giving up");
    AfterTheAd(journey);
    timer.Time("failed");
}

/// The second pause of a race (the first one's interstitial come and gone): the menu with its medium
/// rectangle.
void Pause(FrameTimer& timer) {
    const engine::DataFolder data;
    Journey journey(data.Root());
    if (!journey.RunUntil(Journey::Racing, kStepSeconds)) return timer.Missed("the race was not released");
    journey.Run(1.5);
    GamePlay::ins->buttonsArgs("Pause");
    journey.Run(0.3);
    GamePlay::ins->buttonsArgs("Resume");
    journey.RunUntil(Journey::AdShowing, kStepSeconds);
    journey.RunUntil([] { return !Journey::AdShowing(); }, kStepSeconds);
    journey.Run(2.0);
    GamePlay::ins->buttonsArgs("Pause");
    if (!journey.RunUntil(Journey::MediumRectangleShows, kStepSeconds))
        return timer.Missed("no medium rectangle on pause");
    timer.Time("pause");
}

}  // namespace

int main() {
    engine::Log::SetConsoleLevel("off");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench: SDL video cannot start: %s\n", SDL_GetError());
        return 1;
    }
    bool ok = false;
    {
        FrameTimer timer;
        if (timer.ready()) {
            MidRace(timer);
            ReviveAndComplete(timer);
            GiveUp(timer);
            Pause(timer);
            const Figure* worst = nullptr;
            for (const Figure& f : timer.figures()) {
                PrintFigure("frame_budget_share_" + f.screen, f.runs, "x", kGoal);
                if (!worst || Median(f.runs) > Median(worst->runs)) worst = &f;
            }
            if (worst) {
                std::printf("worst screen: %s\n", worst->screen.c_str());
                PrintFigure("frame_budget_share", worst->runs, "x", kGoal);
            }
            ok = timer.ok() && worst;
        } else {
            std::fprintf(stderr, "bench: no software renderer: %s\n", SDL_GetError());
        }
    }
    SDL_Quit();
    return ok ? 0 : 1;
}
