/*
 * Turns SDL keyboard, mouse, touch and gamepad events into PlayerAction values and carries them
 * out on the race HUD, the menu focus, the canvases, the ads and the runtime's focus. A key press
 * is offered first to a text field being edited, then to an open menu, and only then to the race
 * bindings. Input records which sources hold each held operation, so overlapping inputs reach the
 * HUD as one press and one release. The public entry points tell a single process-wide listener
 * before acting, while PerformAction acts without telling it. A press and its release must build
 * the same source value, or the operation stays held.
 */
#include "app/Input.h"

#include "app/AdRenderer.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "race/GameplayManager.h"
#include "scenes/HudTemplate.h"
#include "sdk/AdNetworks.h"
#include "services/SdlLibraries.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusNavigator.h"
#include "ui/InputField.h"
#include "ui/Selectable.h"

namespace app {

namespace {

// Sources: the kind in the upper half, the key code, pad and button, or pointer in the lower.
constexpr InputSource kKeySource = 1ull << 32;
// The low half is the pad's instance id shifted left by 8, plus the button number. Because the
// kind sits above bit 31, a key code and a pad button with equal low halves are still different
// holders.
constexpr InputSource kPadButtonSource = 2ull << 32;
constexpr InputSource kPadAxisSource = 3ull << 32;
// The mouse uses this value as it stands, with a low half of 0; fingers add 1 or more to it, so a
// finger never shares the mouse's entry in the pointer maps.
constexpr InputSource kPointerSource = 4ull << 32;
// Stick and trigger travel (of 32767) that counts as pressed, and as let go again.
constexpr int kAxisPress = 16000;
// Between the two thresholds nothing changes: at 13000 a pressed trigger stays pressed and a
// released one stays released. With a single threshold, a stick trembling around it would press
// and release over and over.
constexpr int kAxisRelease = 12000;

/// What one key or pad button does.
template <class Control, class Op>
struct Binding {
    Control control;
    Op op;
};

// Searches a binding table from the start, so the first matching row would win if a control were
// listed twice. The array is taken by reference, which lets the compiler deduce its length and
// lets rows be added without touching a count.
template <class Control, class Op, size_t N>
std::optional<Op> BoundTo(const Binding<Control, Op> (&bindings)[N], Control control) {
    for (const Binding<Control, Op>& binding : bindings)
        if (binding.control == control) return binding.op;
    return std::nullopt;
}

// Several keys may drive one operation; Input::Press and Input::Release sort out the overlap. Some
// of these keys also stand in kMenuKeys, and Input::Handle asks the menu table first.
constexpr Binding<SDL_Keycode, HudOp> kKeys[] = {
    {SDLK_RIGHT, HudOp::Accelerate}, {SDLK_UP, HudOp::Accelerate}, {SDLK_LEFT, HudOp::Brake},
    {SDLK_DOWN, HudOp::Brake},       {SDLK_a, HudOp::RotateBack},  {SDLK_d, HudOp::RotateForward},
    {SDLK_SPACE, HudOp::Boost},      {SDLK_f, HudOp::Missile},     {SDLK_ESCAPE, HudOp::PauseOrBack},
};

constexpr Binding<SDL_GameControllerButton, HudOp> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, HudOp::Accelerate},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, HudOp::Accelerate},
    {SDL_CONTROLLER_BUTTON_B, HudOp::Brake},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, HudOp::Brake},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, HudOp::RotateBack},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, HudOp::RotateBack},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, HudOp::RotateForward},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, HudOp::RotateForward},
    {SDL_CONTROLLER_BUTTON_Y, HudOp::Boost},
    {SDL_CONTROLLER_BUTTON_X, HudOp::Missile},
    {SDL_CONTROLLER_BUTTON_START, HudOp::PauseOrBack},
    {SDL_CONTROLLER_BUTTON_BACK, HudOp::PauseOrBack},
};

