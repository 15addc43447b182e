/*
 * Runs the race HUD: turns button events into input flags and missile launches, and carries out
 * the pause, restart and exit sequences. Menu buttons arrive as names in buttonsArgs, which passes
 * them on to the matching method. Delayed steps go through Invoke under names registered in Awake.
 * The one to watch is `kPAD`, which stops the clock shortly after a pause: Resume, Restart,
 * LevelSelection and YesHome cancel it first, or it could freeze the game after the menu is left.
 * Managers are looked up at the time of use and skipped when absent.
 */
#include "bike/GamePlay.h"

#include <initializer_list>

#include "ads/AdmobController.h"
#include "ads/AdsController.h"
#include "animation/Animation.h"
#include "animation/Animator.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "bike/Bike_Body_script.h"
#include "bike/Bike_Controller.h"
#include "bike/CameraFollow2D.h"
#include "bike/LevelManager.h"
#include "core/Time.h"
#include "home/MainManager.h"
#include "home/SceneLoader.h"
#include "home/WebLinks.h"
#include "physics/Rigidbody2D.h"
#include "race/AudioManager.h"
#include "race/Checkpoint.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void SetChildActive(const engine::Ref<engine::GameObject>& parent, int child, bool active) {
    // An index past the last child is ignored, so a layout with fewer children is accepted. The
    // index must not be negative.
    if (!parent || child >= parent->transform().childCount()) return;
    parent->transform().GetChild(child).gameObject().SetActive(active);
}

void SetCanvas(const engine::Ref<engine::Canvas>& canvas, bool enabled) {
    if (canvas) canvas->SetEnabled(enabled);
}

void PlayClip(const engine::Ref<engine::GameObject>& object, std::string_view clip) {
    if (!object) return;
    if (auto* animation = object->GetComponent<engine::Animation>()) animation->Play(clip);
}

void StopIfPlaying(const engine::Ref<engine::Animation>& animation) {
    if (animation && animation->isPlaying()) animation->Stop();
}

int CurrentMode() {
    return PrefKeys::Mode.Get();
}

GameplayManager* Race() {
    return GameplayManager::Instance.ptr();
}

AdsController* Ads() {
    return AdsController::instance.ptr();
}

AdmobController* Admob() {
    AdsController* ads = Ads();
    // Null either without an AdsController or when it holds no AdmobController, so callers need a
    // single test.
    return ads ? ads->admobController.get() : nullptr;
}

}  // namespace

// --- Control buttons ---

void GamePlay::speedF(bool value) {
    // Set whatever `value` is, so releasing the button does not undo it; Awake clears it. The
    // camera's RaceStart and RacePressed zooms depend on it.
    isRacePressed = true;
    isForward = value;
    if (Bike_Controller::instance) {
        // Lifts every position and rotation lock from the body on the controller's object, so a
        // bike held in place can move from the first press on. Later presses change nothing.
        if (auto* body = Bike_Controller::instance->GetComponent<engine::Rigidbody2D>())
            body->SetConstraints(engine::RigidbodyConstraints2D::None);
    }
    // The first press ends the first-launch hint for good: once the setting is 1, controlsactive
    // no longer plays the animation.
    if (PrefKeys::firsttimelaunch.Get() == 0) {
        if (hudAnimation[0]) hudAnimation[0]->Stop();
        PrefKeys::firsttimelaunch.Set(1);
    }
    // The missile hint advances in stored steps. This step and the next can both happen in one
    // press, because the second test reads the value just written.
    if (PrefKeys::mislTut.Get() == PrefKeys::MissileHint::kUnseen)
        PrefKeys::mislTut.Set(PrefKeys::MissileHint::kRaceStarted);
    if (CurrentMode() == GameModes::kMissileAttack &&
        PrefKeys::mislTut.Get() == PrefKeys::MissileHint::kRaceStarted && PrefKeys::flipControls.Get() == 0 &&
        MissileCount >= 1) {
        if (hudAnimation[1]) hudAnimation[1]->Play("PulseAnimation");
        PrefKeys::mislTut.Set(PrefKeys::MissileHint::kPulsed);
    }
}

void GamePlay::speedR(bool value) {
    isBrake = value;
}

void GamePlay::Left_bikebtn(bool value) {
    isLeft = value;
}

void GamePlay::right_bikebtn(bool value) {
    isRight = value;
}

