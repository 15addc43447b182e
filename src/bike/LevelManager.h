#pragma once
// The race's notice board: owns the boost charges and the boost button, the race-finished flag
// `Comp`, the animated voice-over banner and the rank reset of the line-up race. One per gameplay
// scene, registered in `instance` before its first frame.

#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Routine.h"
#include "core/Statics.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

class LevelManager final : public engine::Behaviour {
public:
    /// The reward selector of the pause menu's coins video (RewardedVideoForPause).
    static constexpr int kPauseCoinsReward = 5;
    // Delayed calls and routines by name.
    static constexpr std::string_view kBootAnimationDelay = "BootAnimationDelay";
    static constexpr std::string_view kMainNotification = "MainNotification";
    static constexpr std::string_view kOfferCoinsAgain = "OfferCoinsAgain";

    /// Seconds before a boost button with no charge left greys out.
    static constexpr float kBoostButtonFade = 1.0f;
    /// Banner timing (scaled seconds): the text grows in kBannerTextDelay after the backdrop, both
    /// shrink kBannerHoldSeconds after that, and a new banner may start kBannerFreeSeconds later.
    static constexpr float kBannerTextDelay = 0.15f;
    static constexpr float kBannerHoldSeconds = 0.5f;
    static constexpr float kBannerFreeSeconds = 0.3f;
    /// Coins the pause-menu rewarded video pays.
    static constexpr int kPauseRewardCoins = 2500;

    /// Uses a boost charge, unless none is left or a boost is running.
    void ApplyBoost();
    /// One more boost charge (a boost zone).
    void BoostText();
    /// Animates the voice-over banner (set its text and colour first). While one is animating, a new
    /// request only leaves the text changed.
    void MainNotificationPopUP();
    /// Line-up race only: the player's rank back to 1 of 1.
    void ResetRaceValues();
    /// Pays the pause-menu rewarded video and confirms it.
    void PauseReward();
    /// Shows "+N Flip" growing in over 1 s.
    void FlipTextPopUp(int flip);
    /// Asks for the pause-menu rewarded video; its button stays pressed until the video is over.
    void RewardedVideoForPause();

    // --- Delayed calls by name ---
    void BootAnimationDelay();

    void Awake() override;
    /// Registers `instance` and hides the boost buttons the mode has no use for.
    void Start() override;

    static inline engine::Static<engine::Ref<LevelManager>> instance;
    /// Boost charges for the boost button; kept across levels of one scene.
    static inline engine::Static<int> BoostCount{0};
    /// The player's rank and the field size of the line-up race.
    static inline engine::Static<int> playerPosition{1};
    static inline engine::Static<int> TotalPlayers{1};

    /// A button boost is running.
    bool boostApplied = false;
    /// The player has crossed the finish.
    bool Comp = false;
    /// The banner animation is free.
    bool MainNotificationCanDisplay = true;

    // --- Scene references ---
    engine::Ref<engine::Text> VoiceOverText;
    engine::Ref<engine::Image> MainPopUpImage;
    /// Boost buttons of the two layouts; children 0 and 4 of BoostButton, 0 and 1 of BoostButton2
    /// are their active-state parts.
    engine::Ref<engine::GameObject> BoostButton;
    engine::Ref<engine::GameObject> BoostButton2;
    /// Speed lines during a boost.
    engine::Ref<engine::GameObject> SpeedEffectPannel;
    engine::Ref<engine::Text> flipText;
    engine::Ref<engine::GameObject> LevelNoText;
    /// The checkpoint banner.
    engine::Ref<engine::Animator> CPText;
    /// The pause menu's coins-video button.
    engine::Ref<engine::Button> freeCoinsButton;

private:
    /// The banner's grow, hold and shrink.
    engine::Routine MainNotification();
    /// The coins-video button takes presses again once its video is over.
    engine::Routine OfferCoinsAgain();
    /// Writes BoostCount into both boost labels.
    void ShowBoostCount();
    /// Shows or hides the active-state parts of both boost buttons.
    void SetBoostParts(bool visible);
};
