// The mode launchers of the home controller: each chooses the level, hands it off (ModeLaunch) and
// then either opens the level grid or leaves for the race.
#include "home/MainManager.h"

#include <exception>

#include "ads/AdsController.h"
#include "analytics/FBAManager.h"
#include "core/GameObject.h"
#include "home/LevelSelection.h"
#include "home/ModeLaunch.h"
#include "home/MultiplayerSeletionScreen.h"
#include "home/SceneLoader.h"
#include "home/SubModeSelectionScript.h"
#include "race/AudioManager.h"
#include "race/LevelProgress.h"
#include "rewards/RTF.h"
#include "services/Log.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "ui/Canvas.h"

using engine::Log;

namespace {

/// "firsttimelaunch" before the first race has begun moving: some modes skip their grid.
constexpr int kFirstRunNotDone = 0;
/// "FirstFun" once Fun was entered through its ad button (also what its launcher reads when absent).
constexpr int kFunEntered = 1;

// ChallengeModePlay sets this flag itself after its first launch; LaunchGridMode only reads it.
bool FirstRun() {
    return PrefKeys::firsttimelaunch.Get() == kFirstRunNotDone;
}

}  // namespace

void MainManager::CampDelay() {
    LaunchGridMode(GameModes::kCampaign);
}

void MainManager::MissileModeClick() {
    LaunchGridMode(GameModes::kMissileAttack);
}

void MainManager::ChallengeModePlay() {
    // Set here, and not left to HandOff, because the grid branch below never calls HandOff.
    PrefKeys::Mode.Set(GameModes::kChallenge);
    EventChanger = kOrdinaryPlay;
    if (FirstRun()) {
        if (AdsController* ads = AdsController::instance.ptr()) {
            ads->HideAllBanners();
            ads->ShowInterstitial();
        }
        Forward();
        // Ladder keeps EventChanger at ordinary play whatever the level number.
        ModeLaunch::HandOff(GameModes::kChallenge, 1, ModeLaunch::ChallengeRace::Ladder);
        ShowCanvas(modeSelectionPanel, false);
        LoadAtOnce(kAllowLoadDelay);
        PrefKeys::firsttimelaunch.Set(1);
        return;
    }
    Forward();
    OpenGrid();
    ShowCanvas(modeSelectionPanel, false);
}

void MainManager::FunDelay() {
    PrefKeys::Mode.Set(GameModes::kFun);
    Forward();
    // An absent key reads as kFunEntered and goes on to the grid; any other stored value stops
    // here, until delModernAd stores kFunEntered.
    if (PrefKeys::FirstFun.Get(kFunEntered) != kFunEntered) return;
    Forward();
    OpenGridFromSubModes();
}

void MainManager::delModernAd() {
    PrefKeys::FirstFun.Set(kFunEntered);
    LaunchGridMode(GameModes::kFun);
    engine::SetActive(ImageOnFun, false);
}

void MainManager::SkyDelay() {
    // Swallows repeated presses, so StartSkyHigh and the load run once. OpenGrid and
    // OpenSubModePanel clear the flag again.
    if (_stopClick) return;
    _stopClick = true;
    ShowPair(mainMenuPanel, mainMenuPanelRaycast, false);
    const int level = LevelProgress::StartSkyHigh(false);
    Forward();
    // Has to happen before the load starts, so that a bike merely browsed in the garage is not
    // taken into the race.
    FallBackFromLockedBike();
    SendModeOpen("Sky_From_Home");
    ModeLaunch::HandOff(GameModes::kSkyHigh, level);
    LoadAtOnce(kSkyFromHomeAllowLoadDelay);
}

void MainManager::SkyDelayFromMode() {
    // The first start from the mode list stores progress 1, so the next one plays level 2.
    const int level = LevelProgress::StartSkyHigh(true);
    ShowPair(subModeSelectionPanel, subModeRaycast, false);
    Forward();
    FallBackFromLockedBike();
    ModeLaunch::HandOff(GameModes::kSkyHigh, level);
    LoadAtOnce(kAllowLoadDelay);
}

void MainManager::PvpPlay() {
    Forward();
    // HandOff picks the scene, so it must come before StartLineUp begins loading it.
    ModeLaunch::HandOff(GameModes::kPvp, LevelProgress::StartPvp());
    StartLineUp();
    ShowPair(subModeSelectionPanel, subModeRaycast, false);
}

void MainManager::MultiplayerPlay() {
    const int level = LevelProgress::StartMultiplayer();
    Forward();
    ModeLaunch::HandOff(GameModes::kMultiplayer, level);
    StartLineUp();
    ShowCanvas(modeSelectionPanel, false);
}

