#include "home/LevelSelection.h"

#include <string>

#include "ads/AdsController.h"
#include "animation/Tween.h"
#include "home/MainManager.h"
#include "home/ModeLaunch.h"
#include "home/SceneLoader.h"
#include "race/AudioManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "storage/PlayerPrefs.h"
#include "ui/Text.h"

namespace {

/// The grid of the mode stored in "Mode"; nullptr for the modes without one (PvP, Multiplayer).
const GameMode* GridMode() {
    const GameMode* mode = GameModes::Find(PrefKeys::Mode.Get());
    return mode && mode->levelGridCap > 0 ? mode : nullptr;
}

// The entry punch: a quick squeeze, then a spring back past the rest size and home again.
constexpr float kSqueezeScale = 0.9f;
constexpr float kSqueezeSeconds = 0.1f;
constexpr float kPunch = 0.05f;
constexpr float kPunchSeconds = 0.3f;
constexpr int kPunchVibrato = 8;
constexpr float kPunchElasticity = 1.0f;

}  // namespace

void LevelSelection::Awake() {
    instance = engine::Ref<LevelSelection>(this);
}

void LevelSelection::StartForLevels() {
    currentIndex = 0;
    const GameMode* mode = GridMode();
    if (!mode) return;
    Levelslimit = mode->levelGridCap;
    const int next = engine::PlayerPrefs::GetInt(mode->progressKey, 0) + 1;
    currentIndex = (next - 1) / kSlots;
    totalUnlockedLevels = next;
    ShowLevels();
}

void LevelSelection::ShowLevels() {
    for (int slot = 0; slot < kSlots; ++slot) {
        const int level = kSlots * currentIndex + slot + 1;
        LevelNo = level;
        if (levels[slot] && levels[slot]->transform().childCount() > 0) {
            auto* caption = levels[slot]->transform().GetChild(0).gameObject().GetComponent<engine::Text>();
            if (caption)
                caption->text = level > Levelslimit ? "Coming soon" : "Level" + std::to_string(level);
        }
        const bool completed = level < totalUnlockedLevels;
        engine::SetActive(Locks[slot], !completed);
        engine::SetActive(Play[slot], false);
        engine::SetActive(Ticks[slot], completed);
        engine::SetActive(Filler[slot], completed);
        if (level == totalUnlockedLevels) {
            if (level <= Levelslimit) {
                engine::SetActive(Play[slot], true);
                engine::SetActive(Locks[slot], false);
            }
            engine::SetActive(Filler[slot], true);
        }
    }
    // The stage decorations follow the page's last slot: open when it is.
    const bool lastSlotOpen = Locks[kSlots - 1] && !Locks[kSlots - 1]->activeSelf();
    engine::SetActive(Stagefiller, lastSlotOpen);
    engine::SetActive(StageLock, lastSlotOpen);
    ShakeLevels();

    engine::SetActive(btn[1], LevelNo < Levelslimit);
    engine::SetActive(btn[0], currentIndex != 0);
    if (levels[kSlots]) {
        if (auto* badge = levels[kSlots]->GetComponentInChildren<engine::Text>(true))
            badge->text = std::to_string(LevelNo / kSlots);
    }
}

void LevelSelection::ShakeLevels() {
    for (size_t i = 0; i < levels.size(); ++i) {
        engine::GameObject* object = levels[i].get();
        if (!object) continue;
        engine::Transform& transform = object->transform();
        // A page turned mid-punch starts again from the rest size, so quick presses never leave the
        // slots shrunk.
        if (!restScales_[i]) restScales_[i] = transform.localScale();
        engine::Tween::Kill(transform);
        transform.SetLocalScale(*restScales_[i]);
        // The punch is made first so that it reads the rest size; the squeeze, written after it in
        // each frame, shows over it for its first tenth of a second.
        engine::Tween::PunchScale(transform, engine::Vector3{kPunch, kPunch, kPunch}, kPunchSeconds,
                                  kPunchVibrato, kPunchElasticity);
        engine::Tween::Scale(transform, *restScales_[i] * kSqueezeScale, kSqueezeSeconds);
    }
}

void LevelSelection::NextLevel() {
    if (_stopClick) return;
    // The page's last level below the mode's level count means another page is left.
    const GameMode* mode = GridMode();
    if (mode && LevelNo < mode->levelGridCap) {
        ++currentIndex;
        ShowLevels();
    }
    AudioManager::PlayIfPresent(MenuSounds::Pannel);
}

void LevelSelection::PreviousLevel() {
    if (_stopClick) return;
    if (currentIndex > 0) --currentIndex;
    ShowLevels();
    AudioManager::PlayIfPresent(MenuSounds::Forward);
}

void LevelSelection::LevelSelectCampaign(int LvlIntg) {
    if (_stopClick) return;
    const GameMode* mode = GridMode();
    const int level = LevelNo - kSlots + LvlIntg;
    // Only the slots the page shows open: a locked level or a "Coming soon" slot launches nothing.
    if (!mode || LvlIntg < 1 || LvlIntg > kSlots || level < 1 || level > totalUnlockedLevels ||
        level > Levelslimit)
        return;
    _stopClick = true;  // the scene changes; a new home scene brings a fresh grid
    ModeLaunch::HandOff(mode->mode, level, ModeLaunch::ChallengeRace::Ladder);
    if (auto* ads = AdsController::instance.ptr()) {
        ads->HideAllBanners();
        ads->ShowInterstitial();
    }
    if (SceneLoader::Instance) SceneLoader::Instance->LoadNextScene();
    AudioManager::PlayIfPresent(MenuSounds::Forward);
    if (MainManager::instance) MainManager::instance->EnableLoading();
}

void LevelSelection::RewardedForCoin() {
    MainManager::RewardNo = MainManager::kCoinsReward;
    if (AdsController::instance) AdsController::instance->ShowRewarded();
}

void LevelSelection::BackButtonClick() {
    // A level on its way in keeps the grid: backing out under the loading screen would leave the
    // home panels out of step with the scene that follows.
    if (_stopClick) return;
    if (MainManager::instance) MainManager::instance->backButtonClick();
}
