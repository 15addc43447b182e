#pragma once
// Boots the game on an engine Runtime: installs the process-wide services (data folder, preference
// store, random source, analytics sink, the sound backend) for the run's options, registers every
// scene builder and loads the first scene. With an autostart it also makes the hand-off the mode's
// launcher makes for that level (ModeLaunch::HandOff) and asks for the mode's scene, which replaces
// the first scene at the end of the first frame (the persistent services of the first scene stay).
// The desktop front end, the headless runner and the benches share it.

#include <functional>
#include <memory>
#include <string_view>

#include "app/RunOptions.h"
#include "audio/AudioBackend.h"
#include "core/Runtime.h"

namespace app {

/// The preference store's file in the data folder.
inline constexpr std::string_view kPrefsFile = "prefs.db";

class GameBoot final {
public:
    /// `audio` replaces the silent sound backend before the first scene (the window passes SDL_mixer's).
    /// `sceneStarts` runs as each scene is about to be built (Runtime::SetSceneHook): a recording
    /// starts with each race there.
    explicit GameBoot(const RunOptions& options, std::unique_ptr<engine::AudioBackend> audio = nullptr,
                      std::function<void(int scene)> sceneStarts = {});
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    engine::Runtime& runtime() { return *runtime_; }

private:
    /// The launcher's hand-off for `race`, then the request for its scene.
    void StartRace(const Autostart& race);

    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace app
