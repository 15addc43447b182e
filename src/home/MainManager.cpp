/*
 * Runs the home screen as a state machine: CurrentSelect names the panel shown and
 * LevelOfTraversing how deep it lies, and forward and back presses change both together with the
 * canvases. _stopClick is the shared latch that drops presses while a move is under way; a delayed
 * step has to clear it when it lands. Awake registers the delayed steps and the reward payments by
 * key, and Start then fills the texts and reopens the panel CurrentSelect names. Payments go to
 * DataManager first and to the texts afterwards.
 */
#include "home/MainManager.h"

#include <array>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>

#include "ads/AdmobController.h"
#include "ads/AdsController.h"
#include "ads/RewardDispatch.h"
#include "analytics/FBAManager.h"
#include "animation/Animation.h"
#include "audio/AudioListener.h"
#include "core/GameObject.h"
#include "core/Saturating.h"
#include "core/Services.h"
#include "core/Time.h"
#include "home/BikeSelection.h"
#include "home/MainMenuPanel.h"
#include "home/ModeSelectionScript.h"
#include "home/PopUpHandler.h"
#include "home/SettingPanel.h"
#include "home/SubModeSelectionScript.h"
#include "home/WebLinks.h"
#include "race/AudioManager.h"
#include "race/GameplayManager.h"
#include "rewards/ChestRewards.h"
#include "rewards/Shop.h"
#include "services/Device.h"
#include "services/Log.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

using engine::Log;
using Selection = MainManager::Selection;

namespace {

/// Names of the Selection values, for the log.
constexpr std::array<std::string_view, 15> kSelectionNames = {
    "MainMenu", "Garage", "PowerUp",     "Profile", "RushToFortune",  "Shop",        "Mode", "SubMode",
    "Levels",   "Events", "EventLevels", "Setting", "PlaytimeReward", "DailyReward", "PopUp"};

// Looks the name up by enum value, so kSelectionNames must keep the order of Selection. A value
// past the fifteen names gives "?" instead of reading beyond the array.
std::string_view NameOf(Selection selection) {
    const auto index = static_cast<std::size_t>(selection);
    return index < kSelectionNames.size() ? kSelectionNames[index] : "?";
}

/// The controller the reward dispatch pays into; throws when it is not in the loaded scene, so the
/// dispatch keeps the reward for a later try.
MainManager& LiveManager() {
    if (MainManager* manager = MainManager::instance.ptr()) return *manager;
    throw std::runtime_error("MainManager is not in the loaded scene");
}

DataManager* Data() {
    return DataManager::Instance.ptr();
}

AdsController* HomeAds() {
    return AdsController::instance.ptr();
}

AdmobController* HomeAdmob() {
    AdsController* ads = HomeAds();
    return ads ? ads->admobController.get() : nullptr;
}

/// The medium-rectangle banner instead of the small one (the settings panel and the quit pop-up).
void ShowMediumBannerAd() {
    // Switches the ads only. The banner frames of the home screen are separate objects, switched
    // by ShowMediumBanner, so a caller needs both.
    if (AdmobController* admob = HomeAdmob()) admob->HideBannerAd();
    if (AdsController* ads = HomeAds()) ads->ShowMedBanner();
}

void SetHomeText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

/// The victory-chest counter as the home screen shows it, e.g. "7/10".
std::string VictoryChestLabel(int count) {
    return std::to_string(count) + "/" + std::to_string(MainManager::kWinsPerVictoryChest);
}

}  // namespace

// --- Navigation ---

void MainManager::ForwardBtnClick(int move) {
    if (_stopClick) return;
    // Taken before any work and released by the branch that finishes the move. Moves that wait on
    // a clip leave it set, so neither a second press nor the back button can cut in before the
    // delayed step runs.
    _stopClick = true;
    Log::Info("FORWARD PRESSED FOR SELECTION => {}", NameOf(CurrentSelect));
    bool known = false;
    switch (CurrentSelect.get()) {
        case Selection::MainMenu:
            known = MainMenuForward(move);
            break;
        case Selection::Garage:
            known = GarageForward(move);
            break;
        case Selection::Mode:
            known = ModeForward(move);
            break;
        case Selection::SubMode:
            known = SubModeForward(move);
            break;
        case Selection::Events:
            if (move == kFeaturedEventsMove) {
                EventChanger = kFeaturedEvent;
                // Depth 2, one below the events panel at 1. backButtonClick undoes both this and
                // EventChanger.
                LevelOfTraversing = 2;
                CurrentSelect = Selection::EventLevels;
                ShowCanvas(levelSelectionPanelEvents, true);
                ShowCanvas(eventPanel, false);
                _stopClick = false;
                known = true;
            }
            break;
        default:
            break;
    }
    // Every shipped button passes a move its panel has; anything else leaves the buttons inert.
    if (!known) Log::Error("MainManager: no move {} on {}", move, NameOf(CurrentSelect));
}