void GamePlay::MissileShoot() {
    const GameplayManager* race = Race();
    // Presses are ignored with no missiles left and before the race has started, so the count
    // cannot go below zero here.
    if (MissileCount <= 0 || !race || !race->raceHasStarted) return;
    PlayClip(MissileBtn, "Missile-Click");
    PlayClip(MissileBtn2, "Missile-Click");
    FireMissile();
    MissileCount -= 1;
    ShowMissileCount();
    // The extra missile is free: with 3 left, one press at such a level launches two and leaves 2.
    if (MainManager::CurrentLevel >= kDoubleMissileLevel) Invoke(kSecondMissile, kSecondMissileDelay);
    // A shot fired before the button has pulsed leaves the hint state alone, so the pulse can
    // still be shown later.
    if (PrefKeys::mislTut.Get() >= PrefKeys::MissileHint::kPulsed) {
        if (hudAnimation[1]) hudAnimation[1]->Stop("PulseAnimation");
        PrefKeys::mislTut.Set(PrefKeys::MissileHint::kFired);
    }
    // After the last missile, child 1 goes dark at once and child 0 follows when
    // MissileAnimationDelay runs.
    if (MissileCount == 0) {
        SetMissileButtonPart(1, false);
        Invoke(kMissileAnimationDelay, kMissileButtonFade);
    }
}

void GamePlay::FireMissile() {
    if (Bike_Body_script::instance) Bike_Body_script::instance->MissileShoot();
    // Independent of the launch above: the sound needs only the rig and its audio source.
    if (CameraFollow2D* rig = CameraFollow2D::instance.ptr(); rig && rig->rocket_Attack) {
        rig->rocket_Attack->SetClip(rig->rocket_Hit);
        rig->rocket_Attack->Play();
    }
}

void GamePlay::SecondMissile() {
    // Does not test the count, because the press that scheduled it may have used the last missile.
    FireMissile();
}

void GamePlay::MissileAnimationDelay() {
    // The count is tested again because it may have changed during the delay. If missiles were
    // added meanwhile, child 1 is switched back on instead of child 0 going off.
    if (MissileCount == 0)
        SetMissileButtonPart(0, false);
    else
        SetMissileButtonPart(1, true);
}

void GamePlay::SetMissileButtonPart(int child, bool active) {
    // Both buttons change together, so whichever one the layout shows is up to date.
    SetChildActive(MissileBtn, child, active);
    SetChildActive(MissileBtn2, child, active);
}

void GamePlay::ShowMissileCount() {
    const std::string count = std::to_string(MissileCount.get());
    SetText(MissileText, count);
    SetText(MissileText2, count);
}

// --- Menu buttons ---

void GamePlay::buttonsArgs(std::string_view btnName) {
    // Names are matched exactly, including case; an unknown name does nothing.
    if (btnName == "Pause") {
        Pause();
    } else if (btnName == "Resume") {
        Resume();
    } else if (btnName == "Restart") {
        Restart();
    } else if (btnName == "levelselection") {
        LevelSelection();
    } else if (btnName == "HUD2back") {
        HudBack();
    } else if (btnName == "HUD2back_tutorial" || btnName == "HUD2back_tutorialbtns") {
        HudBack();
        // Leaving the tutorial does the same as the plain back button and also stores that the
        // first launch is over.
        PrefKeys::is1stlaunch.Set(0);
    }
}

void GamePlay::Pause() {
    // Resume clears this flag and EnablePause sets it again after the cooldown, which blocks a new
    // pause right after a resume.
    if (!canPauseGameplay) return;
    if (AdmobController* admob = Admob()) admob->HideBannerAd();
    if (AdsController* ads = Ads()) ads->ShowMedBanner();
    if (SceneLoader::Instance) SceneLoader::Instance->audioPause = true;
    GameplayManager* race = Race();
    if (race) race->timeIsPaused = true;
    // The listener is paused only with Music on; ResumeAudio uses the same test to undo it.
    if (AudioManager::Music) engine::AudioListener::SetPause(true);
    if (GamePlayAudioManager::instance) GamePlayAudioManager::instance->Stop(RaceSounds::Theme);
    StopIfPlaying(hudAnimation[2]);
    StopIfPlaying(hudAnimation[1]);
    if (race) SetCanvas(race->pausePanel, true);
    pauseCount += 1;
    // Every second pause asks for a full-screen ad: at counts 1, 3 and 5, but not at 2 and 4.
    if (pauseCount % 2 == 1) {
        if (AdsController* ads = Ads()) ads->ShowInterstitial();
    }
    if (hudAnimation[0]) hudAnimation[0]->Stop();
    // The clock keeps running for this delay although `timeIsPaused` is already true and the panel
    // is up.
    Invoke(kPAD, kPauseStopDelay);
}

