#pragma once
// Keyboard, mouse, touch and gamepad → the race HUD's press and release operations and the UI's
// buttons.
//
//   keyboard   right/up accelerate, left/down brake, A rotate back, D rotate forward, space boost,
//              F missile, Esc pause (or close a full-screen ad)
//   gamepad    A / right trigger / d-pad up accelerate, B / left trigger / d-pad down brake,
//              left shoulder / d-pad left / stick left rotate back, right shoulder / d-pad right /
//              stick right rotate forward, Y boost, X missile, Start or Back pause
//   mouse, touch  press the on-screen control under the pointer (the UI's hit test decides);
//              the full-screen ad's close control
//
// While a menu is open (a home panel, pause, revive, a pop-up, a result screen; no full-screen ad
// over it) its keys and pad buttons go to the UI's focus instead, and the race's own do nothing (so
// Esc on a home panel is its back, never the race's pause):
//   keyboard   arrows and Tab (Shift+Tab back) move focus, Enter or space presses, Esc is back
//   gamepad    the d-pad moves focus, A presses, B, Start or Back is back
// While a text field is being edited (the profile's name), typed text goes into it, Backspace takes
// the last character off, Enter or Esc ends the edit, and no other key does anything.
// Releases always reach the HUD, so a control held into a menu lets go when its key comes up.
// Keys and pad buttons show the focus ring; a mouse or touch press hides it.
//
// A held operation (accelerate, brake, rotate) is pressed when the first of its inputs goes down and
// released when the last one comes up, so right and up held together and one let go keeps the
// throttle open.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "core/Math.h"
#include "core/Object.h"

namespace engine {
class Selectable;
}

namespace app {

class AdRenderer;

/// Who holds an operation: a key, a pad button or stick, a mouse button or a finger (opaque).
using InputSource = uint64_t;

enum class HudOp { Accelerate, Brake, RotateBack, RotateForward, Boost, Missile, PauseOrBack };
/// What an input does in an open menu.
enum class MenuOp { Up, Down, Left, Right, Next, Previous, Press, Back };

/// For logs and tests: "accelerate", "brake", ...
std::string_view HudOpName(HudOp op);
/// Held operations take a press and a release; the others act on the press only.
bool IsHeld(HudOp op);
/// The operation a key drives in a race; nullopt for the keys it ignores.
std::optional<HudOp> HudOpForKey(SDL_Keycode key);
/// The operation a gamepad button drives; nullopt for the others.
std::optional<HudOp> HudOpForButton(SDL_GameControllerButton button);
/// What a key (with its modifiers, `SDL_Keymod` bits) does in a menu; nullopt for the keys a menu ignores.
std::optional<MenuOp> MenuOpForKey(SDL_Keycode key, uint16_t modifiers);
/// What a gamepad button does in a menu; nullopt for the others.
std::optional<MenuOp> MenuOpForButton(SDL_GameControllerButton button);

/// One thing the player did, as the game receives it from the window or the bot: what a recording keeps
/// and a replay does again.
struct PlayerAction {
    enum class Kind : uint8_t { Hud, Menu, Click, CloseAd, Focus };
    Kind kind = Kind::Hud;
    /// Hud: the HudOp; Menu: the MenuOp.
    uint8_t op = 0;
    /// Hud: pressed (false: released); Focus: the window has the focus.
    bool on = false;
    /// Click: the canvas point.
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const PlayerAction&) const = default;
};

/// Does `action` as the entry point below that made it would, without telling the listener.
void PerformAction(const PlayerAction& action);
/// Hears every action the entry points below pass to the game, just before it acts (a recording);
/// empty: nobody listens. Actions they take inside one another (Esc as a menu's back) are not heard
/// twice.
void SetActionListener(std::function<void(const PlayerAction&)> listener);

/// Calls the HUD's operation for `op` (`pressed` false is a release; ignored for tap operations): the
/// held controls through the HUD's PressHudControl (speedF / speedR / Left_bikebtn / right_bikebtn),
/// GamePlay's MissileShoot, LevelManager's ApplyBoost, and for PauseOrBack the full-screen ad's close
/// control while one is on screen (nothing else then), else the open menu's back, else the HUD's
/// "Pause". Does nothing outside a race.
void ApplyHudOp(HudOp op, bool pressed);
/// Moves or presses through the UI's focus (`Services::Get<engine::FocusNavigator>()`).
void ApplyMenuOp(MenuOp op);
/// A click (press and release) at a canvas point.
void ClickCanvas(engine::Vector2 point);
/// Presses the full-screen ad's close control.
void CloseFullScreenAd();
/// The window gained or lost the focus: the current runtime's Runtime::SetFocus.
void SetGameFocus(bool hasFocus);

class Input final {
public:
    /// `ads` says where the full-screen ad's close control is drawn; may be null.
    explicit Input(const AdRenderer* ads);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// Handles one event of the window (keys, pointer, touch, gamepad).
    void Handle(const SDL_Event& event);

    /// `source` holds (or lets go of) `op`; the HUD hears the first press and the last release.
    void Press(HudOp op, InputSource source);
    void Release(HudOp op, InputSource source);
    /// Lets go of everything held (focus lost: no key-up will come).
    void ReleaseAll();

    /// Whether `op` is held by any source.
    bool Held(HudOp op) const;

private:
    /// Whether an open menu takes a key or pad button going down (doing `op` with it, if any).
    bool MenuTakes(std::optional<MenuOp> op);
    void PointerDown(engine::Vector2 pixels, InputSource pointer);
    void PointerUp(engine::Vector2 pixels, InputSource pointer);
    void Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int16_t value);
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID pad);

    const AdRenderer* ads_;
    std::map<HudOp, std::set<InputSource>> holders_;
    /// The control each pointer went down on (a click needs the release on the same control).
    std::map<InputSource, engine::Ref<engine::Selectable>> pressed_;
    /// The held operation of each pointer that went down on a held control.
    std::map<InputSource, HudOp> holding_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace app
