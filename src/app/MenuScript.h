#pragma once
// A scripted player for the menus, headless and one frame at a time: the real boot (from launch, or
// straight into a race), buttons pressed through the UI's hit test by their object path or their
// caption, keys through the front end's input and the focus model, and waits until a screen shows.
// What a person can press is what the script can press: a covered or hidden button takes no tap.
// The home journey test walks the game with it; the screen tour takes its pictures along the way.
// Owns the Runtime and the process-wide services while it lives: one at a time, main thread.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string_view>

#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#include "app/Input.h"
#include "app/ReplaySession.h"
#include "app/RunOptions.h"
#include "core/Object.h"

namespace engine {
class Button;
class Canvas;
}  // namespace engine

namespace app {

class MenuScript final {
public:
    /// The memory file the ad gate reads, written into the data folder.
    static constexpr std::string_view kMemInfoFile = "meminfo";

    /// A headless run on the data folder `dataDir`: from launch, a frame of `frameSeconds`, seed 1.
    static RunOptions FromLaunch(const std::filesystem::path& dataDir, double frameSeconds);

    /// Boots the game with `options` (headless whatever they say). The ad gate is pointed at a memory
    /// file in the run's data folder with room to spare, so the simulated ads show whatever this
    /// machine has free. The first frame has not run yet.
    explicit MenuScript(RunOptions options);

    engine::Runtime& runtime() { return boot_.runtime(); }

    /// One frame, then the run's per-frame bookkeeping (the bot in a race, the race line on stdout, the
    /// recording of each race).
    void Frame();
    /// Ends the run as the runner does (ReplaySession::Finish): writes the last race's recording to
    /// the options' --record file, printing "replay frames=N hash=H". Returns the exit status.
    int Finish();
    /// Frames until `done` holds (asked after each frame), for at most `seconds` of frame time.
    /// Returns whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    /// Frames for `seconds` of frame time.
    void Run(double seconds);

    // --- What the player sees ---
    /// `canvas` is switched on, on an active object.
    static bool Showing(const engine::Ref<engine::Canvas>& canvas);
    /// The button at `path`: the first active object named by its first segment, then the rest
    /// below it ("mainMenuPanelRaycast/Buttons/Play"). nullptr when there is none.
    static engine::Button* ButtonAt(std::string_view path);
    /// The front-most button a tap can reach with a text under it that reads `caption` (its caption,
    /// or a card's title); nullptr when none does.
    static engine::Button* ButtonCaptioned(std::string_view caption);
    /// Whether a tap at the middle of `button` would reach it (shown, interactable, nothing over it,
    /// no full-screen ad on the screen).
    static bool Reachable(const engine::Button& button);
    /// A full-screen ad is on the screen, or the count-down before one runs.
    static bool AdShowing();

    // --- What the player does ---
    /// Taps the middle of `button` through the UI's hit test, as a pointer does (ClickCanvas). Returns
    /// whether this button took the tap (never while a full-screen ad is on the screen: it takes every
    /// press).
    static bool Tap(const engine::Button& button);
    /// Taps the button at `path` (ButtonAt), then runs a frame; false when it is missing or took no tap.
    bool Press(std::string_view path);
    /// Taps the button captioned `caption` (ButtonCaptioned), then runs a frame; false as Press.
    bool PressCaptioned(std::string_view caption);
    /// `key` goes down, a frame runs, and it comes up: through the front end's input, so a menu's
    /// focus takes it (arrows, Tab, Enter, Esc) or, in a race, the HUD does.
    void Key(SDL_Keycode key, uint16_t modifiers = KMOD_NONE);

private:
    RunOptions options_;  // before the boot and the monitor, which read it
    ReplaySession replay_;
    GameBoot boot_;
    RunMonitor monitor_;
    long frames_ = 0;
    Input input_{nullptr};
};

}  // namespace app
