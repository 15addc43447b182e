#pragma once
// The persistent scene loader: every scene change goes through it. Created by the first scene, it
// survives every scene load; its delayed loads run on its own object, so they outlive the scene that
// asked for them. It also freezes time and sound while the application is in the background.

#include <memory>
#include <string_view>

#include "core/Component.h"
#include "core/Runtime.h"
#include "core/Statics.h"
#include "state/SceneIndex.h"

class SceneLoader final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kLoadAfterWait = "LoadAfterWait";
    static constexpr std::string_view kLoadHomeAfterWait = "LoadHomeAfterWait";
    static constexpr std::string_view kStartupHomeRequest = "StartupHomeRequest";

    /// Build index of each scene (the scene table lives with the game state).
    using SceneIndex = scene::SceneIndex;
    using enum scene::SceneIndex;

    /// Seconds of scaled time the delayed loads wait while the loading screen shows.
    static constexpr float kLoadDelay = 2.0f;
    /// Seconds after launch at which the loader asks for the home scene itself (plus kLoadDelay).
    static constexpr float kStartupHomeDelay = 7.0f;

    /// Loads `sceneToLoad` as the only scene; the current one is replaced at the end of the frame.
    void LoadNextSceneAfterWait();
    /// Waits kLoadDelay s (scaled), then loads `sceneToLoad` as it is then.
    void LoadNextSceneAfterWaitMP();
    /// Waits kLoadDelay s (scaled), then loads `sceneToLoad` as it is then.
    void LoadNextScene();
    /// Waits kLoadDelay s (scaled), then loads the home scene.
    void LoadHomeScene();
    /// Starts loading `sceneToLoad` but holds the switch until OnWaitComplete lets it go: the
    /// line-up screen's draw runs to its end first, so the race is the one it drew.
    void LoadNextSceneHeld();
    /// Lets a held asynchronous load switch scenes; nothing when none is held.
    void OnWaitComplete();

    /// Registers `Instance`, keeps the object across scene loads, `sceneToLoad` := Splash.
    void Awake() override;
    /// Starts the start-up request for the home scene.
    void Start() override;
    /// Losing focus: time scale 0 and all sound paused. Regaining it: the time scale from before the
    /// loss (1 in a running race; still 0 under the pause menu, still slow in slow motion), and sound
    /// resumes unless `audioPause` is set.
    void OnApplicationFocus(bool hasFocus) override;

    /// When set, regaining focus leaves the sound paused (the pause menu holds it).
    bool audioPause = false;
    /// The held asynchronous load of LoadNextSceneHeld (empty before the first one).
    std::shared_ptr<engine::AsyncOperation> _asyncOperation;

    /// The surviving loader.
    static inline engine::Static<engine::Ref<SceneLoader>> Instance;
    /// The scene the next load call loads.
    static inline engine::Static<SceneIndex> sceneToLoad{SceneIndex::Splash};

private:
    /// Waits `seconds` of scaled time, then loads `sceneToLoad` (read after the wait).
    engine::Routine LoadAfterWait(float seconds);
    engine::Routine LoadHomeAfterWait();
    /// The loader's own home request kLoadDelay s after kStartupHomeDelay s. It only applies while the
    /// start-up scenes are showing: once a later scene has taken over (the splash has already moved
    /// on) it would yank the player out of it.
    engine::Routine StartupHomeRequest();
    static void Load(int buildIndex);

    float timeScaleBeforeFocusLoss_ = 1.0f;
};
