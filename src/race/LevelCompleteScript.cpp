/*
 * Drives the level-complete screen and holds the ResultScreen helpers that the line-up results
 * share with it. SetScore starts CountUp, which first counts the three coin parts and the chest
 * bar, then the total, and finally sets _scoreCalculated; restart and level selection wait for
 * that flag, and each exit clears it so that the next result can count. Next and the skip reward
 * take the following level from StepAfter and either load it through GameplayManager or go home.
 * Video rewards arrive through RewardDispatch, which looks the screen up by Instance.
 */
#include "race/LevelCompleteScript.h"
#include "race/LevelProgress.h"

#include <stdexcept>

#include "ads/AdmobController.h"
#include "ads/AdsController.h"
#include "ads/RewardDispatch.h"
#include "animation/Animation.h"
#include "bike/Bike_Body_script.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/Runtime.h"
#include "core/Saturating.h"
#include "core/Services.h"
#include "core/Time.h"
#include "home/MainManager.h"
#include "home/WebLinks.h"
#include "opponents/Bike_Controller_enemy.h"
#include "race/AudioManager.h"
#include "race/Checkpoint.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "race/LeaderBoardComplete.h"
#include "rewards/ChestRewards.h"
#include "services/Log.h"
#include "services/Random.h"
#include "state/DataManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Slider.h"
#include "ui/Text.h"

using engine::Log;

namespace {

// Null when no race controller is registered, so callers test it before use.
GameplayManager* CompleteRace() {
    return GameplayManager::Instance.ptr();
}

/// The screen the dispatch pays into; throws when it is not in the loaded scene, so the dispatch
/// keeps the reward for a later try.
LevelCompleteScript& LiveCompleteScreen() {
    if (LevelCompleteScript* screen = LevelCompleteScript::Instance.ptr()) return *screen;
    throw std::runtime_error("LevelCompleteScript is not in the loaded scene");
}

/// Modes with a level ladder: the last level, and whether finishing it keeps the level number.
struct Ladder {
    int mode;
    int lastLevel;
    bool keepsLevelAtEnd;
};
// PvP and the line-up race are not listed because they choose their next race from their own
// progress keys.
constexpr std::array<Ladder, 5> kLadders{{
    {GameModes::kCampaign, 60, false},
    {GameModes::kFun, 50, false},
    {GameModes::kSkyHigh, 30, false},
    {GameModes::kMissileAttack, 35, false},
    {GameModes::kChallenge, 30, true},
}};

/// One count-up step of a shown value towards `target`. The factor deltaTime × (target − value) + 1
/// is 1 or more for any higher target, so a higher target is reached in one frame.
float Towards(float value, float target) {
    // From 0 towards 20 in a 0.02 s frame the factor is 0.02 × 20 + 1 = 1.4, already past the 1
    // that stands for the target. With the value at its target the factor is exactly 1 and nothing
    // moves.
    return engine::Mathf::Lerp(value, target, engine::Time::deltaTime() * (target - value) + 1.0f);
}

void Show(const engine::Ref<engine::Text>& label, float value) {
    if (label) label->text = ResultScreen::Coins(value);
}

/// "7/10": the chest bar's label (a whole number prints without decimals).
std::string ChestLabel(float victories) {
    return fmt::format("{}/{}", victories, ResultScreen::kVictoriesPerChest);
}

}  // namespace

// --- LevelCompleteScript ---

LevelCompleteScript::NextStep LevelCompleteScript::StepAfter(int mode, int level) {
    // Campaign level 59 gives {false, 60} and level 60 gives {true, 61}, one past the end.
    // Challenge level 30 gives {true, 30} because that ladder keeps its number. A level beyond the
    // last is treated like the last.
    for (const Ladder& ladder : kLadders) {
        if (ladder.mode != mode) continue;
        if (level < ladder.lastLevel) return {false, level + 1};
        return {true, ladder.keepsLevelAtEnd ? level : ladder.lastLevel + 1};
    }
    // A mode without a ladder has no end here: the level just goes up by one.
    return {false, level + 1};
}