bool MainManager::MainMenuForward(int move) {
    // Everything opened from the main menu lies at depth 1. The shop branch relies on it:
    // backButtonClick reads the 1 to know that the shop was opened from here.
    LevelOfTraversing = 1;
    switch (move) {
        case kGarageMove:
            CurrentSelect = Selection::Garage;
            ShowPair(mainMenuPanel, mainMenuPanelRaycast, false);
            ShowPair(garagePanel, garagePanelRaycast, true);
            PlayGarageBikeEntry();
            _stopClick = false;
            SetCoinValue();
            AudioManager::PlayIfPresent(MenuSounds::Deaccel);
            Cond_BikePurchaser();
            SendEvent("Garage_Open");
            return true;
        case kCardGameMove:
            engine::SetActive(tutorial, false);
            if (PopUpHandler::Instance) PopUpHandler::Instance->OpenRtfPanel();
            _stopClick = false;
            SendEvent("RTF_PopUp_Open");
            return true;
        case kSettingsMove:
            engine::SetActive(tutorial, false);
            CurrentSelect = Selection::Setting;
            ShowCanvas(settingPanel, true);
            ShowPair(mainMenuPanel, mainMenuPanelRaycast, false);
            AudioManager::PlayIfPresent(MenuSounds::NextPrevClick);
            _stopClick = false;
            ShowMediumBannerAd();
            // The frames follow the banners, so no empty small frame stays under the settings.
            ShowMediumBanner();
            return true;
        case kProfileMove:
            engine::SetActive(tutorial, false);
            CurrentSelect = Selection::Profile;
            ShowCanvas(profilePanel, true);
            AudioManager::PlayIfPresent(MenuSounds::NextPrevClick);
            _stopClick = false;
            ShowPair(mainMenuPanel, mainMenuPanelRaycast, false);
            return true;
        case kPlaytimeRewardMove:
            engine::SetActive(tutorial, false);
            CurrentSelect = Selection::PlaytimeReward;
            _stopClick = false;
            return true;
        case kComingSoonMove:
            engine::Services::Get<engine::Device>().ShowToast(std::string(kComingSoonToast));
            _stopClick = false;
            return true;
        case kPowerUpMove:
            CurrentSelect = Selection::PowerUp;
            _stopClick = false;
            return true;
        case kEventsMove:
            engine::SetActive(tutorial, false);
            CurrentSelect = Selection::Events;
            AudioManager::PlayIfPresent(MenuSounds::NextPrevClick);
            ShowCanvas(eventPanel, true);
            ShowPair(mainMenuPanel, mainMenuPanelRaycast, false);
            _stopClick = false;
            AudioManager::PlayIfPresent(MenuSounds::EventMenu);
            SendEvent("Event_Panel_Open");
            return true;
        // Both shop buttons share this branch, and OpenShop releases _stopClick for them.
        case kCoinShopMove:
        case kGemShopMove:
            engine::SetActive(tutorial, false);
            ShowPair(mainMenuPanel, mainMenuPanelRaycast, false);
            OpenShop(move == kGemShopMove ? ShopOffers::Gems : ShopOffers::Coins);
            return true;
        default:
            return false;
    }
}

bool MainManager::GarageForward(int move) {
    switch (move) {
        case kGarageCoinShop:
            // Set before OpenShop, because depth 2 is how backButtonClick tells a shop opened over
            // the garage from one opened on the main menu.
            LevelOfTraversing = 2;
            ShowPair(garagePanel, garagePanelRaycast, false);
            OpenShop(ShopOffers::Coins);
            return true;
        case kGarageGemShop:
            // The gem offers open over the garage, which stays drawn underneath.
            LevelOfTraversing = 2;
            ShowPair(mainMenuPanel, mainMenuPanelRaycast, false);
            OpenShop(ShopOffers::Gems);
            return true;
        case kGaragePlay:
            // On a locked bike the play button offers the unlock video instead. RewardNo takes the
            // key under which Awake registered UnlockBikeRewarded, and it is set before the video
            // is asked for. The garage stays open, so the latch is released at once.
            if (_isBikeLocked) {
                RewardNo = kUnlockBikeReward;
                if (AdsController* ads = HomeAds()) ads->ShowRewarded();
                _stopClick = false;
                return true;
            }
            SendEvent("Mode_Selection_Open");
            engine::SetActive(tutorial, false);
            LevelOfTraversing = 2;
            CurrentSelect = Selection::Mode;
            // The blocker and the disabled button cover the time the bike takes to drive out.
            // ModePanels enables the button again, while the blocker stays on until the player
            // comes back from the mode list.
            engine::SetActive(garageBlocker, true);
            if (garageSelectButton) garageSelectButton->interactable = !garageSelectButton->interactable;
            AudioManager::PlayIfPresent(MenuSounds::Accel);
            if (BikeSelection* picture = BikeSelection::Instance.ptr()) picture->BikeLeavingAnimation();
            // CurrentSelect already says Mode although the list is not drawn yet. That holds only
            // because _stopClick stays set until ModePanels runs, so no press can act on the new
            // state early.
            Invoke(kModePanels, kBikeLeavesDelay);
            return true;
        default:
            return false;
    }
}

