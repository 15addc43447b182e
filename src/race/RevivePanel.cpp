/*
 * Handles the two buttons of the revive screen and keeps their requests from overlapping. A press
 * passes only while _stopClick is false and sets it at once through BlockTaps, so a second press
 * during a request ends at the first line of its handler. The video path lifts the block with a
 * delayed EnableStopClick, the give-up path at the end of its coroutine.
 */
#include "race/RevivePanel.h"

#include "ads/AdmobController.h"
#include "ads/AdsController.h"
#include "core/Runtime.h"
#include "home/MainManager.h"
#include "race/AudioManager.h"
#include "race/Checkpoint.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "ui/Button.h"

namespace {

// Null when there is no ads controller or it holds no AdMob part, so callers test the result
// before setting banner flags.
AdmobController* ReviveAdmob() {
    const AdsController* ads = AdsController::instance.ptr();
    return ads ? ads->admobController.get() : nullptr;
}

}  // namespace

void RevivePanel::Awake() {
    RegisterInvokable(kEnableStopClick, [this] { EnableStopClick(); });
    if (PrefKeys::Mode.Get() == GameModes::kMultiplayer) engine::Destroy(gameObject());
}

void RevivePanel::Start() {
    BlockTaps(false);
}

void RevivePanel::EnableStopClick() {
    BlockTaps(false);
}

void RevivePanel::BlockTaps(bool blocked) {
    _stopClick = blocked;
    for (const auto& button : {reviveButton, giveUpButton})
        if (button) button->interactable = !blocked;
}

void RevivePanel::GiveReviveFromRewarded() {
    if (_stopClick) return;
    BlockTaps(true);
    AudioManager::PlayIfPresent(MenuSounds::Forward);
    // Set before ShowRewarded, so the reward to pay is already chosen when the video is requested.
    MainManager::RewardNo = GameplayManager::kReviveReward;
    if (AdsController* ads = AdsController::instance.ptr()) {
        ads->HideAllBanners();
        // The small banner comes back once the video closes.
        if (AdmobController* admob = ReviveAdmob()) admob->bannerShowStatus = true;
        ads->ShowRewarded();
    }
    Invoke(kEnableStopClick, kTapBlockSeconds);
}

void RevivePanel::GiveUpButtonClicked() {
    if (_stopClick) return;
    BlockTaps(true);
    StartCoroutine(kGiveUp, GiveUp());
}

engine::Routine RevivePanel::GiveUp() {
    if (AdmobController* admob = ReviveAdmob()) {
        // The medium banner, not the small one, comes back after the interstitial.
        admob->bannerShowStatus = false;
        admob->medBannerShowStatus = true;
    }
    if (AdsController::instance) AdsController::instance->ShowInterstitial();
    co_await engine::Wait(kGiveUpSeconds);

    AudioManager::PlayIfPresent(MenuSounds::Forward);
    // Looked up after the wait, since a pointer taken before the co_await could outlive the race.
    // When it is null, the race steps are left out while the sounds and the checkpoint flag are
    // still reset.
    GameplayManager* race = GameplayManager::Instance.ptr();
    if (race) race->raceHasStarted = false;
    if (GamePlayAudioManager* audio = GamePlayAudioManager::instance.ptr()) {
        audio->Stop(RaceSounds::BikeEngine);
        audio->Stop(RaceSounds::BikeIdel);
    }
    if (Checkpoint::ins) Checkpoint::ResetLastPoint();
    if (race) {
        race->ReleaseAllDataForLevel();
        race->ReleaseAllEnemyFromMemory();
    }
    Checkpoint::IsCheckpointReached = false;
    if (race) race->LevelFailed();
    BlockTaps(false);
}