void GamePlay::PAD() {
    // With the scale at 0, the bike's drive routine, which waits in scaled time, stands still
    // until another method sets the scale back to 1.
    engine::Time::SetTimeScale(0.0f);
}

void GamePlay::Resume() {
    // A resume inside the pause's 0.25 s must not be followed by the time stop.
    CancelInvoke(kPAD);
    if (AdsController* ads = Ads()) {
        ads->HideAllBanners();
        ads->ShowBanner(1);
    }
    canPauseGameplay = false;
    ResumeAudio();
    GameplayManager* race = Race();
    if (race) race->timeIsPaused = false;
    // Restored before the two delayed calls below are scheduled, so they are not set up on a
    // stopped clock.
    engine::Time::SetTimeScale(1.0f);
    SetActive(hUD, true);
    if (race) SetCanvas(race->pausePanel, false);
    Invoke(kResumeBannerCheck, kResumeBannerCheckDelay);
    Invoke(kEnablePause, kPauseCooldown);
}

void GamePlay::ResumeBannerCheck() {
    AdmobController* admob = Admob();
    // If the medium banner is still marked as shown some time after the resume, the banner swap
    // made in Resume is repeated.
    if (!admob || !admob->medBannerShowStatus) return;
    if (AdsController* ads = Ads()) {
        ads->HideAllBanners();
        ads->ShowBanner(1);
    }
}

void GamePlay::EnablePause() {
    canPauseGameplay = true;
}

void GamePlay::ResumeAudio() {
    // Cleared even with Music off, since Pause sets it regardless of that setting.
    if (SceneLoader::Instance) SceneLoader::Instance->audioPause = false;
    if (!AudioManager::Music) return;
    engine::AudioListener::SetPause(false);
    AudioManager::PlayIfPresent(MenuSounds::Forward);
    if (GamePlayAudioManager::instance) GamePlayAudioManager::instance->Play(RaceSounds::Theme);
}

void GamePlay::ShowLoadingCover() {
    GameplayManager* race = Race();
    if (!race) return;
    SetCanvas(race->loadingPanel, true);
    if (race->loadingAnimation) race->loadingAnimation->SetEnabled(true);
}

void GamePlay::Restart() {
    CancelInvoke(kPAD);
    if (AdmobController* admob = Admob()) admob->HideLargeBannerAd();
    if (AdsController* ads = Ads()) ads->ShowBanner(1);
    ResumeAudio();
    GameplayManager* race = Race();
    if (race) {
        race->ResetMissileAndBoost();
        race->timeIsPaused = false;
        // Also blocks MissileShoot until the race is started again.
        race->raceHasStarted = false;
        race->ReleaseAllDataForLevel();
        // The level's data and opponents are released before LoadNextLevel runs at the end, so the
        // old ones are not left beside the new.
        race->ReleaseAllEnemyFromMemory();
        race->EndLoop();
    }
    Checkpoint::ResetLastPoint();
    if (LevelManager::instance) LevelManager::instance->ResetRaceValues();
    if (AudioManager::Music) {
        if (GamePlayAudioManager::instance) GamePlayAudioManager::instance->StopGamePlayAudioWithoutTheme();
        AudioManager::PlayIfPresent(MenuSounds::Forward);
    }
    // Undoes the zero scale set by PAD; otherwise the level would come back with a stopped clock.
    engine::Time::SetTimeScale(1.0f);
    GameplayManager::LivesLeft = GameplayManager::kFreshLives;
    Checkpoint::IsCheckpointReached = false;
    ShowLoadingCover();
    if (race) SetCanvas(race->pausePanel, false);
    MissileCount = 0;
    ShowMissileCount();
    if (race) race->LoadNextLevel();
}

