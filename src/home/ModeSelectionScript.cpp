/*
 * Turns each press on the mode list into a single call on MainManager, which carries out the move.
 * The three mode buttons share Choose, where one number picks both the animation player and its
 * clip. The shop and back buttons skip the cover and the clip and go straight to the controller.
 */
#include "home/ModeSelectionScript.h"

#include <cstddef>

#include "animation/Animation.h"
#include "core/GameObject.h"
#include "home/MainManager.h"

namespace {

/// Covers the list, plays the button's clip on its player and hands `move` to the controller.
void Choose(ModeSelectionScript& list, std::size_t player, int move) {
    engine::SetActive(list.coverImage, true);
    if (auto* animation = list.animationClip[player].get())
        animation->Play(ModeSelectionScript::kChoiceClips[player]);
    if (MainManager::instance) MainManager::instance->ForwardBtnClick(move);
}

}  // namespace

void ModeSelectionScript::PlayStartingAnimation() {
    // Player and clip pair up by index, so a new order in animationClip needs the same order in
    // both clip tables. An empty slot is skipped.
    for (std::size_t player = 0; player < animationClip.size(); ++player)
        if (auto* animation = animationClip[player].get()) animation->Play(kEntryClips[player]);
}

void ModeSelectionScript::MultiplayerButtonClick() {
    Choose(*this, 0, MainManager::kMultiplayerMove);
}

void ModeSelectionScript::ChallengeButtonClick() {
    Choose(*this, 1, MainManager::kChallengeMove);
}

void ModeSelectionScript::ModeFusionClick() {
    Choose(*this, 2, MainManager::kSubModesMove);
}

void ModeSelectionScript::CoinClick() {
    if (MainManager::instance) MainManager::instance->ForwardBtnClick(MainManager::kModeCoinShop);
}

void ModeSelectionScript::GemClick() {
    if (MainManager::instance) MainManager::instance->ForwardBtnClick(MainManager::kModeGemShop);
}

void ModeSelectionScript::BackButtonClick() {
    if (MainManager::instance) MainManager::instance->backButtonClick();
}

void ModeSelectionScript::Awake() {
    Instance = this;
}