// Tab stands here for Next alone; Previous has no row, because it needs the modifiers that
// MenuOpForKey looks at before it searches this table.
constexpr Binding<SDL_Keycode, MenuOp> kMenuKeys[] = {
    {SDLK_UP, MenuOp::Up},          {SDLK_DOWN, MenuOp::Down},   {SDLK_LEFT, MenuOp::Left},
    {SDLK_RIGHT, MenuOp::Right},    {SDLK_TAB, MenuOp::Next},    {SDLK_RETURN, MenuOp::Press},
    {SDLK_KP_ENTER, MenuOp::Press}, {SDLK_SPACE, MenuOp::Press}, {SDLK_ESCAPE, MenuOp::Back},
};

constexpr Binding<SDL_GameControllerButton, MenuOp> kMenuButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, MenuOp::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, MenuOp::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, MenuOp::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, MenuOp::Right},
    {SDL_CONTROLLER_BUTTON_A, MenuOp::Press},        {SDL_CONTROLLER_BUTTON_B, MenuOp::Back},
    {SDL_CONTROLLER_BUTTON_START, MenuOp::Back},     {SDL_CONTROLLER_BUTTON_BACK, MenuOp::Back},
};

// Press and Back are left out on purpose: DoMenuOp deals with them before it looks here.
constexpr Binding<MenuOp, engine::FocusMove> kFocusMoves[] = {
    {MenuOp::Up, engine::FocusMove::Up},     {MenuOp::Down, engine::FocusMove::Down},
    {MenuOp::Left, engine::FocusMove::Left}, {MenuOp::Right, engine::FocusMove::Right},
    {MenuOp::Next, engine::FocusMove::Next}, {MenuOp::Previous, engine::FocusMove::Previous},
};

// Has is asked before Get, so a run without the ad service simply answers false.
bool FullScreenAdShowing() {
    return engine::Services::Has<engine::AdNetworks>() &&
           engine::Services::Get<engine::AdNetworks>().Screen().fullScreen.has_value();
}

/// The canvas point under a window pixel (every canvas of the game shares one scaler).
std::optional<engine::Vector2> CanvasPoint(engine::Vector2 pixels) {
    // Takes the last canvas in draw order, and gives nullopt when there is none, so callers must
    // be ready to drop the pointer event.
    const auto canvases = engine::Canvas::RootCanvasesInDrawOrder();
    if (canvases.empty()) return std::nullopt;
    return canvases.back()->ScreenToCanvas(pixels);
}

/// The HUD's held control behind a held operation.
std::optional<content::HudControl> ControlOf(HudOp op) {
    // The cases must cover the same four operations as IsHeld: Input::Press and DoHudOp
    // dereference the result without checking it.
    switch (op) {
        case HudOp::Accelerate:
            return content::HudControl::Accelerate;
        case HudOp::Brake:
            return content::HudControl::Brake;
        case HudOp::RotateBack:
            return content::HudControl::RotateBack;
        case HudOp::RotateForward:
            return content::HudControl::RotateForward;
        default:
            return std::nullopt;
    }
}

// The inverse of ControlOf, used to turn the button under a pointer into an operation. A value
// that matches no case ends up as Accelerate.
HudOp OpOf(content::HudControl control) {
    switch (control) {
        case content::HudControl::Accelerate:
            return HudOp::Accelerate;
        case content::HudControl::Brake:
            return HudOp::Brake;
        case content::HudControl::RotateBack:
            return HudOp::RotateBack;
        case content::HudControl::RotateForward:
            return HudOp::RotateForward;
    }
    return HudOp::Accelerate;
}

/// The press feedback on the on-screen control a key or pad button stands for, so every press shows.
void PunchOnScreenControl(content::HudControl control) {
    const GamePlay* hud = GamePlay::ins.ptr();
    if (!hud) return;
    for (const auto& layout : {hud->ControlRight, hud->ControlLeft}) {
        // Either layout may be absent or inactive; a button in a hidden layout gets no feedback.
        if (!layout || !layout->activeInHierarchy()) continue;
        for (engine::Button* button : layout->GetComponentsInChildren<engine::Button>())
            if (content::HoldControlOf(*button) == control) button->Press();
    }
}

}  // namespace

std::string_view HudOpName(HudOp op) {
    switch (op) {
        case HudOp::Accelerate:
            return "accelerate";
        case HudOp::Brake:
            return "brake";
        case HudOp::RotateBack:
            return "rotate back";
        case HudOp::RotateForward:
            return "rotate forward";
        case HudOp::Boost:
            return "boost";
        case HudOp::Missile:
            return "missile";
        case HudOp::PauseOrBack:
            return "pause or back";
    }
    return "?";
}

