#pragma once
// The home-scene controller: which home panel shows, the forward and back moves between panels, the
// launch of every mode, the currency display, the victory chest, the quit flow and the rewards that
// end on the home screen. Also the game-wide values it keeps for the whole run (they survive the trip
// to a gameplay scene and back, and are never saved).
//
// Buttons never switch panels themselves: forward buttons call ForwardBtnClick(move), whose move
// means something different in each Selection, and back buttons call backButtonClick(). Both, and
// CheckVictoryChest, are held off by one input lock (`_stopClick`) until their move is complete, so
// two presses in one frame make one move.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "core/Sprite.h"
#include "core/Statics.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine
namespace UTM {
class CrossPromitionAD;
}

class MainManager final : public engine::Behaviour {
public:
    /// Which home panel is showing; kept across a race so returning reopens the same panel.
    enum class Selection {
        MainMenu = 0,
        Garage = 1,
        PowerUp = 2,
        Profile = 3,
        RushToFortune = 4,
        Shop = 5,
        Mode = 6,
        SubMode = 7,
        Levels = 8,
        Events = 9,
        EventLevels = 10,
        Setting = 11,
        PlaytimeReward = 12,
        DailyReward = 13,
        PopUp = 14,
    };

    /// The moves of ForwardBtnClick, by the panel they are pressed on.
    enum MainMenuMove : int {
        kGarageMove = 0,
        kCardGameMove = 2,
        kSettingsMove = 3,
        kProfileMove = 4,
        kPlaytimeRewardMove = 5,
        kComingSoonMove = 6,
        kPowerUpMove = 7,
        kEventsMove = 8,
        kCoinShopMove = 9,
        kGemShopMove = 10,
    };
    enum GarageMove : int { kGarageCoinShop = 0, kGarageGemShop = 1, kGaragePlay = 2 };
    enum ModeMove : int {
        kMultiplayerMove = 0,
        kChallengeMove = 1,
        kSubModesMove = 2,
        kModeCoinShop = 3,
        kModeGemShop = 4
    };
    enum SubModeMove : int {
        kCampaignMove = 0,
        kPvpMove = 1,
        kMissileAttackMove = 2,
        kSkyHighMove = 3,
        kFunMove = 4
    };
    enum EventsMove : int { kFeaturedEventsMove = 0 };

    // Delayed calls by name.
    static constexpr std::string_view kModePanels = "ModePanels";
    static constexpr std::string_view kChallengeModePlay = "ChallengeModePlay";
    static constexpr std::string_view kOpenSubModePanel = "OpenSubModePanel";
    static constexpr std::string_view kCampDelay = "CampDelay";
    static constexpr std::string_view kMissileModeClick = "MissileModeClick";
    static constexpr std::string_view kFunDelay = "FunDelay";
    static constexpr std::string_view kSceneAllowLoad = "SceneAllowLoad";
    static constexpr std::string_view kDelayAnimation = "DelayAnimation";
    static constexpr std::string_view kActiveDum = "ActiveDum";
    static constexpr std::string_view kBikeLevelAnimationStop = "BikeLevelAnimationStop";
    // Routines by name.
    static constexpr std::string_view kShake = "Shake";
    static constexpr std::string_view kAllowLoadAfterWait = "AllowLoadAfterWait";

    /// Seconds: the garage's bike leaves before the mode list shows; the mode and sub-mode buttons'
    /// clips play before their launcher runs; SceneAllowLoad waits before it lets a held load go.
    static constexpr float kBikeLeavesDelay = 1.3f;
    static constexpr float kModeClipDelay = 0.35f;
    static constexpr float kMissileClipDelay = 0.5f;
    static constexpr float kFunClipDelay = 0.1f;
    static constexpr float kAllowLoadDelay = 1.0f;
    static constexpr float kSkyFromHomeAllowLoadDelay = 0.5f;
    static constexpr float kAllowLoadWait = 2.0f;
    static constexpr float kRaceStartAllowLoadDelay = 0.1f;
    static constexpr float kRemoveLineUpAllowLoadDelay = 0.2f;
    static constexpr float kShakeDelay = 0.5f;

