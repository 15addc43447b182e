#pragma once
// The mode list: Multiplayer, Challenge and the sub-modes, plus the two shop buttons. A choice covers
// the list, plays its button's clip and hands the move to MainManager.

#include <array>
#include <string_view>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Statics.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

class ModeSelectionScript final : public engine::Behaviour {
public:
    /// Clips by animation player (0 Multiplayer, 1 Challenge, 2 sub-modes): the entry of the list and
    /// the press of the button.
    static constexpr std::array<std::string_view, 3> kEntryClips = {"MPmultiplayerEntry", "MPchallengeEntry",
                                                                    "MPfusionEntry"};
    static constexpr std::array<std::string_view, 3> kChoiceClips = {"MPmultiplayer", "MPchallenge",
                                                                     "FusionExit"};

    /// The entry clips of the three mode buttons.
    void PlayStartingAnimation();
    void MultiplayerButtonClick();
    void ChallengeButtonClick();
    void ModeFusionClick();
    void CoinClick();
    void GemClick();
    void BackButtonClick();

    void Awake() override;

    /// One animation player per mode button: 0 Multiplayer, 1 Challenge, 2 sub-modes.
    std::array<engine::Ref<engine::Animation>, 3> animationClip;
    /// Blocks the list while a choice runs; the back moves hide it again.
    engine::Ref<engine::GameObject> coverImage;

    static inline engine::Static<engine::Ref<ModeSelectionScript>> Instance;
};