bool MainManager::ModeForward(int move) {
    switch (move) {
        case kMultiplayerMove:
            MultiplayerPlay();
            SendModeOpen("Multiplayer");
            return true;
        case kChallengeMove:
            Invoke(kChallengeModePlay, kModeClipDelay);
            CurrentSelect = Selection::Levels;
            // The challenge grid opens straight from the mode list, so it sits one level higher
            // than the grids behind the sub-mode list. backButtonClick uses this difference to
            // choose the list to return to.
            LevelOfTraversing = kSubModeListDepth;
            SendModeOpen("Challenge");
            return true;
        case kSubModesMove:
            LevelOfTraversing = kSubModeListDepth;
            CurrentSelect = Selection::SubMode;
            SendModeOpen("Fusion");
            Invoke(kOpenSubModePanel, kModeClipDelay);
            return true;
        case kModeCoinShop:
        case kModeGemShop:
            // A shop opened from the mode list takes the depth of the sub-mode list, although that
            // list is not open, so that it differs from the garage's 2 and the main menu's 1.
            LevelOfTraversing = kSubModeListDepth;
            ShowCanvas(modeSelectionPanel, false);
            OpenShop(move == kModeGemShop ? ShopOffers::Gems : ShopOffers::Coins);
            return true;
        default:
            return false;
    }
}

bool MainManager::SubModeForward(int move) {
    /// What a sub-mode button does: the grid modes open their grid after their clip (CurrentSelect
    /// Levels, depth 4); PvP and Sky High leave for the race at once.
    struct Choice {
        // The button's move number, matched against the argument of SubModeForward.
        int move;
        std::string_view sound;
        bool opensGrid;
        // Key of a step registered with RegisterInvokable in Awake; empty for the modes that
        // launch at once.
        std::string_view delayedLauncher;
        float delay;
        // When set, it is called directly and the delayed launcher and its delay are not used.
        void (MainManager::*launchNow)();
        std::string_view modeWord;
    };
    static constexpr Choice kChoices[] = {
        {kCampaignMove, MenuSounds::skyhigh, true, kCampDelay, kModeClipDelay, nullptr, "Campaign"},
        {kPvpMove, MenuSounds::skyhigh, false, {}, 0.0f, &MainManager::PvpPlay, "PVP"},
        {kMissileAttackMove, MenuSounds::missile, true, kMissileModeClick, kMissileClipDelay, nullptr,
         "Missile_Attack"},
        {kSkyHighMove, MenuSounds::skyhigh, false, {}, 0.0f, &MainManager::SkyDelayFromMode, "Sky_High"},
        {kFunMove, MenuSounds::skyhigh, true, kFunDelay, kFunClipDelay, nullptr, "Fun"},
    };
    // Campaign, for example, sets CurrentSelect to Levels and the depth to 4, plays skyhigh and
    // invokes kCampDelay after kModeClipDelay. Sky High gets depth 4 as well, but its row opens no
    // grid, so CurrentSelect is still SubMode when the launcher is called. A move without a row
    // returns false.
    for (const Choice& choice : kChoices) {
        if (choice.move != move) continue;
        if (choice.opensGrid) CurrentSelect = Selection::Levels;
        // Sky High counts as a grid depth too, so the race's way back lands on the sub-mode list.
        if (move != kPvpMove) LevelOfTraversing = kSubModeListDepth + 1;
        // Every sub-mode plays the ordinary races; only the events list plays featured ones.
        EventChanger = kOrdinaryPlay;
        AudioManager::PlayIfPresent(choice.sound);
        // The state above is written before the launch, so a launcher that runs at once already
        // finds the new panel, depth and EventChanger.
        if (choice.launchNow) {
            (this->*choice.launchNow)();
        } else {
            Invoke(choice.delayedLauncher, choice.delay);
        }
        SendModeOpen(choice.modeWord);
        return true;
    }
    return false;
}