void LevelCompleteScript::Awake() {
    // Both rewards are registered in every mode, before the object may remove itself. The handlers
    // look the screen up when they run instead of capturing this one.
    RewardDispatch::Register(kDoubleCoinsReward, [] { LiveCompleteScreen().DoubleCoinRewarded(); });
    RewardDispatch::Register(kSkipLevelReward, [] { LiveCompleteScreen().SkipLevelSuccessful(); });
    // RestartButtonClick invokes this by name to give the pause button back after its block.
    RegisterInvokable(kEnablePause, [] {
        if (GamePlay::ins) GamePlay::ins->canPauseGameplay = true;
    });
    if (PrefKeys::Mode.Get() == GameModes::kMultiplayer) {
        engine::Destroy(gameObject());  // the line-up race has its own results
        return;
    }
    Instance = this;
}

void LevelCompleteScript::SetScore() {
    for (const auto& star : starsOnCompleteObject) SetActive(star, true);
    doubleCoins.Open();
    // SetScore may be called while a count-up is still running; without the stop, two routines
    // would share one set of values.
    StopCoroutine(kSetScoreValues);
    StartCoroutine(kSetScoreValues, SetScoreValues());
}

engine::Routine LevelCompleteScript::SetScoreValues() {
    // The routine keeps a reference to this screen and writes its fields between frames, so the
    // screen must outlive it.
    return ResultScreen::CountUp(*this);
}

void LevelCompleteScript::CheckRaceResult() {
    // Any result other than kOpponentWon counts as a win. Both branches set both cups and the
    // shine, so the picture of an earlier race in the scene cannot remain.
    const bool playerWon = Bike_Controller_enemy::RaceResult != Bike_Controller_enemy::kOpponentWon;
    if (playerWon) {
        if (GamePlayAudioManager::instance) GamePlayAudioManager::instance->Play(RaceSounds::Sheild);
        SetActive(raceResultCup[0], true);
        SetActive(raceResultCup[1], false);
        SetActive(shine, true);  // a loss earlier in this scene hid it
        return;
    }
    SetActive(raceResultCup[1], true);
    SetActive(raceResultCup[0], false);
    SetActive(shine, false);
    // The race is over for the player: a crash behind the screen respawns instead of failing.
    if (Bike_Body_script::instance) Bike_Body_script::instance->islevelComplete = true;
}

void LevelCompleteScript::NextButtonClick() {
    Next(true);
}

// Differs from NextButtonClick only in when the banners go: here after the start event has been
// sent, there before anything else.
void LevelCompleteScript::NextPVP() {
    Next(false);
}

