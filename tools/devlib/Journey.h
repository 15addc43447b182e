#pragma once
// A player's way through Campaign races, headless and one frame at a time: the real boot straight
// into Campaign level 1, the bot on the bike (attached by the run monitor, as in every headless run),
// crashes the way the rider's contact trigger makes them, and the screens' buttons tapped through the
// UI's hit test. The journey test asserts along it; the screen tour takes pictures along it.
// Owns the Runtime and the process-wide services while it lives: one at a time, main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/MenuScript.h"
#include "core/Math.h"
#include "core/Object.h"

class GameplayManager;

namespace engine {
class Button;
class Canvas;
class GameObject;
}  // namespace engine

namespace app {

class Journey final {
public:
    /// Length of one frame (s).
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    /// Boots the game on the data folder `dataDir` into Campaign level 1 with `seed`, the bot driving.
    /// The ad gate is pointed at a memory file in `dataDir` with room to spare, so the simulated ads
    /// show whatever this machine has free. The first frame has not run yet.
    explicit Journey(const std::filesystem::path& dataDir, uint64_t seed = 1);

    /// The game's Runtime, for looking things up in the scene.
    engine::Runtime& runtime() { return script_.runtime(); }

    /// One frame, then the run's per-frame bookkeeping (the bot, the race line on stdout).
    void Frame() { script_.Frame(); }
    /// Frames until `done` holds (asked after each frame), for at most `seconds` of frame time.
    /// Returns whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return script_.RunUntil(done, seconds);
    }
    /// Frames for `seconds` of frame time.
    void Run(double seconds) { script_.Run(seconds); }
    /// Frames until the player bike is replaced (a respawn, a restart, the next level), for at most
    /// `seconds`. Returns where the new bike was created (world units), read in the frame that created
    /// it, before the physics moves it; nullopt when no new bike came.
    std::optional<engine::Vector3> RunUntilNewBike(double seconds);

    // --- What the player sees ---
    /// The scene's race controller; nullptr outside a gameplay scene.
    static GameplayManager* Race();
    /// The race is released and its clock runs (no panel holds it).
    static bool Racing();
    /// `canvas` is switched on, on an active object.
    static bool Showing(const engine::Ref<engine::Canvas>& canvas) { return MenuScript::Showing(canvas); }
    /// The checkpoint gates of the live level (active objects tagged "Checkpoint"), in course order
    /// (left to right).
    static std::vector<engine::GameObject*> Gates();
    /// The furthest gate of the live level the bike has passed (its trigger is off); nullptr before
    /// the first.
    static engine::GameObject* LastGatePassed();
    /// Where the player comes back after passing `gate`: its PlayerRespawn child (world units); the
    /// gate's own position when it has none, as the gate itself does.
    static engine::Vector3 RespawnPoint(const engine::GameObject& gate);
    /// A full-screen ad is on the screen, or the count-down before one runs.
    static bool AdShowing() { return MenuScript::AdShowing(); }
    /// The race controller's `screen` (&GameplayManager::revivePanel, ...) is up.
    static bool Shows(engine::Ref<engine::Canvas> GameplayManager::*screen);
    /// A medium-rectangle banner is on the screen.
    static bool MediumRectangleShows();
    /// The button at `path` ("Box/Revive") under `screen`'s object; nullptr when there is none.
    static engine::Button* FindButton(const engine::Ref<engine::Canvas>& screen, std::string_view path);

    // --- What the player does ---
    /// Taps the middle of `button` through the UI's hit test, as a pointer does. Returns whether this
    /// button took the tap (false while something covers it or it takes no taps).
    static bool Tap(const engine::Button& button) { return MenuScript::Tap(button); }
    /// The rider hits the ground: what the rider's contact trigger calls. Returns whether the bike
    /// crashed (not without a live rider, outside a running race, or twice on one bike).
    static bool Crash();

private:
    MenuScript script_;
};

}  // namespace app
