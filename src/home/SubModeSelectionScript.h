#pragma once
// The sub-mode list: Campaign, PvP, Missile Attack, Sky High and Fun. A choice covers the list, plays
// its button's clip and hands the move to MainManager.

#include <array>
#include <string_view>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Statics.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

class SubModeSelectionScript final : public engine::Behaviour {
public:
    /// Clips by animation player (0 Campaign, 1 PvP, 2 Missile Attack, 3 Sky High, 4 Fun): the entry of
    /// the list and the press of the button.
    static constexpr std::array<std::string_view, 5> kEntryClips = {
        "CampaignModeStart", "MultiplayerModeStart", "MissileModeStart", "SkyHighModeStart", "FunModeStart"};
    static constexpr std::array<std::string_view, 5> kChoiceClips = {
        "CampaignModeClick", "MultiplayerModeClick", "MissileModeClick", "SkyHighModeClick", "FunModeClick"};

    /// The entry clips of the five sub-mode buttons.
    void StartingAnimationPlay();
    void CampaignButtonClick();
    void PvpButtonClick();
    void MissileAttackClick();
    void SkyHighButtonClick();
    void FunGameButtonClick();
    void BackButtonClick();

    void Awake() override;

    /// One animation player per button: 0 Campaign, 1 PvP, 2 Missile Attack, 3 Sky High, 4 Fun.
    std::array<engine::Ref<engine::Animation>, 5> animationClip;
    engine::Ref<engine::GameObject> coverImage;

    static inline engine::Static<engine::Ref<SubModeSelectionScript>> Instance;
};
