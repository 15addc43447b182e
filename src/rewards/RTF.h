#pragma once
// Dido Vu Dedoved, the push-your-luck card game of the home scene. Each level deals four face-down
// cards; the player turns one over and its reward goes onto the tray. From level 6 on one card of an
// ordinary level is a bomb, which stops the game until the player revives (a rewarded video the
// first time in the run, then a gem price growing by 20 each bomb) or gives up and loses the tray.
// Every fifth level is a jackpot with richer cards and no bomb; level 5 and every thirtieth level
// after it is a super jackpot. Leaving collects the tray; won chests open on the chest screen after.
//
// The steps between a tap and the next deal run as delayed calls by name, so the screen's animations
// have their time; `screenClick` blocks the cards while nothing may be tapped.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Sprite.h"
#include "core/Statics.h"

namespace engine {
class Animation;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

/// One reward kind of the card game: what its card shows and how much it grants.
struct RewardItem {
    /// The kind (see RTF's kind constants); also its entry on both trays and in `indexRewardValue`.
    int itemId = 0;
    /// Picture shown on the turned card.
    engine::Sprite itemImage;
    /// Index into `CardsBackGround` of the face the turned card shows.
    int cardBackground = 0;
    int itemAmount = 1;
};

class RTF final : public engine::Behaviour {
public:
    // Reward kinds: 0–20 are the cards of the catalogue bike with that index.
    static constexpr int kBikeKinds = 21;
    static constexpr int kCoins = 21;
    static constexpr int kGems = 22;
    static constexpr int kMissiles = 23;
    static constexpr int kBoosters = 24;
    /// Kinds 25–28 are one chest of id (kind − kFirstChest), 0–3.
    static constexpr int kFirstChest = 25;
    static constexpr int kChests = 4;
    static constexpr int kBomb = 29;
    static constexpr int kKinds = 30;
    /// Kinds a tray holds: every kind but the bomb.
    static constexpr int kTrayKinds = 29;
    static constexpr int kCards = 4;

    /// A bike whose saved level is this one has no card left to win.
    static constexpr int kTopBikeLevel = 5;

    // `CardsBackGround` entries.
    enum CardFace : int {
        kBackOrdinary = 0,
        kBackJackpot = 1,
        kFaceReward = 2,
        kFaceChest = 3,
        kFaceBomb = 4
    };
    static constexpr int kCardFaces = 5;
    // `RewardsOnCards` entries.
    enum RewardPicture : int {
        kCoinPicture = 0,
        kGemPicture = 1,
        kMissilePicture = 2,
        kBoosterPicture = 3,
        kBombPicture = 4,
        kFirstChestPicture = 5,
    };
    static constexpr int kRewardPictures = 9;
    // `IconsToReplace` entries.
    enum LevelIcon : int { kMarkerOrdinary = 0, kMarkerFifth = 1, kBadgeOrdinary = 2, kBadgeSuper = 3 };
    // `continueBtnImage` entries.
    enum ContinueIcon : int { kVideoIcon = 0, kGemIcon = 1 };
    /// How `FillRewardsOnCard` deals: only an ordinary level can hold the bomb.
    enum DealType : int { kDealNormal = 0, kDealJackpot = 1, kDealSuperJackpot = 2 };

    // Children of a card: the back's emblem, the reward's name, the picture of a non-bike reward, the
    // bike picture, the amount.
    static constexpr int kCardEmblem = 0;
    static constexpr int kCardName = 1;
    static constexpr int kCardRewardPicture = 2;
    static constexpr int kCardBikePicture = 3;
    static constexpr int kCardAmount = 4;
    /// Children of a tray entry: the kind's picture and its total.
    static constexpr int kTrayEntryPicture = 0;
    static constexpr int kTrayEntryText = 1;
    /// Children of `popUpPannel`: the collection panel and the fail / leave panel.
    static constexpr int kCollectionPanel = 1;
    static constexpr int kQuestionPanel = 2;
    /// Child of `FailScreen` with the price line; its child 1 holds the price.
    static constexpr int kPriceLine = 2;
    static constexpr int kPriceText = 1;
    /// Children of `ContinueBtn` and `giveUpBtn`: the caption, and `ContinueBtn`'s icon.
    static constexpr int kButtonCaption = 0;
    static constexpr int kContinueIcon = 1;
    /// Level markers of `levelContainer`, each with its number in child 0.
    static constexpr int kLevelMarkers = 5;
    static constexpr int kMarkerNumber = 0;
    /// Every fifth level from level 5 is a jackpot, every thirtieth from it a super jackpot; an
    /// ordinary level after the first super jackpot holds a bomb.
    static constexpr int kFirstSuperJackpot = 5;
    static constexpr int kJackpotEvery = 5;
    static constexpr int kSuperJackpotEvery = 30;