// The caller sets LevelOfTraversing and hides its own panel first; the depth is the only record of
// where the shop was opened. Nothing here is delayed, so the latch is released straight away.
void MainManager::OpenShop(ShopOffers offers) {
    CurrentSelect = Selection::Shop;
    AudioManager::PlayIfPresent(MenuSounds::NextPrevClick);
    ShowCanvas(shopPanel, true);
    _stopClick = false;
    if (Shop* shop = Shop::Instance.ptr()) {
        if (offers == ShopOffers::Gems)
            shop->OpenGemDeals();
        else
            shop->OpenCoinDeals();
    }
    AudioManager::PlayIfPresent(MenuSounds::PopUPOpen);
    SendEvent("Shop_Open");
}

// Undoes one forward step: each case restores the parent's CurrentSelect and depth and swaps the
// canvases. A press is dropped while a forward move is still waiting for its delayed step. The
// latch taken here is released at the end, as nothing in the switch waits.
void MainManager::backButtonClick() {
    if (_stopClick) return;
    _stopClick = true;
    AudioManager::PlayIfPresent(MenuSounds::NextPrevClick);
    switch (CurrentSelect.get()) {
        case Selection::Garage:
            CurrentSelect = Selection::MainMenu;
            LevelOfTraversing = 0;
            ShowPair(garagePanel, garagePanelRaycast, false);
            ShowMainMenu();
            // Leaving the garage stores the bike last shown, as ModePanels does on the way
            // forward. Start reads it back into BikeSelect.
            PrefKeys::BikeNo.Set(BikeSelect);
            EnterMainMenu();
            break;
        case Selection::PowerUp:
            CurrentSelect = Selection::MainMenu;
            LevelOfTraversing = 0;
            EnterMainMenu();
            break;
        case Selection::Profile:
            CurrentSelect = Selection::MainMenu;
            LevelOfTraversing = 0;
            ShowMainMenu();
            ShowCanvas(profilePanel, false);
            EnterMainMenu();
            break;
        case Selection::RushToFortune:
            CurrentSelect = Selection::MainMenu;
            LevelOfTraversing = 0;
            SetCoinValue();
            SetGemValue();
            ShowMainMenu();
            EnterMainMenu();
            break;
        case Selection::Shop:
            // Back to the panel the shop was opened from, told by the depth it was opened at.
            switch (LevelOfTraversing.get()) {
                // With the sub-mode list at depth 3, a shop opened at 3 returns to the mode list
                // at 2, one opened at 2 to the garage at 1, and one opened at 1 to the main menu
                // at 0. Each result is the normal depth of the panel returned to, so further back
                // presses keep working.
                case kSubModeListDepth:
                    CurrentSelect = Selection::Mode;
                    LevelOfTraversing = 2;
                    ShowModeList();
                    break;
                case 2:
                    CurrentSelect = Selection::Garage;
                    LevelOfTraversing = 1;
                    ShowPair(garagePanel, garagePanelRaycast, true);
                    break;
                case 1:
                    CurrentSelect = Selection::MainMenu;
                    LevelOfTraversing = 0;
                    ShowMainMenu();
                    EnterMainMenu();
                    break;
                default:
                    break;
            }
            ShowCanvas(shopPanel, false);
            SetCoinValue();
            break;
        case Selection::Mode:
            CurrentSelect = Selection::Garage;
            LevelOfTraversing = 1;
            PlayGarageBikeEntry();
            ShowCanvas(modeSelectionPanel, false);
            ShowPair(garagePanel, garagePanelRaycast, true);
            // Switched on by the garage's play button; left on, it would stay over the garage the
            // player has just returned to.
            engine::SetActive(garageBlocker, false);
            AudioManager::PlayIfPresent(MenuSounds::Deaccel);
            break;
        case Selection::SubMode:
            CurrentSelect = Selection::Mode;
            if (ModeSelectionScript::Instance)
                engine::SetActive(ModeSelectionScript::Instance->coverImage, false);
            LevelOfTraversing = 2;
            ShowPair(subModeSelectionPanel, subModeRaycast, false);
            ShowModeList();
            break;
        case Selection::Levels:
            // Depth 4 means the grid was reached through the sub-mode list, depth 3 straight from
            // the mode list as Challenge does. The grid itself is hidden in either case.
            if (LevelOfTraversing == kSubModeListDepth + 1) {
                CurrentSelect = Selection::SubMode;
                if (SubModeSelectionScript::Instance)
                    engine::SetActive(SubModeSelectionScript::Instance->coverImage, false);
                LevelOfTraversing = kSubModeListDepth;
                ShowSubModeList();
            } else if (LevelOfTraversing == kSubModeListDepth) {
                CurrentSelect = Selection::Mode;
                if (ModeSelectionScript::Instance)
                    engine::SetActive(ModeSelectionScript::Instance->coverImage, false);
                LevelOfTraversing = 2;
                ShowModeList();
            }
            ShowPair(levelSelection, levelSelectionRaycast, false);
            break;
        case Selection::Events:
            CurrentSelect = Selection::MainMenu;
            LevelOfTraversing = 0;
            // Only the canvases are switched here; unlike ShowMainMenu, this leaves the two bike
            // objects as they are.
            ShowPair(mainMenuPanel, mainMenuPanelRaycast, true);
            ShowCanvas(eventPanel, false);
            EnterMainMenu();
            break;
        case Selection::EventLevels:
            CurrentSelect = Selection::Events;
            Log::Info("working");
            LevelOfTraversing = 1;
            // Featured play ends with its level list. Otherwise a race launched later from another
            // path could still be taken for a featured one.
            EventChanger = kOrdinaryPlay;
            ShowCanvas(eventPanel, true);
            ShowCanvas(levelSelectionPanelEvents, false);
            break;
        case Selection::Setting:
            CurrentSelect = Selection::MainMenu;
            LevelOfTraversing = 0;
            ShowMainMenu();
            ShowCanvas(settingPanel, false);
            // Reverses what opening the settings did: this hides the large ad and swaps the frames
            // back, and the next line brings back the small ad that ShowMediumBannerAd hid.
            HideMediumBanner();
            if (AdsController* ads = HomeAds()) ads->ShowBanner(kHomeBannerPosition);
            EnterMainMenu();
            break;
        default:
            break;
    }
    _stopClick = false;
}

