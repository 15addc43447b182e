#pragma once
// The ad canvas over the home scene's main menu on the first visit of a run. Sits on the canvas
// itself: the main menu switches it on (which pauses the audio), it asks for the first ad two
// seconds later, and AdmobController::CloseAdCanvasOnMainMenu switches it off when that ad closes or
// cannot be shown, which brings the audio and the small banner back.

#include <string_view>

#include "core/Component.h"
#include "core/Statics.h"

class AdOnMainMenu final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kFirstAd = "FirstAd";

    static inline engine::Static<engine::Ref<AdOnMainMenu>> instance;

    void Awake() override;
    void Start() override;
    /// Audio back on (SceneLoader::audioPause cleared, listener un-paused) and the small banner at index 0.
    void OnDisable() override;

    /// The ad canvas.
    engine::Ref<engine::GameObject> Panel;

private:
    engine::Routine FirstAd();
};