// Splits the operations into those that Input tracks by holder and those that fire once. A new
// held operation needs a case here, in ControlOf, in OpOf and in DoHudOp together.
bool IsHeld(HudOp op) {
    return op == HudOp::Accelerate || op == HudOp::Brake || op == HudOp::RotateBack ||
           op == HudOp::RotateForward;
}

std::optional<HudOp> HudOpForKey(SDL_Keycode key) {
    return BoundTo(kKeys, key);
}

std::optional<HudOp> HudOpForButton(SDL_GameControllerButton button) {
    return BoundTo(kButtons, button);
}

std::optional<MenuOp> MenuOpForKey(SDL_Keycode key, uint16_t modifiers) {
    // Must come before the table search, which ignores modifiers and would answer Next. KMOD_SHIFT
    // covers both the left and the right Shift key.
    if (key == SDLK_TAB && (modifiers & KMOD_SHIFT)) return MenuOp::Previous;
    return BoundTo(kMenuKeys, key);
}

std::optional<MenuOp> MenuOpForButton(SDL_GameControllerButton button) {
    return BoundTo(kMenuButtons, button);
}

namespace {

// The one listener for the whole process. As a function-local static it is built on first use, so
// it exists whenever SetActionListener or Heard asks for it.
std::function<void(const PlayerAction&)>& Listener() {
    static std::function<void(const PlayerAction&)> listener;
    return listener;
}

// The emptiness test is needed because calling an empty std::function throws.
void Heard(const PlayerAction& action) {
    if (Listener()) Listener()(action);
}

void DoMenuOp(MenuOp op) {
    engine::FocusNavigator& focus = engine::Services::Get<engine::FocusNavigator>();
    if (op == MenuOp::Press)
        focus.PressFocused();
    else if (op == MenuOp::Back)
        focus.Back();
    else if (const auto move = BoundTo(kFocusMoves, op))
        focus.Move(*move);
}

void DoCloseAd() {
    if (engine::Services::Has<engine::AdNetworks>()) engine::Services::Get<engine::AdNetworks>().PressClose();
}

// Works from the game's state at the moment of the call, so the same PauseOrBack can close an ad,
// go back in a menu or pause the race. It uses DoCloseAd and DoMenuOp rather than the public entry
// points; those would tell the listener a second time about one key press.
void DoHudOp(HudOp op, bool pressed) {
    GamePlay* hud = GamePlay::ins.ptr();
    switch (op) {
        case HudOp::Accelerate:
        case HudOp::Brake:
        case HudOp::RotateBack:
        case HudOp::RotateForward:
            content::PressHudControl(*ControlOf(op), pressed);
            return;
        case HudOp::Boost:
            if (pressed && LevelManager::instance) LevelManager::instance->ApplyBoost();
            return;
        case HudOp::Missile:
            if (pressed && hud) hud->MissileShoot();
            return;
        case HudOp::PauseOrBack:
            // One press runs at most one of the three steps below, in the order ad, menu, pause.
            // Without the early returns, an Esc that closes a menu could go on to pause the race.
            if (!pressed) return;
            if (FullScreenAdShowing()) {  // the ad has the screen: Esc is its close control
                DoCloseAd();
                return;
            }
            if (engine::FocusNavigator::TopMenu()) {
                DoMenuOp(MenuOp::Back);
                return;
            }
            if (hud) hud->buttonsArgs("Pause");
            return;
    }
}

}  // namespace

// The meaning of `op` depends on `kind`, so it is cast back to the matching enum only inside that
// case. A replay that calls this does not feed its own actions to the listener.
void PerformAction(const PlayerAction& action) {
    switch (action.kind) {
        case PlayerAction::Kind::Hud:
            DoHudOp(static_cast<HudOp>(action.op), action.on);
            return;
        case PlayerAction::Kind::Menu:
            DoMenuOp(static_cast<MenuOp>(action.op));
            return;
        case PlayerAction::Kind::Click:
            engine::Canvas::Click({action.x, action.y});
            return;
        case PlayerAction::Kind::CloseAd:
            DoCloseAd();
            return;
        case PlayerAction::Kind::Focus:
            engine::Runtime::Current().SetFocus(action.on);
            return;
    }
}