void GamePlay::LevelSelection() {
    CancelInvoke(kPAD);
    if (AdsController* ads = Ads()) ads->HideAllBanners();
    if (SceneLoader::Instance) SceneLoader::Instance->audioPause = false;
    GameplayManager* race = Race();
    if (race) {
        race->ReleaseAllDataForLevel();
        race->ReleaseAllEnemyFromMemory();
    }
    if (LevelManager::instance) LevelManager::instance->ResetRaceValues();
    if (race) race->raceHasStarted = false;
    if (Checkpoint::ins) Checkpoint::ResetLastPoint();
    using Selection = MainManager::Selection;
    // Goes one menu step back from the level list: to Mode when `LevelOfTraversing` equals
    // `kSubModeListDepth`, else to SubMode. Any other selection is kept.
    if (MainManager::CurrentSelect.get() == Selection::Levels)
        MainManager::CurrentSelect = MainManager::LevelOfTraversing == MainManager::kSubModeListDepth
                                         ? Selection::Mode
                                         : Selection::SubMode;
    if (GamePlayAudioManager::instance) GamePlayAudioManager::instance->StopGamePlayAudio();
    if (AudioManager::Music) AudioManager::PlayIfPresent(MenuSounds::Forward);
    engine::Time::SetTimeScale(1.0f);
    ShowLoadingCover();
    if (race) race->LeaveGamePlayToHome();
}

void GamePlay::HudBack() {
    SetActive(hUD, true);
    SetActive(hUD2, true);
    if (HudCanvas) TurnCanvasOn(*HudCanvas.get());
    engine::Time::SetTimeScale(1.0f);
    // The control set follows whatever the settings store holds; nothing in the game writes it.
    if (PrefKeys::isTilt.Get() == 1) {
        // Child 2 belongs to the tilt controls and child 3 to the button controls. The bike's flag
        // changes with them, so its rotation torque matches the controls on screen.
        SetChildActive(hUD2, 2, true);
        SetChildActive(hUD2, 3, false);
        if (Bike_Controller::instance) Bike_Controller::instance->isControlTilt = true;
    }
    // Runs after the tilt block, so buttons win if both settings are 1. If neither is 1, the
    // controls stay as they were.
    if (PrefKeys::isButtons.Get() == 1) {
        SetChildActive(hUD2, 3, true);
        SetChildActive(hUD2, 2, false);
        if (Bike_Controller::instance) Bike_Controller::instance->isControlTilt = false;
    }
}

void GamePlay::YesHome() {
    CancelInvoke(kPAD);
    // Home is the main menu, whichever panel the race was started from (LEVELS goes back there).
    MainManager::CurrentSelect = MainManager::Selection::MainMenu;
    Checkpoint::IsCheckpointReached = false;
    engine::Time::SetTimeScale(1.0f);
    AudioManager::PlayIfPresent(MenuSounds::Forward);
    // The clock runs again during the delay before loadHome, so the bike is held braked in the
    // meantime.
    if (Bike_Controller::instance) Bike_Controller::instance->isforcefullyBrake = true;
    GameplayManager* race = Race();
    if (race) {
        SetCanvas(race->pausePanel, false);
        SetCanvas(race->acknowledgementPanel, false);
    }
    ShowLoadingCover();
    const int mode = CurrentMode();
    if (mode == GameModes::kPvp || mode == GameModes::kSkyHigh || mode == GameModes::kMissileAttack) {
        // Takes down the race count-down in the modes listed, so that it does not stay on screen
        // while leaving.
        if (CameraFollow2D::instance) SetActive(CameraFollow2D::instance->CountDown, false);
    }
    // Leaving a finished PvP race still advances both counters by one; leaving before the finish
    // does not.
    if (mode == GameModes::kPvp && LevelManager::instance && LevelManager::instance->Comp) {
        PrefKeys::FBAnalyticsStart.Add(1);
        PrefKeys::CurrentMultiplayer.Add(1);
    }
    MissileCount = 0;
    ShowMissileCount();
    Invoke(kLoadHome, kHomeDelay);
}

void GamePlay::loadHome() {
    MainManager::CurrentLevel = 0;
    if (GameplayManager* race = Race()) {
        SetCanvas(race->pausePanel, false);
        SetCanvas(race->loadingPanel, true);
    }
    // LoadNextScene takes no argument, so the destination has to be stored first.
    SceneLoader::sceneToLoad = SceneLoader::Home;
    if (SceneLoader::Instance) SceneLoader::Instance->LoadNextScene();
}

void GamePlay::NoHome() {
    // Closes only the confirmation; the clock is not touched, so a paused race stays paused.
    if (GameplayManager* race = Race()) SetCanvas(race->acknowledgementPanel, false);
}

void GamePlay::GameLink(const std::string& url) {
    WebLinks::OpenWhenOnline(url, "GamePlay");
}

// --- For other components ---

