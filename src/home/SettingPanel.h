#pragma once
// The settings panel: music, sound and control-layout switches, the web links and the free-coins
// video. The switches keep their scene state until pressed; each press stores its key.

#include <array>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class GameObject;
}

class SettingPanel final : public engine::Behaviour {
public:
    /// Reward selector of the free-coins video (kept until the acknowledgement closes).
    static constexpr int kFreeCoinsReward = 17;

    /// Background music on or off ("Sound").
    void ChangeMusicSetting(bool status);
    /// Every sound on or off ("MainSound").
    void ChangeSoundSetting(bool status);
    /// Standard (true) or flipped (false) race controls ("flipControls").
    void ChangeControlSetting(bool status);
    void MoreGamesButtonClick();
    void PrivacyPolicyButtonClick();
    /// Opens `url` when the device is online; failures are logged.
    void GameLink(const std::string& url);
    void GetCoinsOnRewarded();
    void BackButtonClick();

    /// Entry 0 shows while the setting is on, entry 1 while it is off.
    std::array<engine::Ref<engine::GameObject>, 2> musicButtons, soundButtons, controlFlipButtons;
    std::vector<engine::Ref<engine::GameObject>> ads;
    bool _stopClick = false;
};