// Swaps the animated bike for the still one before the menu canvases come on, so the two are not
// shown together.
void MainManager::ShowMainMenu() {
    engine::SetActive(bikeAnimated, false);
    engine::SetActive(BikeDummyMenu, true);
    ShowPair(mainMenuPanel, mainMenuPanelRaycast, true);
}

void MainManager::EnterMainMenu() {
    MainMenuPanel::OnMainMenuPanelEnabled();
}

void MainManager::PlayGarageBikeEntry() {
    if (BikeSelection* picture = BikeSelection::Instance.ptr()) picture->PlayAnimation();
}

void MainManager::ShowModeList() {
    ShowCanvas(modeSelectionPanel, true);
    if (ModeSelectionScript::Instance) ModeSelectionScript::Instance->PlayStartingAnimation();
}

void MainManager::ShowSubModeList() {
    if (SubModeSelectionScript::Instance) SubModeSelectionScript::Instance->StartingAnimationPlay();
    ShowPair(subModeSelectionPanel, subModeRaycast, true);
}

// Second half of the garage's play move, invoked once the bike has had time to leave. The garage
// is hidden only now, so the leaving clip stays visible, and the latch and the select button are
// released for the new panel.
void MainManager::ModePanels() {
    _stopClick = false;
    if (garageSelectButton) garageSelectButton->interactable = true;
    AudioManager::PlayIfPresent(MenuSounds::missile);
    AudioManager::PlayIfPresent(MenuSounds::skyhigh);
    ShowModeList();
    ShowPair(garagePanel, garagePanelRaycast, false);
    PrefKeys::BikeNo.Set(BikeSelect);
}

void MainManager::TrunCanvasOn(engine::GameObject& canvasToOpen) {
    SwitchCanvas(canvasToOpen, true);
}

void MainManager::TrunCanvasOff(engine::GameObject& canvasToClose) {
    SwitchCanvas(canvasToClose, false);
}

void MainManager::SwitchCanvas(engine::GameObject& canvasObject, bool on) {
    if (auto* canvas = canvasObject.GetComponent<engine::Canvas>()) canvas->SetEnabled(on);
    // Child 0 alone, else children 0 and 1, and child 2 as well when there are more.
    const engine::Transform& t = canvasObject.transform();
    // No children switch none, one switches one, two switch two, and five switch the first three.
    // Children from the fourth on keep their own state.
    const int switched = t.childCount() <= 1 ? t.childCount() : (t.childCount() == 2 ? 2 : 3);
    for (int child = 0; child < switched; ++child) t.GetChild(child).gameObject().SetActive(on);
}

// --- Pop-ups, chest, quit ---

void MainManager::EventClicks(std::string_view btn) {
    // The button names are matched exactly. "quit" and "quitno" only play a sound here, and an
    // unknown name is logged.
    if (btn == "rate") {
        GameLink(WebLinks::FromSettings(WebLinks::kOtherGame));
        AudioManager::PlayIfPresent(MenuSounds::Pannel);
    } else if (btn == "quit") {
        AudioManager::PlayIfPresent(MenuSounds::Reverse);
    } else if (btn == "quityes") {
        try {
            // The theme stops only after Quit has returned. If Quit throws, the error is logged
            // and the music plays on.
            engine::Services::Get<engine::Device>().Quit();
            AudioManager::StopIfPresent(MenuSounds::Theme);
        } catch (const std::exception& e) {
            Log::Error("MainManager: quitting failed: {}", e.what());
        }
    } else if (btn == "quitno") {
        AudioManager::PlayIfPresent(MenuSounds::Pannel);
    } else {
        Log::Error("MainManager: no pop-up button \"{}\"", btn);
    }
}

