#pragma once
// The results of the line-up race (Mode 7): the coin count-up, the finishing-position cup, the
// victory-chest bar, the double-coins video, and on to the next line-up or home. One per gameplay
// scene that holds the line-up race, on the results canvas object, registered in `Instance`; in every
// other mode it removes itself.
//
// The count-up, chest claim and doubling are the ones of LevelCompleteScript (ResultScreen).
// Our canvases are drawn over the screen without a camera, so the screen never needs to be given
// the rendering camera.

#include <array>
#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Routine.h"
#include "core/Statics.h"
#include "race/LevelCompleteScript.h"

namespace engine {
class Canvas;
class SkeletonAnimation;
class Slider;
class Text;
}  // namespace engine

class LeaderBoardComplete final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kSetScoreValues = "SetScoreValues";

    /// The reward selector of this screen's double-coins video (see RewardDispatch).
    static constexpr int kDoubleCoinsReward = 13;
    /// Depth (z) the cup camera moves to while the cup shows.
    static constexpr float kCupCameraZ = -21.0f;

    /// Opens a new result: the double-coins offer back, and the count-up (SetScoreValues) from 0;
    /// a count-up still running is dropped.
    void SetScore();
    /// Shows the cup of the player's finishing position and plays its animation once.
    void CorvelCupShow();
    /// The next line-up race through the line-up screen (ignored while the ad layer holds replays back).
    void NextButtonClick();
    /// Back to the home scene's level selection.
    void LevelSelectionClick();
    /// Opens a victory chest and takes 10 from "VictoryChest".
    void ClaimVictoryChest();
    /// Asks for the double-coins video (reward kDoubleCoinsReward), once per result.
    void DoubleCoinRewarded();
    /// The video was watched: the race's coins doubled, paid and saved at once. Throws (changing
    /// nothing) without a DataManager, so the reward stays pending.
    void RewardedWatchedForDoubleCoins();

    /// The count-up routine: one step a frame.
    engine::Routine SetScoreValues();

    /// Registers `Instance` and its reward; removes its own object outside Mode 7.
    void Awake() override;

    static inline engine::Static<engine::Ref<LeaderBoardComplete>> Instance;

    /// Shown values: [0] fruit coins, [1] wood coins, [2] time coins, [3] total.
    std::array<float, 4> _scoreValue{};
    /// The count-up has finished.
    bool _scoreCalculated = false;
    /// The first three values are done; the total is counting.
    bool _scorePartialCalculated = false;
    engine::Ref<engine::Text> fruitBoxText;
    engine::Ref<engine::Text> woodBoxText;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> totalText;
    ResultScreen::DoubleCoinsOffer doubleCoins;
    /// Victory-chest progress and its "n/10" label.
    engine::Ref<engine::Slider> chestSlider;
    engine::Ref<engine::Text> chestAmountText;
    engine::Ref<engine::GameObject> chestClaimButton;
    /// The finishing-position cup: its object, its skeleton (skins "1", "2", …) and the animation
    /// it plays once.
    engine::Ref<engine::GameObject> cup;
    engine::Ref<engine::SkeletonAnimation> corvelCup;
    std::string cupAnimation;
    /// The screen's own canvas.
    engine::Ref<engine::Canvas> canvasReference;

private:
    void SetOwnCanvas(bool enabled);
};