void MainManager::OpenSubModePanel() {
    AudioManager::PlayIfPresent(MenuSounds::missile);
    AudioManager::PlayIfPresent(MenuSounds::skyhigh);
    ShowCanvas(modeSelectionPanel, false);
    ShowSubModeList();
    // Reopens the SkyDelay guard, so Sky can be launched again after a visit to this list.
    _stopClick = false;
}

void MainManager::LoadFeatureLevels(int levels) {
    FallBackFromLockedBike();
    // Passing FeaturedEvent marks the race as featured directly, without HandOff judging it by the
    // level number.
    ModeLaunch::HandOff(GameModes::kChallenge, levels, ModeLaunch::ChallengeRace::FeaturedEvent);
    LoadAtOnce(kAllowLoadDelay);
    FBAManager* analytics = FBAManager::Instance.ptr();
    if (!analytics) return;
    try {
        // The event carries the featured number without its offset: kFeaturedLevelOffset + 3 is
        // reported as 3. The load has already been requested, so a failure here cannot hold it up.
        analytics->CustomEvent("Featured_", "Level_", levels - LevelProgress::kFeaturedLevelOffset);
    } catch (const std::exception& e) {
        Log::Error("MainManager: featured level event failed: {}", e.what());
    }
}

void MainManager::StartRtf() {
    ShowPair(mainMenuPanel, mainMenuPanelRaycast, false);
    engine::SetActive(rushToFortune, true);
    if (RTF* game = RTF::Instance.ptr()) game->StartRushToFortune();
    CurrentSelect = Selection::RushToFortune;
    SendEvent("RTF_Play_Button_Click");
}

void MainManager::SceneAllowLoad() {
    StartCoroutine(kAllowLoadAfterWait, AllowLoadAfterWait());
}

// This and RemoveMultiplayerCanvas release the load that StartLineUp left held; they differ only
// in their delay.
void MainManager::RaceStartButton() {
    Invoke(kSceneAllowLoad, kRaceStartAllowLoadDelay);
}

void MainManager::RemoveMultiplayerCanvas() {
    Invoke(kSceneAllowLoad, kRemoveLineUpAllowLoadDelay);
}

// The wait adds to the delay of the Invoke that led here, so a race opens after both. The loader
// is looked up only once the wait is over.
engine::Routine MainManager::AllowLoadAfterWait() {
    co_await engine::Wait(kAllowLoadWait);
    if (SceneLoader::Instance) SceneLoader::Instance->OnWaitComplete();
}

// --- Shared steps ---

void MainManager::OpenGrid() {
    ShowPair(levelSelection, levelSelectionRaycast, true);
    if (LevelSelection::instance) LevelSelection::instance->StartForLevels();
    _stopClick = false;
}

// Also closes the garage panel, which OpenGrid alone leaves as it is.
void MainManager::OpenGridFromSubModes() {
    OpenGrid();
    ShowPair(subModeSelectionPanel, subModeRaycast, false);
    ShowPair(garagePanel, garagePanelRaycast, false);
}

// On a first run it skips the grid and hands off level 1; otherwise the grid opens and no level is
// handed off here. Mode is set up front because the grid path has no HandOff to set it.
void MainManager::LaunchGridMode(int mode) {
    PrefKeys::Mode.Set(mode);
    Forward();
    if (FirstRun()) {
        ModeLaunch::HandOff(mode, 1);
        ShowPair(subModeSelectionPanel, subModeRaycast, false);
        LoadAtOnce(kAllowLoadDelay);
    } else {
        OpenGridFromSubModes();
    }
}

// The caller must have called HandOff first, since that chooses the scene. Loading begins now, and
// SceneAllowLoad later lets it finish, so allowLoadDelay is how long the loading screen stays up
// at least, before kAllowLoadWait is added.
void MainManager::LoadAtOnce(float allowLoadDelay) {
    EnableLoading();
    if (SceneLoader::Instance) SceneLoader::Instance->LoadNextSceneAfterWait();
    Invoke(kSceneAllowLoad, allowLoadDelay);
}

void MainManager::StartLineUp() {
    // The race scene waits for the draw: it lets the load go (RaceStartButton,
    // RemoveMultiplayerCanvas) once its opponents have settled, so PvP races the rival it drew.
    if (SceneLoader::Instance) SceneLoader::Instance->LoadNextSceneHeld();
    if (MultiplayerSeletionScreen* lineUp = MultiplayerSeletionScreen::Instance.ptr()) lineUp->SetData();
    ShowCanvas(multiplayerPanel, true);
}