void GamePlay::TurnCanvasOn(engine::GameObject& x) {
    // The canvas and the first child are handled separately, so an object that has just one of
    // them also works.
    if (auto* canvas = x.GetComponent<engine::Canvas>()) canvas->SetEnabled(true);
    if (x.transform().childCount() > 0) x.transform().GetChild(0).gameObject().SetActive(true);
}

void GamePlay::TurnCanvasOff(engine::GameObject& x) {
    if (auto* canvas = x.GetComponent<engine::Canvas>()) canvas->SetEnabled(false);
    if (x.transform().childCount() > 0) x.transform().GetChild(0).gameObject().SetActive(false);
}

void GamePlay::ReloadLevel() {
    if (GameplayManager* race = Race()) race->RespawnPlayer();
    // Ends a boost that was active before the respawn; otherwise the bike would drive off without
    // input.
    if (Bike_Controller::instance) Bike_Controller::instance->isAutoAccelrate = false;
}

void GamePlay::controlsactive() {
    for (const auto& controls : hudControls) {
        if (!controls) continue;
        if (auto* animator = controls->GetComponent<engine::Animator>()) animator->SetEnabled(true);
    }
    // The hint plays only in the unflipped layout and only until speedF has recorded a first
    // press.
    if (PrefKeys::flipControls.Get() == 0 && PrefKeys::firsttimelaunch.Get() == 0 && hudAnimation[0])
        hudAnimation[0]->Play();
}

// --- Lifecycle ---

void GamePlay::Awake() {
    // The names are registered before Start and the button handlers pass them to Invoke.
    RegisterInvokable(kPAD, [this] { PAD(); });
    RegisterInvokable(kLoadHome, [this] { loadHome(); });
    RegisterInvokable(kControlsactive, [this] { controlsactive(); });
    RegisterInvokable(kSecondMissile, [this] { SecondMissile(); });
    RegisterInvokable(kMissileAnimationDelay, [this] { MissileAnimationDelay(); });
    RegisterInvokable(kEnablePause, [this] { EnablePause(); });
    RegisterInvokable(kResumeBannerCheck, [this] { ResumeBannerCheck(); });

    isRacePressed = false;
    // Exactly one control side is active. Flipped in Challenge, for example, `ControlLeft` and
    // `BreakBtn[1]` are on while `ControlRight` and `BreakBtn[0]` are off.
    const bool flipped = PrefKeys::flipControls.Get() == 1;
    const bool challenge = CurrentMode() == GameModes::kChallenge;
    SetActive(ControlLeft, flipped);
    SetActive(ControlRight, !flipped);
    // Only Challenge has a brake button, on the side of the layout in use.
    SetActive(BreakBtn[0], challenge && !flipped);
    SetActive(BreakBtn[1], challenge && flipped);

    ins = this;
    for (const auto& icon : bikeIcons) SetActive(icon, true);

    const int mode = CurrentMode();
    if (mode == GameModes::kPvp || mode == GameModes::kSkyHigh || mode == GameModes::kMissileAttack ||
        mode == GameModes::kChallenge) {
        // The test keeps the count from going negative. In Missile Attack, Start adds one back: a
        // count of 2 goes to 1 and then 2, while 0 stays 0 here and becomes 1.
        if (MissileCount >= 1) MissileCount -= 1;
        ShowMissileCount();
    }
    const std::string boosts = std::to_string(LevelManager::BoostCount.get());
    SetText(BoostText, boosts);
    SetText(BoostText2, boosts);
}

void GamePlay::Start() {
    StartCoroutine(kStartBanners, StartBanners());
    const int mode = CurrentMode();
    if (mode == GameModes::kMissileAttack || mode == GameModes::kMultiplayer) {
        MissileCount += 1;
        ShowMissileCount();
        SetActive(MissileBtn, true);
        SetActive(MissileBtn2, true);
    }
    Invoke(kControlsactive, kControlsActiveDelay);
}

engine::Routine GamePlay::StartBanners() {
    co_await engine::Wait(kStartBannerDelay);
    // Looked up after the wait, so the routine uses the manager that exists at that moment.
    if (GameplayManager* race = Race()) {
        race->HideMediumBannerAd();
        race->ShowSmallBannerAd(1);
    }
}

void GamePlay::OnDestroy() {
    // A pending time stop must not outlive the HUD, or it could stop the clock with no pause menu
    // left to restart it.
    CancelInvoke(kPAD);
    CancelInvoke(kLoadHome);
    CancelInvoke(kControlsactive);
}