    /// Gems per bomb after the first: the n-th bomb of the run costs 20 × (n − 1).
    static constexpr int kReviveGemStep = 20;
    /// The reward selector of the first bomb's video revive.
    static constexpr int kVideoReviveReward = 16;
    /// The counter under the markers: (kMilesBase − level) mod kMilesCycle.
    static constexpr int kMilesBase = 3000;
    static constexpr int kMilesCycle = 30;

    // Seconds between the steps.
    static constexpr float kStartDelay = 1.0f;
    static constexpr float kMarkersDelay = 0.19f;
    static constexpr float kBikeHitDelay = 1.5f;
    static constexpr float kCardIntroDelay = 3.0f;
    static constexpr float kCardMotionDelay = 0.37f;
    static constexpr float kRevealDelay = 0.25f;
    static constexpr float kShowRewardSeconds = 1.8f;
    static constexpr float kScreenLeaveSeconds = 0.2f;
    static constexpr float kDeathPopUpDelay = 1.0f;
    static constexpr float kReplayDelay = 0.2f;
    static constexpr float kLeaveWithoutRewardDelay = 0.25f;

    // Delayed calls by name.
    static constexpr std::string_view kStartNextLevel = "StartNextLevel";
    static constexpr std::string_view kNextLevelAnimation = "NextLevelAnimation";
    static constexpr std::string_view kBikeHitGift = "BikeHitGift";
    static constexpr std::string_view kPlayCardIntro = "PlayCardIntro";
    static constexpr std::string_view kCardMotionAnimation = "CardMotionAnimation";
    static constexpr std::string_view kGetRewardOnCard = "GetRewardOnCard";
    static constexpr std::string_view kScreenClick = "ScreenClick";
    static constexpr std::string_view kOpenDeathPopUp = "OpenDeathPopUp";
    static constexpr std::string_view kBoomReplay = "BoomReplay";
    static constexpr std::string_view kLeaveWithoutReward = "LeaveWithoutReward";

    // Clips: on `animationHolder`, `cardsHolder` (plus "AnimationCard" + the card number) and the
    // game tray's entries.
    static constexpr std::string_view kBikeHitGiftClip = "RTF_BikeHitGift";
    static constexpr std::string_view kCardIntroClip = "RTF_CardIntro";
    static constexpr std::string_view kCardShakeClip = "RTF_CardShake";
    static constexpr std::string_view kCardTurnClip = "AnimationCard";
    static constexpr std::string_view kBoomReplayClip = "RTF_BoomReplay";
    static constexpr std::string_view kScreenLeaveClip = "RTF_ScreenLeave";
    static constexpr std::string_view kTrayShakeClip = "RewardInRTFShake";
    static constexpr std::string_view kTrayPopUpClip = "RewardInRTFPopUp";

    // Texts.
    static constexpr std::string_view kBombText = "BOMB";
    static constexpr std::string_view kGiveUpText = "<size=18>Give Up";
    static constexpr std::string_view kWatchVideoText = "Watch Video";
    static constexpr std::string_view kContinueText = "Continue ";
    static constexpr std::string_view kNoText = "<size=18>NO";
    static constexpr std::string_view kYesText = "<size=18>YES";
    static constexpr std::string_view kNotEnoughGems = "You Dont Have Enough Diamonds To Preform This Action";
    static constexpr std::string_view kSuperJackpotEvent = "RTF_Super_Jackpot";

    /// What a level deals, by its number: d = level − 5; ordinary while d mod 5 ≠ 0, super jackpot
    /// when d mod 30 = 0, jackpot otherwise (remainders of truncated division).
    enum class LevelKind { Ordinary, Jackpot, SuperJackpot };
    static LevelKind KindOfLevel(int level);
    /// Gems the continue after bomb number `failCount` of the run costs (0 for the first: a video).
    static int ContinueCost(int failCount);
    /// The caption of a turned card of `kind`: the bike's name, or what the reward is.
    static std::string KindName(int kind);

    // --- Bound to the screen ---