void MainManager::CheckVictoryChest() {
    if (_stopClick) return;
    _stopClick = true;
    // Too few wins give only the message. The latch is released before the pop-up opens, because
    // nothing later on this path would do it.
    if (_victoryCount < kWinsPerVictoryChest) {
        CurrentSelect = Selection::PopUp;
        _stopClick = false;
        Acknowledge(kVictoryChestNeedsWins);
        return;
    }
    // Surplus wins carry over: with ten wins per chest, a count of 12 leaves 2 and the label reads
    // "2/10". The new count is stored before the chest is given, so the same wins do not pay
    // twice.
    _victoryCount = _victoryCount - kWinsPerVictoryChest;
    if (victoryChestSlider) victoryChestSlider->SetValue(static_cast<float>(_victoryCount.get()));
    SetHomeText(victoryChestText, VictoryChestLabel(_victoryCount));
    PrefKeys::VictoryChest.Set(_victoryCount);
    LoadChest(ChestRewards::kVictoryChest);
}

void MainManager::LoadChest(int chestId) {
    // Releases the latch CheckVictoryChest took, before the reward is shown.
    _stopClick = false;
    ChestRewards::GiveAndShow(chestId);
}

void MainManager::QuitGame() {
    // The frame and the ad are switched separately, so both calls are needed for the quit pop-up.
    ShowMediumBanner();
    ShowMediumBannerAd();
    if (PopUpHandler::Instance) PopUpHandler::Instance->OpenQuitPanel();
}

void MainManager::CloseQuitPanelActions() {
    // Changes the frames only; HideMediumBanner is the variant that hides the large ad as well.
    engine::SetActive(mediumBanner, false);
    engine::SetActive(smallBanner, true);
}

// --- Currency, loading, links ---

void MainManager::SetCoinValue() {
    const DataManager* data = Data();
    if (!data) return;
    const std::string coins = std::to_string(data->localCurrency.coins);
    // The list holds pointers because an initializer list would otherwise copy the three refs.
    for (const auto* text : {&coinMainMenu, &coinsGarage, &coinsModes}) SetHomeText(*text, coins);
}

void MainManager::SetGemValue() {
    const DataManager* data = Data();
    if (!data) return;
    const std::string gems = std::to_string(data->localCurrency.gems);
    for (const auto* text : {&gemsMainMenu, &gemsGarage, &gemsModes}) SetHomeText(*text, gems);
}

void MainManager::EnableLoading() {
    ShowCanvas(loading, true);
}

void MainManager::ShowLoadingScreen() {
    EnableLoading();
}

void MainManager::GameLink(const std::string& url) {
    WebLinks::OpenWhenOnline(url, "MainManager");
}

void MainManager::Forward() {
    AudioManager::PlayIfPresent(MenuSounds::Forward);
}

// --- Rewards and banners ---

void MainManager::RewardedVideoAd() {
    // The settings panel's coin video has its own key, but Awake registers the same payment,
    // RewardedVideoDone, for both.
    RewardNo = kCoinsReward;
    if (AdsController* ads = HomeAds()) ads->ShowRewarded();
}

void MainManager::RewardedVideoDone() {
    if (DataManager* data = Data()) {
        // The addition saturates, so a balance near the top of its range stops at the limit
        // instead of wrapping to a negative amount. The balance is saved before the text and the
        // message show it.
        engine::AddSaturating(data->localCurrency.coins, kRewardedCoins);
        data->SaveCurrency();
    }
    SetCoinValue();
    Acknowledge(kRewardedCoinsText);
    // Remembered for the moment the acknowledgement closes, when ShowMediumBannerFromCloseAckPanel
    // decides which banner belongs on the screen.
    isShowMediumBanner = true;
}

void MainManager::GiveGemsRewarded() {
    AudioManager::PlayIfPresent(MenuSounds::Ding);
    if (DataManager* data = Data()) {
        engine::AddSaturating(data->localCurrency.gems, kRewardedGems);
        data->SaveCurrency();
    }
    SetGemValue();
    Acknowledge(kRewardedGemsText);
}

void MainManager::GiveFromShopCoin1() {
    AudioManager::PlayIfPresent(MenuSounds::Ding);
    if (DataManager* data = Data()) {
        // The same amount as the home screen's video pays; only the sound and the message differ.
        engine::AddSaturating(data->localCurrency.coins, kRewardedCoins);
        data->SaveCurrency();
    }
    SetCoinValue();
    Acknowledge(kShopCoinsText);
}

