#pragma once
// The level-complete screen and the PvP race-result screen: counts up the race's coins, fills the
// victory-chest bar, offers the double-coins video and leads on to the next level, a replay or the
// level selection. It also pays the fail screen's skip-level video. One per gameplay scene, on the
// screen's canvas object, registered in `Instance`; in the line-up race (Mode 7) it removes itself,
// whose results are LeaderBoardComplete's.
//
// The race controller opens the screen (shows its canvas, then SetScore); the buttons call the
// public operations. The parts both score screens share (count-up, chest claim, doubling, the way
// home) are in `ResultScreen` below.
// Our canvases are drawn over the screen without a camera, so the screen never needs to be given
// the rendering camera.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Routine.h"
#include "core/Statics.h"

namespace engine {
class Animation;
class Button;
class Canvas;
class Slider;
class Text;
}  // namespace engine

class LeaderBoardComplete;

namespace ResultScreen {

/// The double-coins video of one result screen: offered once per result. Its button looks pressed
/// and takes no press from the press until the video is over, and goes once the coins are doubled.
struct DoubleCoinsOffer {
    /// Name of the routine OfferAgainAfterVideo runs as on its screen.
    static constexpr std::string_view kOfferAgainAfterVideo = "OfferAgainAfterVideo";

    engine::Ref<engine::Button> button;
    bool doubled = false;

    /// A new result: offered again.
    void Open();
    /// The button was pressed: false (ask for nothing) when the coins are already doubled.
    bool Press();
    /// Once the video is over (AdsController::VideoOver), takes presses again unless the coins
    /// were doubled meanwhile.
    engine::Routine OfferAgainAfterVideo();
};

}  // namespace ResultScreen

class LevelCompleteScript final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kEnablePause = "EnablePause";
    static constexpr std::string_view kSetScoreValues = "SetScoreValues";

    /// Reward selectors this screen offers and pays (see RewardDispatch).
    static constexpr int kDoubleCoinsReward = 2;
    static constexpr int kSkipLevelReward = 4;
    /// Scaled seconds after a replay before the pause button works again.
    static constexpr float kPauseBlockSeconds = 2.5f;

    /// Where Next (or a skipped level) leads in a mode with a level ladder.
    struct NextStep {
        /// The ladder is done: back to the main menu.
        bool home = false;
        /// MainManager::CurrentLevel from now on.
        int level = 0;
    };
    /// The step after `level` in `mode`: Campaign ends at 60, Fun 50, Sky High 30, Missile Attack 35
    /// (home with the level one past the end); Challenge ends at 30 or above (home, level kept). Any
    /// other mode just goes one level on.
    static NextStep StepAfter(int mode, int level);

    // --- Called by the race controller ---
    /// Opens a new result: the stars and the double-coins offer back, and the count-up
    /// (SetScoreValues) from 0; a count-up still running is dropped.
    void SetScore();
    /// PvP: the winner's cup with "Sheild", or the loser's cup (and a later crash only respawns).
    void CheckRaceResult();

    // --- Buttons ---
    /// Next level (table by mode), ignored while the ad layer holds replays back.
    void NextButtonClick();
    /// The same for the PvP screen, which hides the banners later (just before the top banner).
    void NextPVP();
    /// Replays the level from its start with a fresh clock, once the count-up has finished.
    void RestartButtonClick();
    /// Back to the home scene's level selection, once the count-up has finished.
    void LevelSelectionClick();
    /// Asks for the double-coins video (reward kDoubleCoinsReward), once per result.
    void RewardedVideo();
    /// Opens a victory chest and takes 10 from "VictoryChest".
    void ClaimVictoryChest();
    /// Shows NextBtn (the entry animation's last frame).
    void ActivateNextButton();
    /// Opens `url` when the device has a network; nothing otherwise.
    void GameLink(const std::string& url);

    // --- Rewards ---
    /// Doubles the race's coins (TotalReward), pays the second half at once and saves it. Throws
    /// (changing nothing) without a DataManager, so the reward stays pending.
    void DoubleCoinRewarded();
    /// Skips to the next level; at a mode's last level it goes home like Next does.
    void SkipLevelSuccessful();

    /// The count-up routine: one step a frame.
    engine::Routine SetScoreValues();

    /// Registers `Instance` and the rewards it pays; removes its own object in Mode 7.
    void Awake() override;

    /// The last one created.
    static inline engine::Static<engine::Ref<LevelCompleteScript>> Instance;

    // --- Fields, in the scene's order ---
    /// Revealed by ActivateNextButton.
    engine::Ref<engine::GameObject> NextBtn;
    /// Shown values: [0] fruit coins, [1] wood coins, [2] time coins, [3] total.
    std::array<float, 4> _scoreValue{};
    /// Decorations hidden when the screen is left and shown again with the next result.
    std::vector<engine::Ref<engine::GameObject>> starsOnCompleteObject;
    ResultScreen::DoubleCoinsOffer doubleCoins;
    /// The count-up has finished; Restart and Level Selection wait for it.
    bool _scoreCalculated = false;
    /// The first three values are done; the total is counting.
    bool _scorePartialCalculated = false;
    engine::Ref<engine::Text> fruitBoxText;
    engine::Ref<engine::Text> woodBoxText;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> totalText;
    /// The screen's entry animation.
    engine::Ref<engine::Animation> startOnComplete;
    /// Victory-chest progress and its "n/10" label.
    engine::Ref<engine::Slider> chestSlider;
    engine::Ref<engine::Text> chestAmountText;
    engine::Ref<engine::GameObject> chestClaimButton;
    /// Glow behind the winner's cup.
    engine::Ref<engine::GameObject> shine;
    /// [0] the PvP winner's cup, [1] the loser's.
    std::array<engine::Ref<engine::GameObject>, 2> raceResultCup;
    /// The screen's own canvas.
    engine::Ref<engine::Canvas> canvasReference;

