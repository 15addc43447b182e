/*
 * Runs the results of the line-up race and the ways out of them. SetScore reopens the double-coins
 * offer and starts the count-up, which ResultScreen::CountUp drives on this object's own values
 * and labels. The exits clear _scoreCalculated, then either prepare the next race and open the
 * line-up screen or leave for the home scene. A double-coins press only asks for the video; the
 * coins come later through RewardDispatch, which finds the screen by Instance.
 */
#include "race/LeaderBoardComplete.h"
#include "race/LevelProgress.h"

#include <stdexcept>

#include "ads/AdsController.h"
#include "ads/RewardDispatch.h"
#include "animation/SkeletonAnimation.h"
#include "bike/CameraFollow2D.h"
#include "bike/LevelManager.h"
#include "core/Runtime.h"
#include "core/Time.h"
#include "home/MainManager.h"
#include "race/GameplayManager.h"
#include "race/LevelCompleteScript.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "ui/Canvas.h"

namespace {

GameplayManager* BoardRace() {
    return GameplayManager::Instance.ptr();
}

/// The screen the dispatch pays into; throws when it is not in the loaded scene, so the dispatch
/// keeps the reward for a later try.
LeaderBoardComplete& LiveScreen() {
    if (LeaderBoardComplete* screen = LeaderBoardComplete::Instance.ptr()) return *screen;
    throw std::runtime_error("LeaderBoardComplete is not in the loaded scene");
}

}  // namespace

void LeaderBoardComplete::Awake() {
    // Registered before the mode test. The handler captures nothing and looks up Instance when the
    // reward is paid, so it holds no pointer to a destroyed screen.
    RewardDispatch::Register(kDoubleCoinsReward, [] { LiveScreen().RewardedWatchedForDoubleCoins(); });
    if (PrefKeys::Mode.Get() != GameModes::kMultiplayer) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void LeaderBoardComplete::SetScore() {
    doubleCoins.Open();
    // The earlier count-up goes first, since two running at once would write the same values and
    // flags.
    StopCoroutine(kSetScoreValues);
    StartCoroutine(kSetScoreValues, SetScoreValues());
}

engine::Routine LeaderBoardComplete::SetScoreValues() {
    return ResultScreen::CountUp(*this);
}

void LeaderBoardComplete::CorvelCupShow() {
    if (const CameraFollow2D* rig = CameraFollow2D::instance.ptr(); rig && rig->camera_orthographic) {
        engine::Transform& camera = rig->camera_orthographic->transform();
        const engine::Vector3 at = camera.position();
        camera.SetPosition({at.x, at.y, kCupCameraZ});
    }
    if (cup) cup->SetActive(true);
    if (engine::SkeletonAnimation* skeleton = corvelCup.get()) {
        // The skin name is the position in plain digits: second place selects skin "2".
        skeleton->skeleton().SetSkin(std::to_string(LevelManager::playerPosition.get()));
        skeleton->state().SetAnimation(0, cupAnimation, false);
    }
}

void LeaderBoardComplete::NextButtonClick() {
    if (!ResultScreen::CanDoNextReplay()) return;
    ResultScreen::HideAllBanners();
    _scoreCalculated = false;
    ResultScreen::ButtonSoundsIfSoundOn();
    // The next race loads after a scaled wait, which would not end at a time scale of 0.
    engine::Time::SetTimeScale(1.0f);
    GameplayManager* race = BoardRace();
    if (race) race->FunnelEventStart();
    if (LevelManager::instance) LevelManager::instance->ResetRaceValues();
    ResultScreen::StopRaceClock();
    // "ModeSeven" was raised when the race ended; the level is taken from it as it stands.
    const int races = PrefKeys::ModeSeven.Get();
    // Up to kMultiplayerRaces, key n stands for level n + 34, so 1 gives 35. Past it the key wraps
    // to 1, which is level 35 again.
    if (races <= LevelProgress::kMultiplayerRaces) {
        MainManager::CurrentLevel = races + 34;
    } else {
        PrefKeys::ModeSeven.Set(1);
        MainManager::CurrentLevel = 35;
    }
    ResultScreen::Links::LineUpSetData();
    // The line-up's play button goes on with GameplayManager::Mode7NextClick.
    if (race && race->multiplayerSelectionCanvas) race->multiplayerSelectionCanvas->SetEnabled(true);
    SetOwnCanvas(false);
}

void LeaderBoardComplete::LevelSelectionClick() {
    ResultScreen::HideAllBanners();
    _scoreCalculated = false;
    // The empty reference means there is nothing extra to hide; this screen hides its own canvas
    // afterwards.
    ResultScreen::LeaveForLevelSelection({});
    SetOwnCanvas(false);
}

void LeaderBoardComplete::ClaimVictoryChest() {
    ResultScreen::ClaimVictoryChest(chestClaimButton, chestSlider, chestAmountText);
}

// Only requests the video, unlike the LevelCompleteScript method of the same name, which pays.
void LeaderBoardComplete::DoubleCoinRewarded() {
    if (!doubleCoins.Press()) return;
    MainManager::RewardNo = kDoubleCoinsReward;
    ResultScreen::HideAllBanners();
    if (AdsController::instance) AdsController::instance->ShowRewarded();
    StartCoroutine(ResultScreen::DoubleCoinsOffer::kOfferAgainAfterVideo, doubleCoins.OfferAgainAfterVideo());
}

void LeaderBoardComplete::RewardedWatchedForDoubleCoins() {
    ResultScreen::DoubleCoins(totalText, doubleCoins);
}

void LeaderBoardComplete::SetOwnCanvas(bool enabled) {
    if (canvasReference) canvasReference->SetEnabled(enabled);
}
