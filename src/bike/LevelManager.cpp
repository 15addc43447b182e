/*
 * Adds and spends boost charges, keeps both layouts' boost buttons and labels in step with the
 * count, and runs the voice-over banner and the pause menu's coins video. The count is static, so
 * a new instance can start with charges in hand. Button changes that must wait go through a named
 * delayed call registered in Awake, while the banner and the video wait run as routines. Labels
 * and the pulse animation belong to the GamePlay HUD and are reached through its static reference.
 */
#include "bike/LevelManager.h"

#include <initializer_list>

#include "ads/AdsController.h"
#include "animation/Animation.h"
#include "animation/Tween.h"
#include "bike/Bike_Body_script.h"
#include "bike/CameraFollow2D.h"
#include "bike/GamePlay.h"
#include "core/Saturating.h"
#include "home/MainManager.h"
#include "race/GameplayManager.h"
#include "services/Log.h"
#include "state/DataManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

// A null parent or an index past the last child is skipped, so layouts with fewer children are
// tolerated.
void SetChildren(const engine::Ref<engine::GameObject>& parent, std::initializer_list<int> children,
                 bool active) {
    if (!parent) return;
    engine::Transform& t = parent->transform();
    for (int child : children)
        if (child < t.childCount()) t.GetChild(child).gameObject().SetActive(active);
}

void PlayLevelClip(const engine::Ref<engine::GameObject>& object, std::string_view clip) {
    if (!object) return;
    if (auto* animation = object->GetComponent<engine::Animation>()) animation->Play(clip);
}

}  // namespace

// The charge is taken after the boost is requested. Spending the last one hides the outer part of
// each button at once and leaves child 0 for the delayed call, so the click animation has a second
// to play.
void LevelManager::ApplyBoost() {
    if (BoostCount <= 0 || boostApplied) return;
    PlayLevelClip(BoostButton, "Boost-Click");
    PlayLevelClip(BoostButton2, "Boost-Click");
    if (Bike_Body_script::instance) Bike_Body_script::instance->BoostByUser();
    BoostCount -= 1;
    ShowBoostCount();
    if (BoostCount == 0) {
        SetChildren(BoostButton, {4}, false);
        SetChildren(BoostButton2, {1}, false);
        Invoke(kBootAnimationDelay, kBoostButtonFade);
    }
}

// Checks the count again because a charge may have been picked up during the delay: still at 0,
// child 0 goes too; otherwise the parts hidden by ApplyBoost come back.
void LevelManager::BootAnimationDelay() {
    if (BoostCount == 0) {
        SetChildren(BoostButton, {0}, false);
        SetChildren(BoostButton2, {0}, false);
    } else {
        SetChildren(BoostButton, {4}, true);
        SetChildren(BoostButton2, {1}, true);
    }
}

// Only the step from 0 to 1 has to restore the button parts. The pulse starts with the fourth
// charge, since the count is raised before the test against 3.
void LevelManager::BoostText() {
    BoostCount += 1;
    if (BoostCount == 1) SetBoostParts(true);
    if (BoostCount > 0) {
        if (BoostCount > 3 && GamePlay::ins && GamePlay::ins->hudAnimation[2])
            GamePlay::ins->hudAnimation[2]->Play("PulseAnimation");
        const bool flipped = PrefKeys::flipControls.Get() == 1;
        if (const auto& button = flipped ? BoostButton2 : BoostButton) button->SetActive(true);
    }
    ShowBoostCount();
}

void LevelManager::ShowBoostCount() {
    GamePlay* hud = GamePlay::ins.ptr();
    if (!hud) return;
    const std::string count = std::to_string(BoostCount.get());
    if (hud->BoostText) hud->BoostText->text = count;
    if (hud->BoostText2) hud->BoostText2->text = count;
}

void LevelManager::SetBoostParts(bool visible) {
    SetChildren(BoostButton, {0, 4}, visible);
    SetChildren(BoostButton2, {0, 1}, visible);
}

// The flag drops before the routine starts, so a second request cannot run a competing animation;
// the routine raises it again at its end.
void LevelManager::MainNotificationPopUP() {
    if (!MainNotificationCanDisplay) return;
    MainNotificationCanDisplay = false;
    StartCoroutine(kMainNotification, MainNotification());
}