    /// Victory-chest wins per chest (ChestRewards::kVictoryChest).
    static constexpr int kWinsPerVictoryChest = 10;
    /// Coins of the rewarded videos that end here, and gems of the gem video.
    static constexpr int kRewardedCoins = 2500;
    static constexpr int kRewardedGems = 5;
    /// Reward selector of the 2,500-coin video (also the level grid's and, as 17, the settings').
    static constexpr int kCoinsReward = 1;
    /// Reward selector of the video that unlocks the bike the garage shows (paid by the garage).
    static constexpr int kUnlockBikeReward = 12;
    /// Reward selector of the video that raises the shown bike's level without cards.
    static constexpr int kUpgradeBikeReward = 14;
    /// Bikes in the garage; bike 0 is owned from the start and has no lock icon.
    static constexpr int kGarageBikes = 28;
    /// Seconds of a bike change: the new bike is put in place, then the blocker goes; the level-up
    /// effect shows this long.
    static constexpr float kBikeChangeDelay = 1.2f;
    static constexpr float kBlockerDelay = 2.3f;
    static constexpr float kLevelUpEffectSeconds = 1.2f;
    /// Small-banner position on the home screen (AdsController::ShowBanner).
    static constexpr int kHomeBannerPosition = 0;

    // Texts the home screen shows.
    static constexpr std::string_view kGuestName = "GUEST";
    static constexpr std::string_view kComingSoonToast = "COMING SOON...";
    static constexpr std::string_view kVictoryChestNeedsWins = "You need to win 10 time to claim this reward";
    static constexpr std::string_view kRewardedCoinsText = "YOU HAVE GOT \"2500 COINS\" SUCCESSFULLY";
    static constexpr std::string_view kRewardedGemsText = "YOU HAVE GOT \"5 GEMS\" SUCCESSFULLY";
    static constexpr std::string_view kShopCoinsText = "YOU HAVE GOT \"2,500 COINS\" SUCCESSFULLY";

    // --- Navigation ---

    /// The forward move `move` of the panel that shows (see the move enums); ignored while locked.
    /// A move the showing panel has no use for leaves the lock set.
    void ForwardBtnClick(int move);
    /// Back from the panel that shows; ignored while locked.
    void backButtonClick();
    /// End of the garage-to-mode-list move (kBikeLeavesDelay s after garage play).
    void ModePanels();
    /// Enables the canvas on `canvasToOpen` and activates its first children: child 0 when it has one
    /// child, else children 0 and 1, and 2 as well when it has more than two.
    static void TrunCanvasOn(engine::GameObject& canvasToOpen);
    /// The reverse of TrunCanvasOn.
    static void TrunCanvasOff(engine::GameObject& canvasToClose);
    /// Pop-up button sounds and actions: "rate", "quit", "quityes", "quitno".
    void EventClicks(std::string_view btn);
    /// Claims the victory chest, or says how many wins it needs; ignored while locked.
    void CheckVictoryChest();
    /// Clears the lock and opens chest `chestId` on the chest screen.
    void LoadChest(int chestId);
    /// Opens the quit pop-up with the banner swap; CloseQuitPanelActions undoes the swap.
    void QuitGame();
    void CloseQuitPanelActions();
    /// Writes the balances to the three coin and three gem texts.
    void SetCoinValue();
    void SetGemValue();
    void EnableLoading();
    void ShowLoadingScreen();
    /// Opens `url` when the device is online (failures logged).
    void GameLink(const std::string& url);
    void Forward();
    /// Asks for the 2,500-coin rewarded video.
    void RewardedVideoAd();
    /// Rewarded-video handlers.
    void RewardedVideoDone();
    void GiveGemsRewarded();
    void GiveFromShopCoin1();
    void ShowMediumBanner();
    void HideMediumBanner();
    void ShowMediumBannerFromCloseAckPanel();

    // --- Mode launch (the hand-off itself is in ModeLaunch) ---

    void CampDelay();
    void PvpPlay();
    void MissileModeClick();
    void SkyDelayFromMode();
    void FunDelay();
    /// The Sky High button of the main menu (uses the home input lock).
    void SkyDelay();
    void MultiplayerPlay();
    void ChallengeModePlay();
    void OpenSubModePanel();
    /// Launches featured-event level `levels` (26–30).
    void LoadFeatureLevels(int levels);
    /// The second Fun entry.
    void delModernAd();
    /// Starts the card game from its pop-up.
    void StartRtf();
    /// Waits kAllowLoadWait s, then lets a held load go (SceneLoader::OnWaitComplete).
    void SceneAllowLoad();
    void RaceStartButton();
    void RemoveMultiplayerCanvas();

    // --- Garage (the shown bike is BikeSelect; see MainManagerGarage.cpp) ---

