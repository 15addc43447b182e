#pragma once
// The fail screen, shown after the player gives up on the revive panel: replay, a skip-level video,
// the level selection or home. One per gameplay scene, on the fail panel's canvas object; it removes
// itself in the line-up race (Mode 7), where the rider always respawns.
//
// The skip-level video is paid by LevelCompleteScript::SkipLevelSuccessful (reward 4).

#include <string>
#include <string_view>

#include "core/Component.h"

class LevelFailScript final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kEnablePause = "EnablePause";

    /// Scaled seconds after a replay before the pause button works again.
    static constexpr float kPauseBlockSeconds = 2.5f;

    /// Replays the level (once per tap; ignored while the ad layer holds replays back).
    void RestartButtonClick();
    /// Back to the home scene's level selection.
    void LevelSelectionClick();
    /// Back to the home scene's main menu through the HUD's home path.
    void HomeButtonClick();
    /// Selects the skip-level reward; the press also asks for the video (scene wiring).
    void RewardedVideoSkipFail();
    /// Opens `url` when the device has a network; nothing otherwise.
    void GameLink(const std::string& url);

    /// Removes its own object in Mode 7.
    void Awake() override;

    /// Blocks repeated taps while a button's work is under way.
    bool _clickAble = true;
};
