/*
 * Plays the game without a window from scripted steps, frame by frame, and presses its buttons the
 * way a player would. The constructor ties together the replay, the booted runtime and the race
 * monitor; Frame then advances all three, and the waiting, pressing and key methods are built on
 * it. Buttons are found by path or caption and clicked at their centre through the canvas, so
 * whatever covers a button blocks it here too. Finish closes the replay with the number of frames
 * run.
 */
#include "app/MenuScript.h"

#include <algorithm>
#include <fstream>

#include "ads/AdmobController.h"
#include "ads/AdsController.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "sdk/AdNetworks.h"
#include "services/Device.h"
#include "storage/DataFolder.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace app {

namespace {

// What the ad gate reads: plenty available (it wants more than 250 MB).
constexpr std::string_view kRoomyMemInfo = "MemTotal: 8000000 kB\nMemAvailable: 4000000 kB\n";

// Overrides whatever the caller set, so a MenuScript is headless even with options made for a
// window.
RunOptions Headless(RunOptions options) {
    options.headless = true;
    return options;
}

/// A full-screen ad has the screen: it takes every press, as in the window.
bool FullScreenAdUp() {
    return engine::Services::Has<engine::AdNetworks>() &&
           engine::Services::Get<engine::AdNetworks>().Screen().fullScreen.has_value();
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, uint16_t modifiers) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

}  // namespace

RunOptions MenuScript::FromLaunch(const std::filesystem::path& dataDir, double frameSeconds) {
    RunOptions options;
    options.dataDir = dataDir;
    options.frameSeconds = frameSeconds;
    return options;
}

// Members are initialised in the order the class declares them, so options_ must come before the
// rest and replay_ before boot_, which takes its scene starts.
MenuScript::MenuScript(RunOptions options)
    : options_(Headless(std::move(options))),
      // Play goes on after a race as in the window, so its recordings replay the same way.
      replay_(options_, true),
      boot_(options_, nullptr, replay_.SceneStarts()),
      monitor_(options_, false) {
    // The callback holds `this`, so the object must not move while monitor_ can still call it.
    monitor_.raceEnded = [this](const RaceResult& result) { replay_.RaceEnded(runtime(), result); };
    const std::filesystem::path memInfo = engine::Services::Get<engine::DataFolder>().Combine(kMemInfoFile);
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // Device is given the path.
    std::ofstream(memInfo) << kRoomyMemInfo;
    engine::Services::Get<engine::Device>().memInfoPath = memInfo.string();
}

void MenuScript::Frame() {
    // The replay gets the frame number before it is counted up, so the first frame is 0; its two
    // calls must enclose the runtime's step.
    replay_.BeforeFrame(frames_, options_.frameSeconds);
    runtime().Frame(options_.frameSeconds);
    replay_.AfterFrame(runtime());
    ++frames_;
    // Play goes on after a race ends, as in the window; the status only matters to a run that stops.
    (void)monitor_.AfterFrame(runtime());
}

int MenuScript::Finish() {
    return replay_.Finish(runtime(), frames_, 0);
}

// Time is counted in game frames, not by the clock: 1 second at 0.25 per frame is at most 4
// frames. `done` is asked only after a frame, so 0 seconds gives false without asking.
// frameSeconds must be above 0 for the time to run out.
bool MenuScript::RunUntil(const std::function<bool()>& done, double seconds) {
    for (double passed = 0.0; passed < seconds; passed += options_.frameSeconds) {
        Frame();
        if (done()) return true;
    }
    return false;
}

void MenuScript::Run(double seconds) {
    for (double passed = 0.0; passed < seconds; passed += options_.frameSeconds) Frame();
}

bool MenuScript::Showing(const engine::Ref<engine::Canvas>& canvas) {
    return canvas && canvas->isActiveAndEnabled();
}

engine::Button* MenuScript::ButtonAt(std::string_view path) {
    // "Menu/Panel/Play" splits at the first slash: "Menu" is looked up as an object and
    // "Panel/Play" below its transform. Without a slash the whole path names the object.
    const size_t slash = path.find('/');
    engine::GameObject* top = engine::GameObject::Find(path.substr(0, slash));
    if (!top) return nullptr;
    if (slash == std::string_view::npos) return top->GetComponent<engine::Button>();
    const engine::Transform* found = top->transform().Find(path.substr(slash + 1));
    return found ? found->gameObject().GetComponent<engine::Button>() : nullptr;
}

engine::Button* MenuScript::ButtonCaptioned(std::string_view caption) {
    engine::Button* front = nullptr;
    // Back to front, so the last match is on the top-most canvas.
    for (engine::Canvas* canvas : engine::Canvas::RootCanvasesInDrawOrder())
        for (engine::Button* button : canvas->gameObject().GetComponentsInChildren<engine::Button>()) {
            const auto texts = button->gameObject().GetComponentsInChildren<engine::Text>();
            const bool captioned = std::ranges::any_of(
                texts, [caption](const engine::Text* text) { return text->text == caption; });
            // Hidden or covered buttons with the same caption are passed over, so they cannot
            // displace one that can be pressed.
            if (captioned && Reachable(*button)) front = button;
        }
    return front;
}

// Only the centre is tested, as that is where Tap clicks; a button covered just there does not
// count.
bool MenuScript::Reachable(const engine::Button& button) {
    return !FullScreenAdUp() && button.IsInteractable() &&
           engine::Canvas::ButtonAt(engine::RectTransform::WorldRectOf(button.gameObject()).center()) ==
               &button;
}

bool MenuScript::AdShowing() {
    if (FullScreenAdUp()) return true;
    const AdsController* ads = AdsController::instance.ptr();
    const AdmobController* admob = ads ? ads->admobController.get() : nullptr;
    // A running countdown counts as an ad showing, before any full-screen ad is up.
    return admob && admob->IsCountingDown();
}

bool MenuScript::Tap(const engine::Button& button) {
    if (FullScreenAdUp()) return false;
    const engine::Vector2 at = engine::RectTransform::WorldRectOf(button.gameObject()).center();
    // Asked before the click, since the click may change what lies at that point. The click is
    // sent even if something else is hit, and false then tells the caller so.
    const bool reaches = engine::Canvas::RaycastSelectable(at) == &button;
    // Through the front end's entry point, as a pointer's click goes: a recording hears it.
    ClickCanvas(at);
    return reaches;
}

bool MenuScript::Press(std::string_view path) {
    const engine::Button* button = ButtonAt(path);
    if (!button || !Tap(*button)) return false;
    // Runs one frame so the game can act on the click before the script goes on; a failed press
    // runs none.
    Frame();
    return true;
}

bool MenuScript::PressCaptioned(std::string_view caption) {
    const engine::Button* button = ButtonCaptioned(caption);
    if (!button || !Tap(*button)) return false;
    Frame();
    return true;
}

void MenuScript::Key(SDL_Keycode key, uint16_t modifiers) {
    input_.Handle(KeyEvent(SDL_KEYDOWN, key, modifiers));
    Frame();
    // Released after the frame, so the game sees the key held for exactly one frame.
    input_.Handle(KeyEvent(SDL_KEYUP, key, modifiers));
}

}  // namespace app