    /// A new game from level 0: its first level is dealt kStartDelay s later.
    void StartRushToFortune();
    /// Turns card `cardNumber` (0–3) over.
    void CardClick(int cardNumber);
    /// Asks whether to leave with the tray.
    void LeaveBtnClick();
    /// The fail / leave pop-up's two buttons: after a bomb revive or give up, else leave (YES) or
    /// stay (NO).
    void ContinueBtnClick();
    void GiveUpBtnClick();
    /// The collection panel's button: grants the tray, saves, and opens the won chests.
    void GiveReward();
    /// The first bomb's video has been watched: play goes on without the bomb.
    void RewardedVideoRevive();

    // --- Delayed steps (also callable by name) ---

    void StartNextLevel();
    void NextLevelAnimation();
    void BikeHitGift();
    void PlayCardIntro();
    void CardMotionAnimation();
    void GetRewardOnCard();
    void ScreenClick();
    void OpenDeathPopUp();
    void BoomReplay();
    void LeaveWithoutReward();

    /// Takes over `Instance` (a second copy destroys its object), sets up the reward kinds and
    /// registers the calls by name and the video revive.
    void Awake() override;

    // --- Authored ---

    std::array<RewardItem, kKinds> tempItem;
    /// Candidates of the current level, and the four cards dealt, by card index.
    std::vector<RewardItem> rewardListNormal;
    std::vector<RewardItem> rewardOnCards;
    /// The tray: amount won so far per kind.
    std::array<int, kTrayKinds> indexRewardValue{};
    /// The game tray and the collection panel's tray; child `itemId` is a kind's entry.
    engine::Ref<engine::GameObject> rewardContainer, popUpRewardContainer;
    /// The cards, each an image with the children above.
    std::array<engine::Ref<engine::GameObject>, kCards> cards;
    std::array<engine::Sprite, kCardFaces> CardsBackGround;
    std::array<engine::Sprite, kRewardPictures> RewardsOnCards;
    /// The five level markers (children 0–4, each an image with a text child).
    engine::Ref<engine::Animation> levelContainer;
    std::array<engine::Sprite, 4> IconsToReplace;
    /// The level-kind badge and its caption.
    engine::Ref<engine::Image> Marker;
    engine::Ref<engine::Text> levelKindText;
    engine::Ref<engine::Text> MilesLeft;
    engine::Ref<engine::Button> leaveButton;
    engine::Ref<engine::Animation> cardsHolder, animationHolder;
    /// Blocks the cards while it is active.
    engine::Ref<engine::GameObject> screenClick;
    engine::Ref<engine::GameObject> popUpPannel;
    engine::Ref<engine::GameObject> FailScreen, LeaveToRewardScreen;
    engine::Ref<engine::GameObject> giveUpBtn, ContinueBtn;
    std::array<engine::Sprite, 2> continueBtnImage;
    engine::Ref<engine::Text> diamondText;

    // --- Game-wide state ---

    static inline engine::Static<engine::Ref<RTF>> Instance;
    /// Current level: 0 before the first deal; set to 1 as a marker on leaving or giving up.
    static inline engine::Static<int> _level{0};
    /// False from a bomb until a revive.
    static inline engine::Static<bool> _playAble{true};
    /// Bombs turned over since the application started (a new game keeps counting).
    static inline engine::Static<int> _failCount{0};
    static inline engine::Static<int> _cardClicked{0};

private:
    void WhichListToFill();
    void FillListNormal();
    void FillListJackpot();
    void FillListSuperJackpot();
    void FillRewardsOnCard(int type);
    void PlayRewardSound();
    void BlastClicked();
    void ResetReward();
    /// Draws `[low, high)` into the kind's shared record and adds it to the candidates.
    void AddCandidate(int kind, int low, int high);
    void AddCandidate(int kind);
    /// Turns every card face down on `back`.
    void ShowBacks(int back);
    /// A tray entry's text and visibility on both trays.
    void ShowTrayEntry(int kind, bool shown);
    void SetLeaveInteractable(bool interactable);
    /// Shows the question panel of the pop-up: after a bomb the fail screen, else the leave question.
    void OpenQuestion(bool afterBomb, std::string_view giveUpText);
    /// Hides the pop-up with both its panels and both questions' contents.
    void ClosePopUp();
    /// Back to the main menu, and this screen closed.
    void CloseGame();
    /// Grants the tray to the saved progress, the power-ups and the chest screen, and empties it.
    void GrantTray();
};