void SetActionListener(std::function<void(const PlayerAction&)> listener) {
    Listener() = std::move(listener);
}

namespace {

/// Tells the listener, then does it.
void Apply(const PlayerAction& action) {
    Heard(action);
    PerformAction(action);
}

}  // namespace

// Does not touch the holder sets in Input. A caller that comes here directly with a held operation
// must send its own release, and Input::Held will not show it.
void ApplyHudOp(HudOp op, bool pressed) {
    Apply({.kind = PlayerAction::Kind::Hud, .op = static_cast<uint8_t>(op), .on = pressed});
}

void ApplyMenuOp(MenuOp op) {
    Apply({.kind = PlayerAction::Kind::Menu, .op = static_cast<uint8_t>(op)});
}

void ClickCanvas(engine::Vector2 point) {
    Apply({.kind = PlayerAction::Kind::Click, .x = point.x, .y = point.y});
}

void CloseFullScreenAd() {
    Apply({.kind = PlayerAction::Kind::CloseAd});
}

void SetGameFocus(bool hasFocus) {
    Apply({.kind = PlayerAction::Kind::Focus, .on = hasFocus});
}

namespace {

/// The text field being edited; nullptr when none is.
engine::InputField* EditedField() {
    // Looks the field up afresh instead of remembering it, so no pointer is kept to a field that
    // may be gone by the next event. The first focused one found wins.
    for (engine::InputField* field : engine::Runtime::Current().FindObjectsOfType<engine::InputField>())
        if (field->isFocused()) return field;
    return nullptr;
}

/// What a typed text or a key going down does to `field` while it is being edited.
void Edit(engine::InputField& field, const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) {
        field.AppendText(event.text.text);
        return;
    }
    switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE:
            // Key repeats are let through here, so holding Backspace keeps deleting.
            field.Backspace();
            return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_ESCAPE:
            // Repeats are ignored, so a key still held down from before the edit began does not
            // end it at once.
            if (!event.key.repeat) field.DeactivateInputField();
            return;
        default:
            return;
    }
}

}  // namespace

// The renderer is neither copied nor owned. PointerDown reads it on each press, so unless it is
// null it must outlive this object.
Input::Input(const AdRenderer* ads) : ads_(ads) {}

Input::~Input() {
    for (auto& [id, pad] : pads_) engine::Sdl().GameControllerClose(pad);
}

// Tap operations act at once and record no holder, which is why Release ignores them.
void Input::Press(HudOp op, InputSource source) {
    if (!IsHeld(op)) {
        ApplyHudOp(op, true);
        return;
    }
    std::set<InputSource>& holders = holders_[op];
    const bool first = holders.empty();
    // Goes on only for a new source that is also the first one. With Right held, pressing Up adds
    // a second holder and the HUD hears nothing more. A source already in the set, such as a
    // trigger reporting 20000 and then 21000, is dropped too.
    if (!holders.insert(source).second || !first) return;
    // A pointer pressed the control itself; a key or pad button gets the control's feedback.
    if ((source >> 32) != (kPointerSource >> 32)) PunchOnScreenControl(*ControlOf(op));
    ApplyHudOp(op, true);
}

void Input::Release(HudOp op, InputSource source) {
    if (!IsHeld(op)) return;
    std::set<InputSource>& holders = holders_[op];
    // Erasing reports 0 for a source that was not holding, so a key-up whose press went to a menu,
    // or a stick at rest, causes no stray release.
    if (holders.erase(source) && holders.empty()) ApplyHudOp(op, false);
}

void Input::ReleaseAll() {
    // The pointer maps are emptied as well, so a finger lifted later finds no entry and makes
    // neither a release nor a click.
    holding_.clear();
    pressed_.clear();
    for (auto& [op, holders] : holders_) {
        if (holders.empty()) continue;
        // Emptied before the HUD is told, so Held already answers false while the release is being
        // carried out.
        holders.clear();
        ApplyHudOp(op, false);
    }
}

