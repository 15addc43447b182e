#pragma once
// The chest screen: opens every waiting chest one after the other as a short card sequence (a coin
// card, a gem card except for the cheapest kind, then up to four bike cards) and closes itself.
// Every scene that can give a chest (home, gameplay) has one; the newest takes over `Instance`.
//
// A caller counts a chest with GiveChest and then calls ShowChest. The rolled coins, gems and cards
// are added to the in-memory records card by card and written to disk at once, so quitting in the
// middle of a sequence keeps what was shown.

#include <array>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Sprite.h"
#include "core/Statics.h"
#include "state/SeralizedBikes.h"
#include "state/SeralizedChest.h"

namespace engine {
class Animation;
class Button;
class Canvas;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

class ChestRewards final : public engine::Behaviour {
public:
    /// Chest kinds by their index in `chest`.
    enum ChestId : int {
        /// Shop, 2000 coins; bikes 0–5; the only kind without a gem card (tier 1).
        kStarterChest = 0,
        /// Shop, 10000 coins; bikes 6–12.
        kCoinChest = 1,
        /// Shop, 50 gems; bikes 13–19.
        kGemChest = 2,
        /// Shop, 100 gems; bikes 20–27.
        kPremiumChest = 3,
        /// Card game; coins and gems only.
        kCurrencyChest = 4,
        /// Victory chest and card game; bikes 0–19.
        kVictoryChest = 5,
    };
    static constexpr int kChestKinds = 6;

    /// Card types of SetCardData.
    enum CardType : int { kCoinCard = 0, kGemCard = 1, kUnlockedBikeCard = 2, kLockedBikeCard = 3 };
    /// Steps of the tap sequence.
    enum TapStep : int { kStepChestClosed = 0, kStepChestOpen = 1, kStepCardShown = 2 };

    /// Names of the clips on `chestBodyAnimation`.
    static constexpr std::string_view kChestIntro = "ChestIntro";
    static constexpr std::string_view kChestOpen = "ChestOpen";
    static constexpr std::string_view kCardShow = "CardShow";
    static constexpr std::string_view kCardLeave = "CardLeave";
    static constexpr std::string_view kChestLeave = "ChestLeave";

    /// The card kinds' header texts and tints, by ChangeImageColor id (0 currency, 1–4 the bike
    /// tiers, 5 a sixth face that keeps the header).
    static constexpr int kCardKinds = 6;
    static constexpr std::array<std::string_view, kCardKinds> kTypeHeaders = {
        "Currency", "Common Bike", "Rare Bike", "Epic Bike", "Legendary Bike", ""};
    static const std::array<engine::Color, kCardKinds> kKindColors;

    /// What one chest rolls: coins, gems (shown only when the kind has a gem card) and bike cards.
    struct Rolls {
        int coins = 0;
        int gems = 0;
        int bikeCards = 0;
    };
    /// Draws the rolls of a chest of tier `teir` and level `chestLevel` from the game's random source
    /// (upper bounds excluded): coins in [1000·L·T, 1200·L·T), gems in [5·L·T + 5, 6·L·T + 7), bike
    /// cards in [L + 5, 2·L + 6) for tier 1 and [T + L + 3, 2·(T + L) + 3) otherwise.
    static Rolls Roll(int teir, int chestLevel);

    /// How a chest's bike cards are shared between the bikes the player owns and the others.
    struct Split {
        int unlocked = 0;
        int locked = 0;
    };
    /// With bikes of both kinds in the pool the locked ones get 30 % (truncated), the rest the
    /// others; with one kind it gets them all; with none nobody does.
    static Split SplitBikeCards(int bikeCards, bool hasUnlocked, bool hasLocked);

    /// One card of a chest: its type and, for a bike card, the cards it gives.
    struct Card {
        CardType type = kCoinCard;
        int bikeCards = 0;
        bool operator==(const Card&) const = default;
    };
    /// The cards of a chest of kind `chestId` in the order they are shown: the coin card, the gem
    /// card (every kind but 0), then two cards for the owned bikes' share and two for the others'.
    /// Each list's share goes half (rounded down) on its first card and the rest on its second; kinds
    /// 1–5 with both lists give at least one card on a list's second card, and the locked list's
    /// first card gives one when its share is below two.
    static std::vector<Card> CardSequence(int chestId, Split split, bool hasUnlocked, bool hasLocked);

    /// Counts one more chest of kind `chestId` waiting to be opened (ids outside 0–5 are logged).
    void GiveChest(int chestId);
    /// Shows the screen and starts opening the waiting chests, lowest id first. While a sequence
    /// runs it does nothing: the chests counted meanwhile open after the current one.
    void ShowChest();
    /// GiveChest and ShowChest on `Instance`; false (logged) when this scene has no chest screen.
    static bool GiveAndShow(int chestId);
    /// The screen's tap: advances the sequence (also called by name after each animation).
    void ScreenClick();
    void ScreenClickOn();
    void PlayBackgroundAnimation();
    /// Opens the next waiting chest, or saves, closes the screen and brings the banner back.
    void CheckRemainingChest();
    /// Sets the card kind: header, card face and the tint of `changeColorImages`.
    void ChangeImageColor(int colorId);

    /// Takes over `Instance`; registers the calls by name.
    void Awake() override;

    /// Whether the screen is showing a chest sequence.
    bool IsShowing() const;

    // --- Authored ---
    std::array<SeralizedChest, kChestKinds> chest;
    std::vector<engine::Ref<engine::Image>> changeColorImages;
    engine::Ref<engine::Image> chestBody, chestOpenLid, chestClosedLid;
    engine::Ref<engine::Animation> chestBodyAnimation;
    engine::Ref<engine::Animation> backgroundAnimation;
    engine::Ref<engine::Image> cardContainingReward;
    engine::Ref<engine::Image> bikes, currency;
    engine::Ref<engine::GameObject> bikeData, currencyData;
    /// The currency icon inside `currencyData`.
    engine::Ref<engine::Image> currencyDataIcon;
    engine::Ref<engine::Slider> bikeValues;
    engine::Ref<engine::Text> nameHeader, typeHeader, currencyQuantity, bikeCardQuantity, rewardQuantity;
    /// [0] coin, [1] gem.
    std::array<engine::Sprite, 2> currencyImages;
    /// Card faces by ChangeImageColor id.
    std::array<engine::Sprite, kCardKinds> cardForeground;
    engine::Ref<engine::Button> screenClick;
    /// The screen's canvas and the layer under it that holds the sequence.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GameObject> content;

    static inline engine::Static<engine::Ref<ChestRewards>> Instance;

    // --- The chest being opened (read by tests and the screen) ---
    int _tempCoins = 0, _tempGems = 0, _tempBikeCards = 0;
    int _tempChestId = 0, _tempChestTier = 0, _tempChestLevel = 0;
    int _tempCardLeft = 0;
    int _rewardNumber = 0;
    int _tempRewardLeft = 0;
    int _tempBikeIdentifier = 0;
    std::vector<SeralizedBikes> _lockedBikes, _unlockedBikes;
    int _lockedCardsQuantity = 0, _unlockedCardsQuantity = 0;
    int _screenClickIndex = kStepChestClosed;

private:
    void SetChestData(int chestID);
    void BikeListFill();
    void GiveReward();
    void SetCardData(int type);

    bool showing_ = false;
    /// The cards of the chest being opened (CardSequence).
    std::vector<Card> cards_;
};
