#pragma once
// The splash sequence: the splash panel, the first ad request, then the home scene (shown about 7 s
// after the splash began). Waits are real seconds, so nothing that stops game time holds it up.

#include <string_view>

#include "core/Component.h"
#include "core/Routine.h"
#include "core/Statics.h"

class SplashScene final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kSplash = "Splash";

    /// Real seconds before the panel shows, and between the later steps.
    static constexpr float kFirstWait = 2.0f;
    static constexpr float kStepWait = 1.0f;

    /// Starts the splash routine.
    void Start() override;
    /// Panel on and icon off; banner request; interstitial (or, on the first launch, the app-open ad);
    /// the second caption; then the home scene through SceneLoader's delayed load.
    engine::Routine Splash();

    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> Txt;
    engine::Ref<engine::GameObject> Txt2;
    engine::Ref<engine::GameObject> icon;

    /// Declared for the home scene; nothing sets it.
    static inline engine::Static<bool> isLoadFromSplash{false};
};