    /// Browse to the next bike (0 after 27), the previous one (27 before 0), or bike n of the list.
    void SelectNextBike();
    void SelectPreviousBike();
    void bikeSelectgarage(int bikeNumberSelected);
    /// kBikeChangeDelay s into a change: the new bike is shown; kBlockerDelay s: the blocker goes.
    void DelayAnimation();
    void ActiveDum();
    /// The main garage button, the gem button and the badge for the shown bike.
    void Cond_BikePurchaser();
    /// Name, level, the three stat bars and the card bar of the shown bike.
    void SetBikeData();
    /// Hides the lock icon of every owned bike.
    void BikeLocksSet();
    /// Cards per level for the shown bike's tier (5, 7, 9, 11; 1 for any other tier).
    int ReturnBaseCards();
    /// Cards per level of a bike of tier `teir` (5, 7, 9, 11; 1 for any other tier).
    static int BaseCardsOfTier(int teir);
    /// With the cards for it: spend them and level up. Otherwise ask for the upgrade video.
    void UpgradeBike();
    /// The level-up itself (also the upgrade video's reward).
    void UpgradeBikeRewarded();
    /// The new level's stat step, then the stat panel and the save.
    void BikeUpgrade();
    void BikeLevelUpAnimation();
    void BikeLevelAnimationStop();
    /// Buy the shown bike with gems, or open the gem offers when they are short.
    void UnlockBike();
    /// The unlock video's reward: the shown bike becomes the player's.
    void UnlockBikeRewarded();

    // --- Lifecycle ---

    /// Single touch, lock cleared, time scale 1, `instance`, the Shake routine, the tween library.
    void Awake() override;
    /// Banners, victory chest, BikeSelect, Initial_Conditions, "Main_Menu_Open".
    void Start() override;
    /// Garage state, balances, music, name and face, the panel CurrentSelect names, lives, Fun marker.
    void Initial_Conditions();

    // --- Scene references (set by the home scene builder) ---

    engine::Ref<engine::Canvas> mainMenuPanel, mainMenuPanelRaycast;
    engine::Ref<engine::Canvas> garagePanel, garagePanelRaycast;
    /// Full-screen blocker over the garage while its bike changes or leaves.
    engine::Ref<engine::GameObject> garageBlocker;
    /// The garage's play button (non-interactive while the bike leaves).
    engine::Ref<engine::Button> garageSelectButton;
    engine::Ref<engine::Canvas> modeSelectionPanel;
    engine::Ref<engine::Canvas> subModeSelectionPanel, subModeRaycast;
    engine::Ref<engine::Canvas> levelSelection, levelSelectionRaycast;
    engine::Ref<engine::Canvas> eventPanel;
    engine::Ref<engine::Canvas> levelSelectionPanelEvents;
    engine::Ref<engine::Canvas> profilePanel, shopPanel, settingPanel, multiplayerPanel, loading;
    engine::Ref<engine::Canvas> SettingPanelCanvas;
    engine::Ref<engine::GameObject> rushToFortune;
    engine::Ref<engine::GameObject> mediumBanner, smallBanner;
    /// The main menu's promotion slot.
    engine::Ref<UTM::CrossPromitionAD> utm;
    engine::Ref<engine::GameObject> BikeDummyMenu, bikeAnimated;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::GameObject> ImageOnFun;
    engine::Ref<engine::Text> coinMainMenu, coinsGarage, coinsModes;
    engine::Ref<engine::Text> gemsMainMenu, gemsGarage, gemsModes;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> profileFaceImage;
    std::vector<engine::Sprite> faceSprites;
    engine::Ref<engine::Slider> victoryChestSlider;
    engine::Ref<engine::Text> victoryChestText;

    // Garage references.
    /// Lock icon of bikes 1–27 (entry i belongs to bike i + 1).
    std::array<engine::Ref<engine::GameObject>, kGarageBikes - 1> BikeLocks;
    /// The main garage button: child 0 its image, child 1 its label, child 0 of the label the icon
    /// shown for a locked bike.
    engine::Ref<engine::GameObject> SelectBtn;
    /// The button's image: entry 0 for an owned bike, entry 1 for a locked one.
    std::array<engine::Sprite, 2> playButtonImageReplace;
    engine::Ref<engine::GameObject> BuyButton;
    engine::Ref<engine::Text> bikePrices;
    /// Badge with a text child: "COMPLETED" at the top level, or a locked bike's unlock condition.
    engine::Ref<engine::GameObject> maxLevel;
    /// Upgrade button; its child 1 is the marker shown when the cards are short (upgrade by video).
    engine::Ref<engine::GameObject> upgradeButton;
    engine::Ref<engine::GameObject> levelUpAnimation;
    /// 0 health, 1 damage, 2 armour, 3 cards; each with its text.
    std::array<engine::Ref<engine::Slider>, 4> stats;
    std::array<engine::Ref<engine::Text>, 4> statsText;
    engine::Ref<engine::Text> characterName, bikeLevel;

    /// Input lock of ForwardBtnClick, backButtonClick and CheckVictoryChest.
    bool _stopClick = false;
    /// The bike the garage shows is not owned (the garage keeps it; false until it says otherwise).
    bool _isBikeLocked = false;