// Timeline from the start: backdrop grows at 0 s, text at 0.15 s, both begin to shrink at 0.65 s,
// and the flag is free at 0.95 s.
engine::Routine LevelManager::MainNotification() {
    engine::Transform* backdrop = MainPopUpImage ? &MainPopUpImage->transform() : nullptr;
    if (backdrop) {
        // The previous shrink lasts until 1.15 s but a new banner may start from 0.95 s, so a
        // leftover tween must be killed or it would pull the scale back to 0.
        engine::Tween::Kill(*backdrop);
        engine::Tween::Scale(*backdrop, 1.0f, 0.3f)->SetEase(engine::Ease::OutQuad);
    }
    co_await engine::Wait(kBannerTextDelay);
    engine::Transform* text = VoiceOverText ? &VoiceOverText->transform() : nullptr;
    if (text) {
        engine::Tween::Kill(*text);
        engine::Tween::Scale(*text, 1.0f, 0.5f)->SetEase(engine::Ease::OutElastic);
    }
    co_await engine::Wait(kBannerHoldSeconds);
    // Re-read: the banner's parts may have gone with the scene while we waited.
    for (engine::Transform* part : {MainPopUpImage ? &MainPopUpImage->transform() : nullptr,
                                    VoiceOverText ? &VoiceOverText->transform() : nullptr}) {
        if (part) engine::Tween::Scale(*part, 0.0f, 0.5f)->SetEase(engine::Ease::InExpo);
    }
    co_await engine::Wait(kBannerFreeSeconds);
    MainNotificationCanDisplay = true;
}

void LevelManager::ResetRaceValues() {
    if (PrefKeys::Mode.Get() != GameModes::kMultiplayer) return;
    playerPosition = 1;
    TotalPlayers = 1;
    if (CameraFollow2D::instance && CameraFollow2D::instance->PlayerPositionText)
        CameraFollow2D::instance->PlayerPositionText->text = "1<size= 40><sup>st</sup>";
}

void LevelManager::PauseReward() {
    if (AdsController::instance) AdsController::instance->ShowMedBanner();
    if (DataManager* data = DataManager::Instance.ptr()) {
        // The saturating add holds the balance at its limit instead of overflowing; the save
        // follows so that the new total is what gets stored.
        engine::AddSaturating(data->localCurrency.coins, kPauseRewardCoins);
        data->SaveCurrency();
    }
    if (GameplayManager* race = GameplayManager::Instance.ptr()) {
        if (race->acknowledgementText)
            race->acknowledgementText->text = "YOU HAVE GOT \"2500 COINS\" SUCCESSFULLY";
        race->OpenAcknowledgePanel();
    }
}

void LevelManager::FlipTextPopUp(int flip) {
    if (!flipText) return;
    flipText->text = fmt::format("+{0} Flip", flip);
    // Two yoyo loops of 1 s each: the text grows to full size, then returns to its starting scale,
    // 2 s in all.
    engine::Tween::Scale(flipText->transform(), 1.0f, 1.0f)
        ->SetEase(engine::Ease::OutQuint)
        ->SetLoops(2, engine::LoopType::Yoyo);
}

void LevelManager::RewardedVideoForPause() {
    // The selector is set before the video is requested, so it already names this reward when the
    // video is shown.
    MainManager::RewardNo = kPauseCoinsReward;
    if (freeCoinsButton) freeCoinsButton->interactable = false;
    if (AdsController* ads = AdsController::instance.ptr()) {
        ads->HideAllBanners();
        ads->ShowRewarded();
    }
    StartCoroutine(kOfferCoinsAgain, OfferCoinsAgain());
}

engine::Routine LevelManager::OfferCoinsAgain() {
    // The button is checked again after the wait, as it may have gone with the scene meanwhile.
    co_await AdsController::VideoOver();
    if (freeCoinsButton) freeCoinsButton->interactable = true;
}

void LevelManager::Awake() {
    RegisterInvokable(kBootAnimationDelay, [this] { BootAnimationDelay(); });
}

void LevelManager::Start() {
    instance = this;
    const int mode = PrefKeys::Mode.Get();
    if (mode == GameModes::kPvp && LevelNoText) LevelNoText->SetActive(false);
    if (mode == GameModes::kCampaign || mode == GameModes::kFun || mode == GameModes::kChallenge) {
        // These modes boost only through zones.
        if (BoostButton) BoostButton->SetActive(false);
        if (BoostButton2) BoostButton2->SetActive(false);
    } else if (BoostCount == 0) {
        // With charges carried over, this branch is skipped and the parts keep their scene state.
        SetBoostParts(false);
    }
}