bool Input::Held(HudOp op) const {
    // Uses find because the indexing operator would insert an entry and cannot be used in a const
    // method.
    auto it = holders_.find(op);
    return it != holders_.end() && !it->second.empty();
}

void Input::Handle(const SDL_Event& event) {
    // Only typed text and key-downs are kept from the rest. Key-ups still pass, so a control held
    // when the edit began can be let go, and pointer and pad events work as usual.
    if (engine::InputField* field = EditedField();
        field && (event.type == SDL_TEXTINPUT || event.type == SDL_KEYDOWN)) {
        Edit(*field, event);
        return;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
            // The system repeats a held key; without this, holding space would fire the boost
            // again and again.
            if (event.key.repeat) return;
            engine::Services::Get<engine::FocusNavigator>().ShowRing(true);
            // An open menu swallows the key even when it has no meaning there, so F does not fire
            // a missile behind a pop-up.
            if (MenuTakes(MenuOpForKey(event.key.keysym.sym, event.key.keysym.mod))) return;
            if (auto op = HudOpForKey(event.key.keysym.sym))
                Press(*op, kKeySource | static_cast<uint32_t>(event.key.keysym.sym));
            return;
        case SDL_KEYUP:
            // The menu is not asked about releases. If it swallowed the press, the source is not
            // among the holders and Release does nothing.
            if (auto op = HudOpForKey(event.key.keysym.sym))
                Release(*op, kKeySource | static_cast<uint32_t>(event.key.keysym.sym));
            return;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event marked SDL_TOUCH_MOUSEID. The finger
            // events are handled below, so taking both would count one touch twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            PointerDown({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                        kPointerSource);
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            PointerUp({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                      kPointerSource);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            // Touch positions are fractions of the window.
            const engine::Vector2 size = engine::Canvas::ScreenSize();
            // For example, x = 0.25 in a window 1280 pixels wide gives 320.
            const engine::Vector2 at{event.tfinger.x * size.x, event.tfinger.y * size.y};
            // The 1 keeps finger 0 apart from the mouse, whose low half is 0.
            const InputSource pointer =
                kPointerSource | (1ull + static_cast<uint32_t>(event.tfinger.fingerId & 0xffff));
            if (event.type == SDL_FINGERDOWN)
                PointerDown(at, pointer);
            else
                PointerUp(at, pointer);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, while in the removal event it is the
            // instance id. That is why OpenPad looks up the id and ClosePad takes it directly.
            OpenPad(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(event.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                engine::Services::Get<engine::FocusNavigator>().ShowRing(true);
                if (MenuTakes(MenuOpForButton(button))) return;
            }
            const auto op = HudOpForButton(button);
            if (!op) return;
            // Pad 2 with button 3 gives the low half 0x203, so the same button on two pads counts
            // as two holders.
            const InputSource source =
                kPadButtonSource | (static_cast<uint32_t>(event.cbutton.which) << 8) | event.cbutton.button;
            if (event.type == SDL_CONTROLLERBUTTONDOWN)
                Press(*op, source);
            else
                Release(*op, source);
            return;
        }
        case SDL_CONTROLLERAXISMOTION:
            Axis(event.caxis.which, static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value);
            return;
        default:
            return;
    }
}

// True means the caller must stop, even when `op` is empty and nothing was done. With an ad on
// screen it is false even over a menu, and the press goes on to the race bindings, where
// PauseOrBack finds the ad.
bool Input::MenuTakes(std::optional<MenuOp> op) {
    // A full-screen ad has the screen: Esc goes on to close it.
    if (FullScreenAdShowing() || !engine::FocusNavigator::TopMenu()) return false;
    if (op) ApplyMenuOp(*op);
    return true;
}

void Input::PointerDown(engine::Vector2 pixels, InputSource pointer) {
    engine::Services::Get<engine::FocusNavigator>().ShowRing(false);
    if (ads_ && ads_->closeControl()) {
        const auto& r = *ads_->closeControl();
        // The right and bottom edges are outside: with x = 100 and w = 40, presses from 100 up to
        // but not including 140 count.
        if (pixels.x >= r.x && pixels.x < r.x + r.w && pixels.y >= r.y && pixels.y < r.y + r.h)
            CloseFullScreenAd();
        return;  // a full-screen ad takes every press
    }
    const auto point = CanvasPoint(pixels);
    if (!point) return;
    engine::Selectable* control = engine::Canvas::RaycastSelectable(*point);
    // Stored even when nothing was hit. The null entry replaces any older one for this pointer and
    // makes PointerUp drop the release.
    pressed_[pointer] = control;
    auto* button = dynamic_cast<engine::Button*>(control);
    const auto held = button ? content::HoldControlOf(*button) : std::nullopt;
    if (!held) return;
    // A held control acts while the pointer is down; its press still gets the press feedback.
    button->Press();
    // Remembers the operation itself, so PointerUp lets go of it even if the pointer has slid off
    // the button by then.
    holding_[pointer] = OpOf(*held);
    Press(OpOf(*held), pointer);
}

void Input::PointerUp(engine::Vector2 pixels, InputSource pointer) {
    // Held controls come first and return early: their work was done while the pointer was down,
    // so no click follows.
    if (auto held = holding_.find(pointer); held != holding_.end()) {
        const HudOp op = held->second;
        holding_.erase(held);
        pressed_.erase(pointer);
        Release(op, pointer);
        return;
    }
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    // Copied out because the erase below destroys the map entry.
    const engine::Ref<engine::Selectable> down = it->second;
    pressed_.erase(it);
    const auto point = CanvasPoint(pixels);
    if (!point || !down) return;
    // A click is a press and release on the same control.
    if (engine::Canvas::RaycastSelectable(*point) == down.get()) ClickCanvas(*point);
}

void Input::Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int16_t value) {
    // Turns an analogue amount into a press or a release. It may run for each small movement,
    // which is harmless because Press ignores a source that already holds and Release one that
    // does not.
    const auto drive = [&](HudOp op, InputSource source, int amount) {
        // A menu takes the pad: the stick and triggers press nothing under it, but always let go.
        if (amount >= kAxisPress) {
            // The empty operation only asks whether a menu is open; the stick never moves the
            // menu's focus.
            if (!MenuTakes(std::nullopt)) Press(op, source);
        } else if (amount < kAxisRelease) {
            Release(op, source);
        }
    };
    // The axis is shifted by one bit to leave room for a direction, so that base + 1 is free for
    // the other side of a stick. Pad 1 with axis 0 gives the low halves 0x100 and 0x101.
    const InputSource base =
        kPadAxisSource | (static_cast<uint32_t>(pad) << 8) | (static_cast<uint32_t>(axis) << 1);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            drive(HudOp::Accelerate, base, value);
            return;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            drive(HudOp::Brake, base, value);
            return;
        case SDL_CONTROLLER_AXIS_LEFTX:
            // Both directions are driven from each reading. At -20000, rotate back sees 20000 and
            // presses, while rotate forward sees -20000 and lets go, so a fast flick across the
            // centre leaves neither stuck. Full left, -32768, becomes 32768, which fits an int but
            // not an int16_t.
            drive(HudOp::RotateBack, base, -static_cast<int>(value));
            drive(HudOp::RotateForward, base + 1, value);
            return;
        default:
            return;
    }
}

void Input::OpenPad(int deviceIndex) {
    if (!engine::Sdl().IsGameController(deviceIndex)) return;
    SDL_GameController* pad = engine::Sdl().GameControllerOpen(deviceIndex);
    if (!pad) return;
    const SDL_JoystickID id = engine::Sdl().JoystickInstanceID(engine::Sdl().GameControllerGetJoystick(pad));
    // The pad is already open. SDL counts the opens of a controller, so this close undoes only the
    // one just made and the stored handle stays valid.
    if (pads_.count(id)) {
        engine::Sdl().GameControllerClose(pad);
        return;
    }
    pads_[id] = pad;
}

void Input::ClosePad(SDL_JoystickID pad) {
    auto it = pads_.find(pad);
    if (it == pads_.end()) return;
    engine::Sdl().GameControllerClose(it->second);
    pads_.erase(it);
    // The pad's own button-ups may never arrive, so its holds have to be dropped here. This also
    // drops what keys, pointers and other pads hold; those must be pressed again.
    ReleaseAll();
}

}  // namespace app
