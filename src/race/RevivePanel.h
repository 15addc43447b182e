#pragma once
// The revive panel, shown when a crash has lost the race: a rewarded video buys a respawn at the
// last checkpoint (GameplayManager::GiveRewardedRevive pays it), or the player gives up and gets the
// fail screen. Sits on the revive canvas object, which stays active while the canvas is off so the
// panel's routine and delayed calls run. In the line-up race (Mode 7), where the rider always
// respawns, the panel removes itself.

#include <string_view>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"

namespace engine {
class Button;
}

class RevivePanel final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kEnableStopClick = "EnableStopClick";
    static constexpr std::string_view kGiveUp = "GiveUp";

    /// Scaled seconds after the video button before the panel takes taps again (a video that was
    /// not watched to the end leaves the panel open).
    static constexpr float kTapBlockSeconds = 0.2f;
    /// Scaled seconds from giving up to the fail screen (an interstitial shows meanwhile).
    static constexpr float kGiveUpSeconds = 3.0f;

    /// The video button: selects the revive reward and asks for the rewarded video.
    void GiveReviveFromRewarded();
    /// The give-up button: an interstitial, then after kGiveUpSeconds the level is released and the
    /// fail screen opens (GameplayManager::LevelFailed).
    void GiveUpButtonClicked();
    /// Taps count again (delayed call by name).
    void EnableStopClick();

    /// The give-up sequence.
    engine::Routine GiveUp();

    /// Removes its own object in Mode 7; registers EnableStopClick.
    void Awake() override;
    void Start() override;

    /// While true, taps are ignored (a request is under way); both buttons then look pressed.
    bool _stopClick = false;
    engine::Ref<engine::Button> reviveButton;
    engine::Ref<engine::Button> giveUpButton;

private:
    /// Sets _stopClick and greys both buttons with it, so a press shows at once.
    void BlockTaps(bool blocked);
};