void LevelCompleteScript::Next(bool hideBannersFirst) {
    // Leaves before anything is changed, so a refused press can simply be repeated.
    if (!ResultScreen::CanDoNextReplay()) return;
    if (hideBannersFirst) ResultScreen::HideAllBanners();
    // CountUp ends at once while this flag is set, so it has to be cleared before the next result
    // opens.
    _scoreCalculated = false;
    if (startOnComplete) startOnComplete->Stop();
    for (const auto& star : starsOnCompleteObject) SetActive(star, false);
    ResultScreen::ButtonSoundsIfSoundOn();
    // The level load waits in scaled time and would hang at a time scale of 0.
    engine::Time::SetTimeScale(1.0f);
    GameplayManager* race = CompleteRace();
    if (race) race->FunnelEventStart();
    if (!hideBannersFirst) ResultScreen::HideAllBanners();
    // Comes after both places that hide the banners; shown earlier, it would be hidden again.
    ResultScreen::ShowTopBanner();
    ResultScreen::StopRaceClock();

    const int mode = PrefKeys::Mode.Get();
    if (mode == GameModes::kPvp) {
        // Past the last PvP level the next one is drawn at random and stored in both keys;
        // otherwise the key moves up by one. No level is loaded yet: the line-up screen opens and
        // its play button does that.
        if (PrefKeys::CurrentMultiplayer.Get() > LevelProgress::kPvpLevels) {
            PrefKeys::Index.Set(
                engine::Services::Get<engine::Random>().RandomInt(1, LevelProgress::kPvpLevels));
            PrefKeys::CurrentMultiplayer.Set(PrefKeys::Index.Get());
        } else {
            PrefKeys::CurrentMultiplayer.Add(1);
        }
        SetOwnCanvas(false);
        ResultScreen::Links::LineUpSetData();
        // The line-up's play button goes on with GameplayManager::PvpNextClick.
        if (race && race->multiplayerSelectionCanvas) race->multiplayerSelectionCanvas->SetEnabled(true);
        return;
    }
    // The line-up race and unknown modes stop here, with no level loaded and this canvas left as
    // it is.
    if (mode == GameModes::kMultiplayer || !GameModes::Find(mode)) return;

    const NextStep step = StepAfter(mode, MainManager::CurrentLevel);
    if (step.home) {
        LeaveAtLastLevel(step.level);
        return;
    }
    // Set before the load is requested, because the load builds the level that CurrentLevel names.
    MainManager::CurrentLevel = step.level;
    ResultScreen::LoadingCoverOn();
    if (race) race->NormalNextClick();
    SetOwnCanvas(false);
}

// Shared by Next and the skip reward. The stored level may be one past the ladder, and no level is
// loaded for it: the player goes to the main menu.
void LevelCompleteScript::LeaveAtLastLevel(int level) {
    MainManager::CurrentLevel = level;
    MainManager::CurrentSelect = MainManager::Selection::MainMenu;
    ResultScreen::LoadingCoverOn();
    if (GameplayManager* race = CompleteRace()) race->LeaveGamePlayToHome();
    SetOwnCanvas(false);
}

void LevelCompleteScript::RestartButtonClick() {
    // Ignored until the total has finished counting. Clearing the flag also makes a second press
    // do nothing.
    if (!_scoreCalculated) return;
    _scoreCalculated = false;
    // Pausing stays blocked during the reload; the delayed kEnablePause at the end lifts it.
    if (GamePlay::ins) GamePlay::ins->canPauseGameplay = false;
    ResultScreen::StopRaceSoundsButTheme();
    engine::Time::SetTimeScale(1.0f);
    ResultScreen::PlayForwardIfSoundOn();
    // The level again from its start with a fresh clock, after a completed race as after a lost
    // PvP race: the old clock stops, nothing of the old run is left, and the load resets the clock.
    ResultScreen::StopRaceClock();
    if (GameplayManager* race = CompleteRace()) {
        // LoadNextLevel expects the old level to be released already. The checkpoint is reset
        // before the load because the new bike is placed at Checkpoint::lastPoint.
        race->ReleaseAllDataForLevel();
        race->ReleaseAllEnemyFromMemory();
        Checkpoint::ResetLastPoint();
        race->NormalNextClick();
    }
    ResultScreen::LoadingCoverOn();
    SetOwnCanvas(false);
    ResultScreen::HideAllBanners();
    ResultScreen::ShowTopBanner();
    Invoke(kEnablePause, kPauseBlockSeconds);
}

void LevelCompleteScript::LevelSelectionClick() {
    if (!_scoreCalculated) return;
    _scoreCalculated = false;
    ResultScreen::LeaveForLevelSelection({});
    SetOwnCanvas(false);
}

// Only asks for the video; DoubleCoinRewarded pays once it has been watched.
void LevelCompleteScript::RewardedVideo() {
    if (!doubleCoins.Press()) return;
    // Chosen before the video starts, so that its reward is this screen's and not that of an
    // earlier request.
    MainManager::RewardNo = kDoubleCoinsReward;
    ResultScreen::HideAllBanners();
    if (AdsController::instance) AdsController::instance->ShowRewarded();
    // Gives the button back if the video ends without paying.
    StartCoroutine(ResultScreen::DoubleCoinsOffer::kOfferAgainAfterVideo, doubleCoins.OfferAgainAfterVideo());
}