void MainManager::ShowMediumBanner() {
    // Exactly one of the two frames is on after this call, and HideMediumBanner leaves them the
    // other way round.
    engine::SetActive(mediumBanner, true);
    engine::SetActive(smallBanner, false);
}

void MainManager::HideMediumBanner() {
    if (AdmobController* admob = HomeAdmob()) admob->HideLargeBannerAd();
    engine::SetActive(mediumBanner, false);
    engine::SetActive(smallBanner, true);
}

void MainManager::ShowMediumBannerFromCloseAckPanel() {
    // The medium frame returns only if a coin video was just paid and the settings are still open.
    // The flag is used up here, so the next acknowledgement closed falls back to the small banner.
    if (isShowMediumBanner && SettingPanelCanvas && SettingPanelCanvas->enabled()) {
        ShowMediumBanner();
        isShowMediumBanner = false;
    } else {
        HideMediumBanner();
    }
}

void MainManager::Acknowledge(std::string_view text) {
    if (PopUpHandler::Instance) PopUpHandler::Instance->OpenAcknowledgementPanel(text);
}

// --- Lifecycle ---

void MainManager::Awake() {
    // Multi-touch has no meaning on the desktop (one pointer), so there is nothing to switch off.
    _stopClick = false;
    // Undoes a paused or slowed time scale that an earlier scene may have left behind.
    engine::Time::SetTimeScale(1.0f);
    instance = this;
    // Invoke finds its target by these keys, so a new delayed step must be registered here as
    // well. The handlers hold this object, which is also the one that invokes them.
    RegisterInvokable(kModePanels, [this] { ModePanels(); });
    RegisterInvokable(kChallengeModePlay, [this] { ChallengeModePlay(); });
    RegisterInvokable(kOpenSubModePanel, [this] { OpenSubModePanel(); });
    RegisterInvokable(kCampDelay, [this] { CampDelay(); });
    RegisterInvokable(kMissileModeClick, [this] { MissileModeClick(); });
    RegisterInvokable(kFunDelay, [this] { FunDelay(); });
    RegisterInvokable(kSceneAllowLoad, [this] { SceneAllowLoad(); });
    RegisterInvokable(kDelayAnimation, [this] { DelayAnimation(); });
    RegisterInvokable(kActiveDum, [this] { ActiveDum(); });
    RegisterInvokable(kBikeLevelAnimationStop, [this] { BikeLevelAnimationStop(); });
    // The 2,500-coin video of the home screen and of the settings panel end in the same payment.
    RewardDispatch::Register(kCoinsReward, [] { LiveManager().RewardedVideoDone(); });
    RewardDispatch::Register(SettingPanel::kFreeCoinsReward, [] { LiveManager().RewardedVideoDone(); });
    // Unlike the steps above, these capture nothing and look the manager up when the reward is
    // paid. The scene may have been reloaded since, and a captured pointer would then refer to a
    // manager that is gone.
    RewardDispatch::Register(kUnlockBikeReward, [] { LiveManager().UnlockBikeRewarded(); });
    RewardDispatch::Register(kUpgradeBikeReward, [] { LiveManager().UpgradeBikeRewarded(); });
    RewardDispatch::Register(Shop::kFreeGemsReward, [] { LiveManager().GiveGemsRewarded(); });
    RewardDispatch::Register(Shop::kFreeCoinsReward, [] { LiveManager().GiveFromShopCoin1(); });
    StartCoroutine(kShake, Shake());
    // The tween library installs itself in the runtime with its first tween: nothing to start here.
}

void MainManager::Start() {
    engine::SetActive(smallBanner, true);
    engine::SetActive(mediumBanner, false);
    _victoryCount = PrefKeys::VictoryChest.Get();
    if (victoryChestSlider) victoryChestSlider->SetValue(static_cast<float>(_victoryCount.get()));
    SetHomeText(victoryChestText, VictoryChestLabel(_victoryCount));
    engine::Time::SetTimeScale(1.0f);
    // Restored before Initial_Conditions, which goes on to run the purchase, data and lock steps
    // for the bikes.
    BikeSelect = PrefKeys::BikeNo.Get();
    Initial_Conditions();
    SendEvent("Main_Menu_Open");
}

