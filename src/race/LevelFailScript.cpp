/*
 * Carries out the fail panel's buttons. Restart, level selection and home share `_clickAble`, so a
 * tap on one shuts out the others while its work is under way; only the restart opens it again.
 * The race, HUD and sound singletons are tested for null before use, and the steps common to the
 * result screens go through ResultScreen.
 */
#include "race/LevelFailScript.h"

#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/Runtime.h"
#include "core/Time.h"
#include "home/MainManager.h"
#include "home/WebLinks.h"
#include "race/Checkpoint.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "race/LevelCompleteScript.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "ui/Canvas.h"

namespace {

GameplayManager* FailRace() {
    return GameplayManager::Instance.ptr();
}

void HideFailPanel() {
    if (GameplayManager* race = FailRace(); race && race->failPanel) race->failPanel->SetEnabled(false);
}

}  // namespace

void LevelFailScript::Awake() {
    // Looks the HUD up when the call runs, not when it is registered, so a HUD that is gone by
    // then is simply skipped.
    RegisterInvokable(kEnablePause, [] {
        if (GamePlay::ins) GamePlay::ins->canPauseGameplay = true;
    });
    if (PrefKeys::Mode.Get() == GameModes::kMultiplayer) engine::Destroy(gameObject());
}

void LevelFailScript::RestartButtonClick() {
    // A refusal by the ad layer returns before `_clickAble` is cleared, so the button can be tried
    // again.
    if (!_clickAble || !ResultScreen::CanDoNextReplay()) return;
    _clickAble = false;
    GamePlay* hud = GamePlay::ins.ptr();
    if (hud) hud->canPauseGameplay = false;
    ResultScreen::StopRaceSoundsButTheme();
    // The delay before kEnablePause counts scaled seconds; at a time scale of 0 it would never run
    // out.
    engine::Time::SetTimeScale(1.0f);
    GameplayManager* race = FailRace();
    if (race && race->PauseBtnWithBg) race->PauseBtnWithBg->SetActive(true);
    ResultScreen::PlayForwardIfSoundOn();
    if (race && race->raceHasStarted) {
        if (hud) hud->ReloadLevel();  // a respawn at the last checkpoint
    } else if (race) {
        race->NormalNextClick();  // after giving up: the level from its start
    }
    ResultScreen::HideAllBanners();
    ResultScreen::ShowTopBanner();
    ResultScreen::LoadingCoverOn();
    HideFailPanel();
    _clickAble = true;
    Invoke(kEnablePause, kPauseBlockSeconds);
}

void LevelFailScript::LevelSelectionClick() {
    if (!_clickAble) return;
    _clickAble = false;
    GameplayManager* race = FailRace();
    // Without a race controller an empty reference is passed, as there is no panel to hide.
    ResultScreen::LeaveForLevelSelection(race ? race->failPanel : engine::Ref<engine::Canvas>{});
}

void LevelFailScript::HomeButtonClick() {
    if (!_clickAble) return;
    _clickAble = false;
    if (GameplayManager* race = FailRace()) {
        race->ReleaseAllDataForLevel();
        race->ReleaseAllEnemyFromMemory();
    }
    Checkpoint::ResetLastPoint();
    ResultScreen::HideAllBanners();
    if (LevelManager::instance) LevelManager::instance->ResetRaceValues();
    if (GamePlayAudioManager::instance) GamePlayAudioManager::instance->StopGamePlayAudio();
    // Chosen before YesHome, so the selection is already in place when the way home begins.
    MainManager::CurrentSelect = MainManager::Selection::MainMenu;
    if (GamePlay::ins) GamePlay::ins->YesHome();
    HideFailPanel();
}

void LevelFailScript::RewardedVideoSkipFail() {
    // Only stores the selector; nothing is skipped here, and `_clickAble` is neither tested nor
    // cleared.
    MainManager::RewardNo = LevelCompleteScript::kSkipLevelReward;
}

void LevelFailScript::GameLink(const std::string& url) {
    WebLinks::OpenWhenOnline(url, "Result screen");
}