void LevelCompleteScript::DoubleCoinRewarded() {
    ResultScreen::DoubleCoins(totalText, doubleCoins);
}

// Runs when the skip video was watched, so it also has to work from the fail screen, where no
// score was counted. That is why it does not test _scoreCalculated.
void LevelCompleteScript::SkipLevelSuccessful() {
    GameplayManager* race = CompleteRace();
    // The fail screen asked for the video; it goes with the level it failed.
    if (race && race->failPanel) race->failPanel->SetEnabled(false);
    const NextStep step = StepAfter(PrefKeys::Mode.Get(), MainManager::CurrentLevel);
    if (step.home) {
        // Past a mode's last level there is nothing to load: home, as Next does there.
        ResultScreen::Acknowledge(ResultScreen::kSkippedText);
        LeaveAtLastLevel(step.level);
        return;
    }
    MainManager::CurrentLevel = step.level;
    ResultScreen::LoadingCoverOn();
    ResultScreen::Acknowledge(ResultScreen::kSkippedText);
    ResultScreen::StopRaceClock();
    // Loads directly, without the scaled wait of NormalNextClick, so the time scale does not
    // matter to the start of the load.
    if (race) race->LoadNextLevel();
    SetOwnCanvas(false);
}

void LevelCompleteScript::ClaimVictoryChest() {
    ResultScreen::ClaimVictoryChest(chestClaimButton, chestSlider, chestAmountText);
}

void LevelCompleteScript::ActivateNextButton() {
    SetActive(NextBtn, true);
}

void LevelCompleteScript::GameLink(const std::string& url) {
    WebLinks::OpenWhenOnline(url, "Result screen");
}

void LevelCompleteScript::SetOwnCanvas(bool enabled) {
    if (canvasReference) canvasReference->SetEnabled(enabled);
}

// --- What the result screens share ---