    // --- Game-wide values ---

    /// The home-scene controller, set when it is created; empty outside the home scene.
    static inline engine::Static<engine::Ref<MainManager>> instance;
    /// Level number for the next gameplay scene.
    static inline engine::Static<int> CurrentLevel{1};
    /// Index of the player's bike, 0–27; loaded from "BikeNo" when the home scene starts.
    static inline engine::Static<int> BikeSelect{0};
    /// Which reward a finished rewarded video grants (0: none pending).
    static inline engine::Static<int> RewardNo{0};
    /// EventChanger values: a featured event, ordinary play, the Multiplayer line-up race.
    static constexpr int kFeaturedEvent = 0;
    static constexpr int kOrdinaryPlay = 3;
    static constexpr int kLineUpRace = 5;
    static inline engine::Static<int> EventChanger{kOrdinaryPlay};
    /// Which tasks the featured event being played has: finish levels, flips, crush opponents.
    static inline engine::Static<bool> EveLevels{false};
    static inline engine::Static<bool> EveFlip{false};
    static inline engine::Static<bool> EveCrushing{false};
    static inline engine::Static<Selection> CurrentSelect{Selection::MainMenu};
    /// Depth of the home navigation: 0 main menu, 1 garage or events list, 2 mode list or event levels,
    /// 3 sub-mode list or challenge levels, 4 a sub-mode's level grid.
    static inline engine::Static<int> LevelOfTraversing{0};
    /// The LevelOfTraversing of a sub-mode list or the challenge levels.
    static constexpr int kSubModeListDepth = 3;
    /// In-memory copy of "VictoryChest" for the home screen (set when the home scene starts).
    static inline engine::Static<int> _victoryCount{0};
    /// Bike the garage is switching to while the change animation plays.
    static inline engine::Static<int> _tempBikeSelect{0};
    /// One-shot: show the medium banner when the next acknowledgement pop-up closes over the settings.
    static inline engine::Static<bool> isShowMediumBanner{false};

private:
    engine::Routine Shake();
    engine::Routine AllowLoadAfterWait();

    // Steps shared by the moves and the launchers.
    /// The moves of ForwardBtnClick by the panel that shows; each returns whether the move exists.
    bool MainMenuForward(int move);
    bool GarageForward(int move);
    bool ModeForward(int move);
    bool SubModeForward(int move);
    static void SwitchCanvas(engine::GameObject& canvasObject, bool on);
    /// Shop steps common to every panel it opens from (the caller hides its own panel), opening on
    /// the gem offers or the coin offers.
    enum class ShopOffers { Coins, Gems };
    void OpenShop(ShopOffers offers);
    /// "Main menu shown": the still bike instead of the animated one, and the main menu pair.
    void ShowMainMenu();
    /// "Main menu entered": one more return to the main menu (every second one an interstitial).
    static void EnterMainMenu();
    /// The garage bike's entry clip (on entering the garage and on coming back to it).
    static void PlayGarageBikeEntry();
    void ShowModeList();
    void ShowSubModeList();
    /// Shows the level grid, opens it on the mode in "Mode" and clears the lock (the caller hides the
    /// panel it came from).
    void OpenGrid();
    /// The grid from the sub-mode list: the grid, with the sub-mode and garage pairs hidden.
    void OpenGridFromSubModes();
    /// A grid mode's launcher: level 1 at once before the first race has begun, else the grid.
    void LaunchGridMode(int mode);
    /// Loading canvas, the scene in SceneLoader::sceneToLoad at once, and SceneAllowLoad after
    /// `allowLoadDelay` s.
    void LoadAtOnce(float allowLoadDelay);
    /// The versus screen's draw with the race scene's load held until it settles (PvP, line-up).
    void StartLineUp();
    /// The bike shown in the garage is not owned: the race is played on bike 0, in bike 0's look.
    void FallBackFromLockedBike();
    /// Garage steps: the change to bike `target` (blocker, leaving clip, the two delayed calls); the
    /// badge with `text`; the shown bike made the player's and saved; its unlock announced.
    void StartBikeChange(int target);
    void ShowBadge(std::string_view text);
    void MarkShownBikeOwned();
    void AnnounceShownBike();
    void Acknowledge(std::string_view text);
    static void ShowCanvas(const engine::Ref<engine::Canvas>& canvas, bool shown);
    static void ShowPair(const engine::Ref<engine::Canvas>& drawn, const engine::Ref<engine::Canvas>& raycast,
                         bool shown);
    /// Analytics: one event name, and a mode opened from the mode lists (failures logged).
    static void SendEvent(std::string_view name);
    static void SendModeOpen(std::string_view modeWord);
};
