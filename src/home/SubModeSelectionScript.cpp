/*
 * Maps each button to a player index and a MainManager move, then sends both through Choose. The
 * index picks the same slot in animationClip, kEntryClips and kChoiceClips, so reordering one
 * array means reordering all three. Back goes straight to MainManager, without the cover or a
 * clip.
 */
#include "home/SubModeSelectionScript.h"

#include <cstddef>

#include "animation/Animation.h"
#include "core/GameObject.h"
#include "home/MainManager.h"
#include "services/Log.h"

namespace {

/// Covers the list, plays the button's clip on its player and hands `move` to the controller.
void Choose(SubModeSelectionScript& list, std::size_t player, int move) {
    engine::SetActive(list.coverImage, true);
    // A missing player costs only the clip; the move below is still handed on. The index is not
    // range-checked, so it must stay within 0 to 4.
    if (auto* animation = list.animationClip[player].get())
        animation->Play(SubModeSelectionScript::kChoiceClips[player]);
    if (MainManager::instance) MainManager::instance->ForwardBtnClick(move);
}

}  // namespace

void SubModeSelectionScript::StartingAnimationPlay() {
    // Empty slots are skipped, so a list with fewer buttons still animates the ones it has.
    for (std::size_t player = 0; player < animationClip.size(); ++player)
        if (auto* animation = animationClip[player].get()) animation->Play(kEntryClips[player]);
}

void SubModeSelectionScript::CampaignButtonClick() {
    Choose(*this, 0, MainManager::kCampaignMove);
}

void SubModeSelectionScript::PvpButtonClick() {
    Choose(*this, 1, MainManager::kPvpMove);
}

void SubModeSelectionScript::MissileAttackClick() {
    Choose(*this, 2, MainManager::kMissileAttackMove);
}

void SubModeSelectionScript::SkyHighButtonClick() {
    Choose(*this, 3, MainManager::kSkyHighMove);
}

void SubModeSelectionScript::FunGameButtonClick() {
    engine::Log::Info("FUN GAME CLICKED");
    Choose(*this, 4, MainManager::kFunMove);
}

void SubModeSelectionScript::BackButtonClick() {
    if (MainManager::instance) MainManager::instance->backButtonClick();
}

void SubModeSelectionScript::Awake() {
    // A list that wakes later takes over this reference.
    Instance = this;
}