namespace ResultScreen {

void Links::GiveAndShowChest(int chestId) {
    ChestRewards::GiveAndShow(chestId);
}

void Links::LineUpSetData() {
    // The line-up screen supplies this call. Without one the gap is logged and the caller carries
    // on, so its button still completes.
    if (!lineUpSetData.get()) {
        Log::Info("Result screen: no line-up screen in this scene; its data is not set");
        return;
    }
    lineUpSetData.get()();
}

bool CanDoNextReplay() {
    const AdsController* ads = AdsController::instance.ptr();
    // Without an ad layer nothing can hold a replay back, so the answer is yes.
    if (!ads || !ads->admobController) return true;
    return ads->admobController->canDoNextReplay;
}

void HideAllBanners() {
    if (AdsController::instance) AdsController::instance->HideAllBanners();
}

void ShowTopBanner() {
    if (AdsController::instance) AdsController::instance->ShowBanner(1);
}

// Only switches the cover on; LoadPlayerIntoMemory takes it off once the bike has been created.
void LoadingCoverOn() {
    GameplayManager* race = CompleteRace();
    if (!race) return;
    if (race->loadingPanel) race->loadingPanel->SetEnabled(true);
    if (race->loadingAnimation) race->loadingAnimation->SetEnabled(true);
}

void StopRaceClock() {
    // Each StartTimer call adds a routine, so a clock left running would tick beside the next
    // level's.
    if (GameplayManager* race = CompleteRace()) race->EndLoop();
}

void StopRaceSoundsButTheme() {
    if (GamePlayAudioManager::instance) GamePlayAudioManager::instance->StopGamePlayAudioWithoutTheme();
}

void PlayForwardIfSoundOn() {
    if (AudioManager::Music) AudioManager::PlayIfPresent(MenuSounds::Forward);
}

void ButtonSoundsIfSoundOn() {
    // With sound off nothing is stopped either, not only nothing played.
    if (!AudioManager::Music) return;
    StopRaceSoundsButTheme();
    PlayForwardIfSoundOn();
}

void Acknowledge(std::string_view text) {
    GameplayManager* race = CompleteRace();
    if (!race) return;
    // The text is set before the panel opens, so the panel does not appear with an earlier
    // message. Opening it also hides every banner.
    if (race->acknowledgementText) race->acknowledgementText->text = std::string(text);
    race->OpenAcknowledgePanel();
}

std::string Coins(float value) {
    // Rounds to a whole number for display only: 12.6 shows as "13" while the counted value keeps
    // its fraction.
    return fmt::format("{:.0f}", value);
}

void LeaveForLevelSelection(const engine::Ref<engine::Canvas>& hideBeforeLeaving) {
    LevelManager* board = LevelManager::instance.ptr();
    if (board) board->ResetRaceValues();
    GameplayManager* race = CompleteRace();
    // The level and opponents are released here unless a LevelManager exists and its Comp is set.
    if (race && !(board && board->Comp)) {
        race->ReleaseAllDataForLevel();
        race->ReleaseAllEnemyFromMemory();
    }
    using Selection = MainManager::Selection;
    // Steps one list back from the level list: to SubMode, or to Mode when LevelOfTraversing
    // equals kSubModeListDepth. Any other selection is kept.
    if (MainManager::CurrentSelect.get() == Selection::Levels)
        MainManager::CurrentSelect = MainManager::LevelOfTraversing != MainManager::kSubModeListDepth
                                         ? Selection::SubMode
                                         : Selection::Mode;
    if (GamePlayAudioManager::instance) GamePlayAudioManager::instance->StopGamePlayAudio();
    PlayForwardIfSoundOn();
    engine::Time::SetTimeScale(1.0f);
    HideAllBanners();
    LoadingCoverOn();
    if (hideBeforeLeaving) hideBeforeLeaving->SetEnabled(false);
    if (race) race->LeaveGamePlayToHome();
}

void DoubleCoinsOffer::Open() {
    // Cleared before the button test, so a new result can be doubled even on a screen without a
    // button.
    doubled = false;
    if (!button) return;
    button->gameObject().SetActive(true);
    button->interactable = true;
}

bool DoubleCoinsOffer::Press() {
    // A press does not set doubled; only the payment does. A video that ends unpaid can therefore
    // be asked for again.
    if (doubled) return false;
    if (button) button->interactable = false;
    return true;
}

engine::Routine DoubleCoinsOffer::OfferAgainAfterVideo() {
    co_await AdsController::VideoOver();
    // Both conditions are read after the wait, because the reward may have been paid while the
    // video ran.
    if (button && !doubled) button->interactable = true;
}

void DoubleCoins(const engine::Ref<engine::Text>& totalText, DoubleCoinsOffer& offer) {
    DataManager* data = DataManager::Instance.ptr();
    // Thrown before anything changes, so the dispatch can keep the reward and try again.
    if (!data) throw std::runtime_error("no DataManager to pay the doubled coins into");
    if (offer.doubled) return;  // a second video for one result pays nothing
    offer.doubled = true;
    if (offer.button) offer.button->gameObject().SetActive(false);
    // Read before the total is doubled, because only the extra half is still owed. With 150 coins
    // already paid, TotalReward becomes 300 and the balance gains 150 more. Both sums saturate
    // instead of overflowing.
    const int reward = GameplayManager::TotalReward;
    GameplayManager::TotalReward = engine::SaturatingAdd(reward, reward);
    if (totalText) totalText->text = std::to_string(GameplayManager::TotalReward.get());
    engine::AddSaturating(data->localCurrency.coins, reward);
    data->SaveCurrency();  // at once, like every other coin change
    Acknowledge(kDoubledText);
}

void ClaimVictoryChest(const engine::Ref<engine::GameObject>& claimButton,
                       const engine::Ref<engine::Slider>& slider,
                       const engine::Ref<engine::Text>& amountText) {
    Links::GiveAndShowChest(ChestRewards::kVictoryChest);
    // Expects at least kVictoriesPerChest victories and does not test for them; the claim button
    // is switched on only from that count. With 23 victories, 13 remain and the button stays; the
    // next claim leaves 3 and hides it.
    const int rest = PrefKeys::VictoryChest.Get() - kVictoriesPerChest;
    PrefKeys::VictoryChest.Set(rest);
    SetActive(claimButton, rest >= kVictoriesPerChest);
    if (slider) slider->SetValue(static_cast<float>(rest));
    if (amountText) amountText->text = ChestLabel(static_cast<float>(rest));
}

template <class Screen>
engine::Routine CountUp(Screen& screen) {
    const int victories = PrefKeys::VictoryChest.Get();
    // A finished result is left as it stands: the routine waits one frame and ends.
    if (screen._scoreCalculated) {
        co_await engine::NextFrame();
        co_return;
    }
    // Every result counts from 0, whatever the last one left on the screen.
    screen._scoreValue.fill(0.0f);
    screen._scorePartialCalculated = false;

    // Same order as the targets below and _scoreValue: fruit, wood, time. Changing one list alone
    // would put amounts under the wrong labels.
    const std::array<const engine::Ref<engine::Text>*, 3> labels{&screen.fruitBoxText, &screen.woodBoxText,
                                                                 &screen.timerText};
    while (!screen._scorePartialCalculated) {
        engine::Slider* bar = screen.chestSlider.get();
        // The bar climbs one victory a frame, so going from 3 to 7 takes four frames. It is never
        // lowered here.
        if (bar && bar->value() < static_cast<float>(victories)) {
            bar->SetValue(bar->value() + 1.0f);
            if (screen.chestAmountText) screen.chestAmountText->text = ChestLabel(bar->value());
        }
        // FinalizeScore has turned the crate counters into coins by the time a completed race is
        // shown: three fruit crates read as 60.
        const std::array<int, 3> targets{GameplayManager::FruitBoxBroken, GameplayManager::WoodenBoxBroken,
                                         GameplayManager::TimeReward};
        bool partsDone = true;
        for (size_t i = 0; i < targets.size(); ++i) {
            const auto target = static_cast<float>(targets[i]);
            screen._scoreValue[i] = Towards(screen._scoreValue[i], target);
            Show(*labels[i], screen._scoreValue[i]);
            // A part with a target of 0 is done on the first pass.
            partsDone = partsDone && screen._scoreValue[i] >= target;
        }
        const bool barReached = !bar || bar->value() >= static_cast<float>(victories);
        // More victories than the bar holds: it stops at its end.
        const bool barFull = bar && bar->value() >= bar->maxValue();
        // A full bar ends this phase by itself; waiting for barReached could otherwise loop for
        // ever.
        if ((partsDone && barReached) || barFull) {
            SetActive(screen.chestClaimButton, victories >= kVictoriesPerChest);
            screen._scorePartialCalculated = true;
        }
        co_await engine::NextFrame();
    }
    while (screen._scorePartialCalculated) {
        // Read again each frame, so a total doubled during the count becomes the new goal.
        const auto target = static_cast<float>(GameplayManager::TotalReward.get());
        screen._scoreValue[3] = Towards(screen._scoreValue[3], target);
        Show(screen.totalText, screen._scoreValue[3]);
        if (screen._scoreValue[3] >= target) {
            // Lets restart and level selection respond; clearing the partial flag ends the loop
            // after this frame.
            screen._scoreCalculated = true;
            screen._scorePartialCalculated = false;
        }
        co_await engine::NextFrame();
    }
}

// The template body is in this source file only, so LeaderBoardComplete.cpp links against these
// instantiations. Another screen type needs its own line here.
template engine::Routine CountUp<LevelCompleteScript>(LevelCompleteScript&);
template engine::Routine CountUp<LeaderBoardComplete>(LeaderBoardComplete&);

}  // namespace ResultScreen
