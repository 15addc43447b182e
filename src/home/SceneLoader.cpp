/*
 * Loads scenes at once, after a wait, or in the background with the switch held back. Callers set
 * the static sceneToLoad first, except for the home loads, which name their scene themselves.
 * Losing focus sets the time scale to 0, which also stalls the delayed loads, since their waits
 * count scaled time.
 */
#include "home/SceneLoader.h"

#include "audio/AudioListener.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Time.h"
#include "services/Log.h"

void SceneLoader::LoadNextSceneAfterWait() {
    Load(sceneToLoad.get());
}

void SceneLoader::LoadNextSceneAfterWaitMP() {
    StartCoroutine(kLoadAfterWait, LoadAfterWait(kLoadDelay));
}

void SceneLoader::LoadNextScene() {
    StartCoroutine(kLoadAfterWait, LoadAfterWait(kLoadDelay));
}

void SceneLoader::LoadHomeScene() {
    StartCoroutine(kLoadHomeAfterWait, LoadHomeAfterWait());
}

void SceneLoader::LoadNextSceneHeld() {
    engine::Log::Info("SceneLoader: loading scene {} (held)", static_cast<int>(sceneToLoad.get()));
    _asyncOperation = engine::Runtime::Current().LoadSceneAsync(sceneToLoad.get());
    // Set right after the load is requested, so that the scene cannot take over before
    // OnWaitComplete raises the flag.
    _asyncOperation->allowSceneActivation = false;
}

void SceneLoader::OnWaitComplete() {
    if (_asyncOperation) _asyncOperation->allowSceneActivation = true;
}

void SceneLoader::Awake() {
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    sceneToLoad = Splash;
}

void SceneLoader::Start() {
    StartCoroutine(kStartupHomeRequest, StartupHomeRequest());
}

void SceneLoader::OnApplicationFocus(bool hasFocus) {
    // The platform calls this from its own event path: nothing thrown here may reach it.
    try {
        if (!hasFocus) {
            // Must be read before the scale is set to 0; otherwise 0 would be restored and the
            // game would stay frozen.
            timeScaleBeforeFocusLoss_ = engine::Time::timeScale();
            engine::Time::SetTimeScale(0.0f);
            engine::AudioListener::SetPause(true);
        } else {
            // Not a plain 1: switching away and back must not start the race behind the pause menu.
            engine::Time::SetTimeScale(timeScaleBeforeFocusLoss_);
            if (!audioPause) engine::AudioListener::SetPause(false);
        }
    } catch (const std::exception& e) {
        engine::Log::Error("SceneLoader: focus change failed: {}", e.what());
    }
}

engine::Routine SceneLoader::LoadAfterWait(float seconds) {
    co_await engine::Wait(seconds);
    // Read after the wait, so a change of sceneToLoad during those seconds decides what loads.
    Load(sceneToLoad.get());
}

engine::Routine SceneLoader::LoadHomeAfterWait() {
    co_await engine::Wait(kLoadDelay);
    Load(Home);
}

engine::Routine SceneLoader::StartupHomeRequest() {
    co_await engine::Wait(kStartupHomeDelay + kLoadDelay);
    // Checked after the full 9 s (7 + 2), not at launch, because the scene may have changed
    // meanwhile.
    const int showing = engine::Runtime::Current().activeSceneIndex();
    if (showing == Loading || showing == Splash) Load(Home);
}

void SceneLoader::Load(int buildIndex) {
    engine::Log::Info("SceneLoader: loading scene {}", buildIndex);
    engine::Runtime::Current().LoadScene(buildIndex);
}