private:
    /// Next and NextPVP; they differ only in when the banners are hidden.
    void Next(bool hideBannersFirst);
    /// The ladder is done: the main menu with `level` as the current level.
    void LeaveAtLastLevel(int level);
    void SetOwnCanvas(bool enabled);
};

/// What the score screens (LevelCompleteScript, LeaderBoardComplete) and the fail screen share.
namespace ResultScreen {

/// Victories that buy one victory chest (ChestRewards::kVictoryChest).
inline constexpr int kVictoriesPerChest = 10;
inline constexpr std::string_view kDoubledText = "YOU HAVE \"DOUBLED YOUR COINS\" SUCCESSFULLY";
inline constexpr std::string_view kSkippedText = "YOU HAVE \"SKIPPED LEVEL\" SUCCESSFULLY";

/// Entry points of the chest screen and the line-up screen. The line-up screen sets its hook when
/// it is created; while it is empty the call logs and does nothing.
struct Links final {
    /// MultiplayerSeletionScreen.Instance.SetData().
    static inline engine::Static<std::function<void()>> lineUpSetData;

    /// ChestRewards.Instance.GiveChest(id), then ShowChest(); logged when the scene has no chest screen.
    static void GiveAndShowChest(int chestId);
    static void LineUpSetData();
};

/// The ad layer lets Next and Restart through (true without an ad layer).
bool CanDoNextReplay();
void HideAllBanners();
/// The small banner at the top (races).
void ShowTopBanner();
/// The full-screen loading cover of the race controller.
void LoadingCoverOn();
/// The race controller's clock routine stops (so a new level never runs two).
void StopRaceClock();
/// Every race sound but "Theme" stops.
void StopRaceSoundsButTheme();
/// "Forward" on the menu sound player when sound is on.
void PlayForwardIfSoundOn();
/// With sound on: every race sound but "Theme" stops and "Forward" plays.
void ButtonSoundsIfSoundOn();
/// The confirmation panel with `text`.
void Acknowledge(std::string_view text);
/// Whole coins as shown on the screens ("460").
std::string Coins(float value);

/// Leaves for the home scene's level selection: the race values reset, an unfinished level
/// released, the home panel chosen, sounds stopped, the loading cover up. `hideBeforeLeaving` (the
/// fail panel) goes before the load is asked for.
void LeaveForLevelSelection(const engine::Ref<engine::Canvas>& hideBeforeLeaving);

/// Doubles TotalReward once per offer, shows it in `totalText`, pays the added half, saves the
/// currency and takes the offer's button away. Throws std::runtime_error, changing nothing, when
/// there is no DataManager to pay into.
void DoubleCoins(const engine::Ref<engine::Text>& totalText, DoubleCoinsOffer& offer);

/// Takes one chest's worth off "VictoryChest", opens the chest, and shows the rest on the bar.
void ClaimVictoryChest(const engine::Ref<engine::GameObject>& claimButton,
                       const engine::Ref<engine::Slider>& slider,
                       const engine::Ref<engine::Text>& amountText);

/// The count-up both score screens run, one step a frame: the chest bar and the three part values
/// first, then the total. `Screen` has the score fields of LevelCompleteScript.
template <class Screen>
engine::Routine CountUp(Screen& screen);
extern template engine::Routine CountUp<LevelCompleteScript>(LevelCompleteScript&);
extern template engine::Routine CountUp<LeaderBoardComplete>(LeaderBoardComplete&);

}  // namespace ResultScreen