void MainManager::Initial_Conditions() {
    Cond_BikePurchaser();
    SetBikeData();
    SetCoinValue();
    SetGemValue();
    BikeLocksSet();

    // Sound decides whether the theme plays, and Music raises the listener volume. With Music off
    // the volume is left as it stands.
    if (AudioManager::Sound) {
        AudioManager::PlayIfPresent(MenuSounds::Theme);
    } else {
        AudioManager::StopIfPresent(MenuSounds::Theme);
    }
    if (AudioManager::Music) engine::AudioListener::SetVolume(1.0f);

    SetHomeText(nameText, PrefKeys::NameText.Exists() ? PrefKeys::NameText.Get() : std::string(kGuestName));
    if (!faceSprites.empty()) {
        // A face index from an older or edited install that is out of range shows the first face.
        const int picture = PrefKeys::Picture.Get();
        // With four faces, a stored 7 or -1 shows face 0. The stored index itself is not corrected
        // here.
        const engine::Sprite& face =
            faceSprites[picture >= 0 && picture < static_cast<int>(faceSprites.size()) ? picture : 0];
        if (profileFaceImage) profileFaceImage->sprite = face;
        // InputProfile::ShowProfile later searches the faces for this name to show the chosen one.
        if (DataManager* data = Data()) data->playerFaceImage = face.name;
    }

    // Reopens the panel named by CurrentSelect and sets the matching depth, so that
    // backButtonClick works from there as if the player had walked in. The main menu canvases are
    // hidden for each list that is reopened.
    switch (CurrentSelect.get()) {
        case Selection::Mode:
            AudioManager::PlayIfPresent(MenuSounds::missile);
            AudioManager::PlayIfPresent(MenuSounds::skyhigh);
            AudioManager::StopIfPresent(MenuSounds::push);
            LevelOfTraversing = 2;
            ShowPair(mainMenuPanel, mainMenuPanelRaycast, false);
            ShowModeList();
            break;
        case Selection::SubMode:
            AudioManager::PlayIfPresent(MenuSounds::missile);
            AudioManager::PlayIfPresent(MenuSounds::skyhigh);
            AudioManager::StopIfPresent(MenuSounds::push);
            LevelOfTraversing = kSubModeListDepth;
            ShowPair(mainMenuPanel, mainMenuPanelRaycast, false);
            ShowSubModeList();
            break;
        case Selection::EventLevels:
            // Featured levels come back one step higher, on the events panel at depth 1.
            CurrentSelect = Selection::Events;
            LevelOfTraversing = 1;
            AudioManager::StopIfPresent(MenuSounds::push);
            ShowPair(mainMenuPanel, mainMenuPanelRaycast, false);
            ShowCanvas(eventPanel, true);
            break;
        default:
            // Any other value, Levels included, starts at the main menu. The tutorial shows only
            // while firsttimelaunch is still 0.
            CurrentSelect = Selection::MainMenu;
            LevelOfTraversing = 0;
            if (PrefKeys::firsttimelaunch.Get() == 0) engine::SetActive(tutorial, true);
            break;
    }

    GameplayManager::LivesLeft = GameplayManager::kFreshLives;
    if (PrefKeys::FirstFun.Get() == 1) engine::SetActive(ImageOnFun, false);
}

engine::Routine MainManager::Shake() {
    co_await engine::Wait(kShakeDelay);
    // Tested after the wait, because the player may have opened another panel in the meantime. The
    // bike's animation is enabled whatever panel is open.
    if (CurrentSelect == Selection::MainMenu) AudioManager::PlayIfPresent(MenuSounds::push);
    if (bikeAnimated) {
        if (auto* animation = bikeAnimated->GetComponent<engine::Animation>()) animation->SetEnabled(true);
    }
}

// --- Shared steps ---

void MainManager::ShowCanvas(const engine::Ref<engine::Canvas>& canvas, bool shown) {
    // A canvas that is not assigned is skipped, so callers need no check of their own.
    if (canvas) canvas->SetEnabled(shown);
}

void MainManager::ShowPair(const engine::Ref<engine::Canvas>& drawn,
                           const engine::Ref<engine::Canvas>& raycast, bool shown) {
    // The drawn canvas and its raycast partner change together, so a hidden panel does not go on
    // taking presses.
    ShowCanvas(drawn, shown);
    ShowCanvas(raycast, shown);
}

void MainManager::SendEvent(std::string_view name) {
    FBAManager* analytics = FBAManager::Instance.ptr();
    if (!analytics) return;
    // Events are sent in the middle of moves, with _stopClick set. An exception escaping from here
    // would abandon the move and leave the latch on, so a failure is only logged.
    try {
        analytics->CustomEvent(name);
    } catch (const std::exception& e) {
        Log::Error("MainManager: event {} failed: {}", name, e.what());
    }
}

void MainManager::SendModeOpen(std::string_view modeWord) {
    FBAManager* analytics = FBAManager::Instance.ptr();
    if (!analytics) return;
    try {
        // The three parts form one name, such as Gameplay_Mode_Open_Campaign. Failures are
        // contained as in SendEvent, for the same reason.
        analytics->CustomEvent("Gameplay_", "Mode_Open_", modeWord);
    } catch (const std::exception& e) {
        Log::Error("MainManager: event Gameplay_Mode_Open_{} failed: {}", modeWord, e.what());
    }
}
