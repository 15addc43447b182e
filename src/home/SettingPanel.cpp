/*
 * Applies each switch at once and stores it, so the buttons shown, the live audio state and the
 * saved key stay in step. Stored values are inverted, with 0 for on. Links go through WebLinks,
 * while the free-coins video and the back button are passed to the ads and menu controllers when
 * those exist.
 */
#include "home/SettingPanel.h"

#include "ads/AdsController.h"
#include "audio/AudioListener.h"
#include "home/MainManager.h"
#include "home/WebLinks.h"
#include "race/AudioManager.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"

namespace {

/// Entry 0 of a switch shows while it is on, entry 1 while it is off.
void ShowSwitch(const std::array<engine::Ref<engine::GameObject>, 2>& buttons, bool on) {
    engine::SetActive(buttons[0], on);
    engine::SetActive(buttons[1], !on);
}

/// The stored form of a switch: 0 on, 1 off.
int Stored(bool on) {
    return on ? 0 : 1;
}

}  // namespace

void SettingPanel::ChangeMusicSetting(bool status) {
    ShowSwitch(musicButtons, status);
    AudioManager::Sound = status;
    if (auto* audio = AudioManager::instance.ptr()) {
        if (status)
            audio->Play(MenuSounds::Theme);
        else
            audio->Stop(MenuSounds::Theme);
    }
    // Saved even when no AudioManager exists, so the choice is kept although no theme was started
    // or stopped.
    PrefKeys::Sound.Set(Stored(status));
}

void SettingPanel::ChangeSoundSetting(bool status) {
    ShowSwitch(soundButtons, status);
    AudioManager::Music = status;
    // Mutes through the listener's volume and stops no clip, so switching back on does not restart
    // the theme here.
    engine::AudioListener::SetVolume(status ? 1.0f : 0.0f);
    PrefKeys::MainSound.Set(Stored(status));
}

void SettingPanel::ChangeControlSetting(bool status) {
    ShowSwitch(controlFlipButtons, status);
    // The key is named after the flipped layout, so true (standard) stores 0 and false (flipped)
    // stores 1.
    PrefKeys::flipControls.Set(Stored(status));
    AudioManager::PlayIfPresent(MenuSounds::Forward);
}

void SettingPanel::MoreGamesButtonClick() {
    GameLink(WebLinks::FromSettings(WebLinks::kDeveloperPage));
}

void SettingPanel::PrivacyPolicyButtonClick() {
    if (_stopClick) return;
    GameLink(WebLinks::FromSettings(WebLinks::kPrivacyPolicy));
}

void SettingPanel::GameLink(const std::string& url) {
    WebLinks::OpenWhenOnline(url, "SettingPanel");
}

void SettingPanel::GetCoinsOnRewarded() {
    // Set before the video is requested, and left at 17 even when there is no AdsController to
    // show one.
    MainManager::RewardNo = kFreeCoinsReward;
    if (AdsController::instance) AdsController::instance->ShowRewarded();
}

void SettingPanel::BackButtonClick() {
    if (_stopClick) return;
    // Held only while backButtonClick runs: a Back or privacy press arriving from inside that call
    // is dropped, and later presses work again.
    _stopClick = true;
    if (MainManager::instance) MainManager::instance->backButtonClick();
    _stopClick = false;
}
