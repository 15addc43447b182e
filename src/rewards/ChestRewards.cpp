/*
 * Turns the counts of waiting chests into timed card reveals. CheckRemainingChest picks a chest,
 * SetChestData rolls it and fixes its card list up front, and ScreenClick then walks the steps in
 * _screenClickIndex, driven partly by taps and partly by its own delayed calls. GiveReward takes
 * the next entry of cards_, and SetCardData shows, adds and saves it. The tap button is off from
 * each ScreenClick until ScreenClickOn, which keeps taps from interleaving with the scheduled
 * steps. After the last card, control returns to CheckRemainingChest, which opens another chest or
 * closes the screen.
 */
#include "rewards/ChestRewards.h"

#include <spdlog/fmt/fmt.h>

#include "ads/AdsController.h"
#include "animation/Animation.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Saturating.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "race/AudioManager.h"
#include "services/Device.h"
#include "services/Log.h"
#include "services/Random.h"
#include "state/DataManager.h"
#include "state/SceneIndex.h"
#include "state/SoundNames.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace {

// Calls by name: each step waits for its clip before the next one runs.
constexpr std::string_view kScreenClickCall = "ScreenClick";
constexpr std::string_view kScreenClickOnCall = "ScreenClickOn";
constexpr std::string_view kBackgroundCall = "PlayBackgroundAnimation";
constexpr std::string_view kRemainingChestCall = "CheckRemainingChest";
// Seconds.
constexpr float kIntroDelay = 0.5f;
// From the start of the opening clip to the first card.
constexpr float kOpenDelay = 0.5f;
// From a card's reveal to its background animation. With kButtonBackDelay added, a tap counts
// again 0.7 seconds after the card appears.
constexpr float kCardDelay = 0.5f;
constexpr float kButtonBackDelay = 0.2f;
// Serves both exits: a leaving card before the next one is shown, and a leaving chest before
// CheckRemainingChest runs.
constexpr float kLeaveDelay = 0.25f;

/// Bike cards that go to the locked bikes when both lists have bikes: 3 in 10, in whole numbers
/// so that no rounding of 0.3 takes a card away.
constexpr int kLockedTenths = 3;
/// Bikes at this level or above get no more cards.
constexpr int kTopCardLevel = 5;

/// The catalogue indices of a chest kind's bikes, first and last included; none when first > last.
struct BikePool {
    int first;
    int last;
};
// Indexed by ChestId. The range 0 to -1 makes the loop in BikeListFill run zero times, so the
// currency chest gets no bike cards; the last kind spans the first three ranges together.
constexpr std::array<BikePool, ChestRewards::kChestKinds> kPools = {
    {{0, 5}, {6, 12}, {13, 19}, {20, 27}, {0, -1}, {0, 19}}};

int Draw(int low, int highExcluded) {
    return engine::Services::Get<engine::Random>().RandomRange(low, highExcluded);
}

void SetChestText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

// Swaps just the sprite's name and keeps its other fields; the overload below replaces the whole
// sprite.
void SetChestSprite(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    if (image) image->sprite.name = sprite;
}

void SetChestSprite(const engine::Ref<engine::Image>& image, const engine::Sprite& sprite) {
    if (image) image->sprite = sprite;
}

void ShowImage(const engine::Ref<engine::Image>& image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}

void Play(const engine::Ref<engine::Animation>& animation, std::string_view clip) {
    if (animation) animation->Play(clip);
}

engine::Color Rgba(int r, int g, int b, int a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace

const std::array<engine::Color, ChestRewards::kCardKinds> ChestRewards::kKindColors = {
    Rgba(81, 177, 247, 255), Rgba(236, 157, 81, 255), Rgba(8, 235, 160, 255),
    Rgba(168, 95, 255, 255), Rgba(255, 217, 63, 255), Rgba(255, 33, 128, 255)};

// For tier 1, level 1 this draws 1000 to 1199 coins, 10 to 12 gems and 6 or 7 bike cards. For tier
// 2, level 1 it draws 2000 to 2399 coins, 15 to 18 gems and 6 to 8 bike cards. Gems are rolled
// even for a chest without a gem card.
ChestRewards::Rolls ChestRewards::Roll(int teir, int chestLevel) {
    const int L = chestLevel, T = teir;
    Rolls rolls;
    rolls.coins = Draw(1000 * L * T, 1200 * L * T);
    rolls.gems = Draw(5 * L * T + 5, 6 * L * T + 7);
    rolls.bikeCards = T == 1 ? Draw(L + 5, 2 * L + 6) : Draw(T + L + 3, 2 * (T + L) + 3);
    return rolls;
}

ChestRewards::Split ChestRewards::SplitBikeCards(int bikeCards, bool hasUnlocked, bool hasLocked) {
    Split split;
    if (hasUnlocked && hasLocked) {
        // Integer division truncates: 7 cards give 21 / 10 = 2 locked, leaving 5 unlocked. Taking
        // the rest by subtraction makes the two shares add up to bikeCards.
        split.locked = bikeCards * kLockedTenths / 10;
        split.unlocked = bikeCards - split.locked;
    } else if (hasLocked) {
        split.locked = bikeCards;
    } else if (hasUnlocked) {
        split.unlocked = bikeCards;
    }
    return split;
}

std::vector<ChestRewards::Card> ChestRewards::CardSequence(int chestId, Split split, bool hasUnlocked,
                                                           bool hasLocked) {
    std::vector<Card> cards = {{kCoinCard, 0}};
    if (chestId != kStarterChest) cards.push_back({kGemCard, 0});
    // Only the kinds with a gem card round an empty share of both lists up to one card.
    const bool roundUp = chestId != kStarterChest && hasUnlocked && hasLocked;
    // Adds the two cards of one list. A share of 5 becomes 2 and 3. A locked share of 1 with both
    // rounding flags set becomes 1 and 1, so the chest then hands out one card more than it
    // rolled.
    const auto pair = [&](CardType type, int share, bool roundFirst) {
        int first = share / 2;
        if (roundFirst && share <= 1) first = 1;
        int second = share - first;
        if (roundUp && second == 0) second = 1;
        cards.push_back({type, first});
        cards.push_back({type, second});
    };
    if (hasUnlocked) pair(kUnlockedBikeCard, split.unlocked, false);
    if (hasLocked) pair(kLockedBikeCard, split.locked, roundUp && hasUnlocked);
    return cards;
}

void ChestRewards::Awake() {
    // The newest canvas takes over: each scene that can give a chest builds its own.
    Instance = engine::Ref<ChestRewards>(this);
    // The steps started with Invoke are found under these names, so a new delayed step has to be
    // registered here too.
    RegisterInvokable(kScreenClickCall, [this] { ScreenClick(); });
    RegisterInvokable(kScreenClickOnCall, [this] { ScreenClickOn(); });
    RegisterInvokable(kBackgroundCall, [this] { PlayBackgroundAnimation(); });
    RegisterInvokable(kRemainingChestCall, [this] { CheckRemainingChest(); });
}

bool ChestRewards::GiveAndShow(int chestId) {
    ChestRewards* screen = Instance.ptr();
    if (!screen) {
        engine::Log::Error("ChestRewards: no chest screen in this scene; chest {} is not shown", chestId);
        return false;
    }
    // Counted before ShowChest, which opens a waiting chest at once and would close the screen
    // again if it found none.
    screen->GiveChest(chestId);
    screen->ShowChest();
    return true;
}

bool ChestRewards::IsShowing() const {
    return showing_;
}

void ChestRewards::GiveChest(int chestId) {
    if (chestId < 0 || chestId >= kChestKinds) {
        engine::Log::Error("ChestRewards: no chest kind {}; nothing given", chestId);
        return;
    }
    // Saturating, so a full count stays at its maximum instead of wrapping to a negative number.
    engine::AddSaturating(chest[static_cast<std::size_t>(chestId)].amountLeft, 1);
}

void ChestRewards::ShowChest() {
    // A chest given while a sequence runs is opened after the current one, not over it.
    if (showing_) return;
    // Set before CheckRemainingChest, which clears it again when no chest is waiting. Setting it
    // afterwards would leave the screen marked as busy and block later calls.
    showing_ = true;
    if (AdsController* ads = AdsController::instance.ptr()) ads->HideAllBanners();
    engine::Services::Get<engine::Device>().Vibrate();
    engine::SetActive(content, true);
    if (canvas) canvas->SetEnabled(true);
    CheckRemainingChest();
}

// Runs once when the screen opens and again after each chest. The scan restarts at id 0 every
// time, so a chest of a lower kind given meanwhile is opened before the higher kinds still
// waiting.
void ChestRewards::CheckRemainingChest() {
    for (int id = 0; id < kChestKinds; ++id) {
        if (chest[static_cast<std::size_t>(id)].amountLeft != 0) {
            SetChestData(id);
            return;
        }
    }
    // Every card was saved as it was shown; this only retries a save that failed.
    if (DataManager* data = DataManager::Instance.ptr()) data->SaveUnsaved();
    if (MainManager* home = MainManager::instance.ptr()) {
        home->SetCoinValue();
        home->SetGemValue();
        // The garage's card bar of the shown bike counts the cards just won.
        home->SetBikeData();
    }
    if (canvas) canvas->SetEnabled(false);
    showing_ = false;
    if (AdsController* ads = AdsController::instance.ptr()) {
        // ShowChest hid the banners, so the one that suits the scene is asked for again: the small
        // one at home, the medium one elsewhere.
        if (engine::Runtime::Current().activeSceneIndex() == scene::Home)
            ads->ShowBanner(MainManager::kHomeBannerPosition);
        else
            ads->ShowMedBanner();
    }
}

void ChestRewards::SetChestData(int chestID) {
    SeralizedChest& kind = chest[static_cast<std::size_t>(chestID)];
    // Taken off before the first card is shown, so the next scan does not count this chest again.
    kind.amountLeft -= 1;
    _screenClickIndex = kStepChestClosed;
    _tempChestId = chestID;
    SetChestSprite(chestBody, kind.chestBase);
    SetChestSprite(chestClosedLid, kind.chestClosedLid);
    SetChestSprite(chestOpenLid, kind.chestOpenLid);
    const int level = _tempChestLevel = kind.chestLevel;
    const int tier = _tempChestTier = kind.teir;

    const Rolls rolls = Roll(tier, level);
    _tempCoins = rolls.coins;
    _tempGems = rolls.gems;
    _tempBikeCards = rolls.bikeCards;
    // The tap sequence counts one currency card for tier 1 and two otherwise; the catalogue keeps
    // the tier rule that makes this the length of the card sequence.
    _tempCardLeft = tier == 1 ? 1 : 2;
    _rewardNumber = 0;

    // Needs _tempChestId from above to choose the pool. Its two lists then decide the split, the
    // card count and the card sequence, so it has to run before all three.
    BikeListFill();
    const bool locked = !_lockedBikes.empty(), unlocked = !_unlockedBikes.empty();
    const Split split = SplitBikeCards(_tempBikeCards, unlocked, locked);
    _unlockedCardsQuantity = split.unlocked;
    _lockedCardsQuantity = split.locked;
    // Two cards for each list that has bikes: a tier 2 chest with both lists counts 2 + 2 + 2 = 6,
    // the same as the coin, gem and four bike entries of cards_.
    _tempCardLeft += (unlocked ? 2 : 0) + (locked ? 2 : 0);
    cards_ = CardSequence(chestID, split, unlocked, locked);
    engine::SetActive(bikeData, false);
    engine::SetActive(currencyData, false);
    Play(chestBodyAnimation, kChestIntro);
    Invoke(kScreenClickCall, kIntroDelay);
}

// Sorts the eligible bikes of the pool into owned and not owned. The lists hold copies taken when
// the chest opens, so SetCardData goes back to the records in DataManager to add cards. Without a
// DataManager both lists stay empty and the chest gives no bike cards.
void ChestRewards::BikeListFill() {
    _lockedBikes.clear();
    _unlockedBikes.clear();
    const DataManager* data = DataManager::Instance.ptr();
    if (!data) return;
    const BikePool pool = kPools[static_cast<std::size_t>(_tempChestId)];
    for (int i = pool.first; i <= pool.last && i < static_cast<int>(data->Bikes.size()); ++i) {
        const SeralizedBikes& bike = data->Bikes[static_cast<std::size_t>(i)];
        if (bike.level >= kTopCardLevel) continue;
        (bike.unlocked ? _unlockedBikes : _lockedBikes).push_back(bike);
    }
}

// Each case moves _screenClickIndex on before its delayed call fires, so that call enters the next
// case. The closed and open steps run on their own; the shown step waits for the player's tap.
void ChestRewards::ScreenClick() {
    if (screenClick) screenClick->interactable = false;
    switch (_screenClickIndex) {
        case kStepChestClosed:
            AudioManager::PlayIfPresent(MenuSounds::Ding);
            _screenClickIndex = kStepChestOpen;
            Play(chestBodyAnimation, kChestOpen);
            Invoke(kScreenClickCall, kOpenDelay);
            break;
        case kStepChestOpen:
            AudioManager::PlayIfPresent(MenuSounds::Card);
            GiveReward();
            Invoke(kBackgroundCall, kCardDelay);
            _screenClickIndex = kStepCardShown;
            break;
        default:
            // With cards left, the index goes back to the open step, so the delayed call reveals
            // the next card without the opening clip. With none left, the chest leaves and the
            // next one is looked for.
            if (_tempCardLeft != 0) {
                AudioManager::PlayIfPresent(MenuSounds::EventMenu);
                _screenClickIndex = kStepChestOpen;
                Play(chestBodyAnimation, kCardLeave);
                Invoke(kScreenClickCall, kLeaveDelay);
            } else {
                AudioManager::PlayIfPresent(MenuSounds::PopUPOpen);
                Play(chestBodyAnimation, kChestLeave);
                Invoke(kRemainingChestCall, kLeaveDelay);
            }
            break;
    }
}

void ChestRewards::ScreenClickOn() {
    if (screenClick) screenClick->interactable = true;
}

void ChestRewards::PlayBackgroundAnimation() {
    if (backgroundAnimation) backgroundAnimation->Play();
    Invoke(kScreenClickOnCall, kButtonBackDelay);
}

void ChestRewards::GiveReward() {
    if (_rewardNumber < 0 || static_cast<std::size_t>(_rewardNumber) >= cards_.size()) return;
    const Card& card = cards_[static_cast<std::size_t>(_rewardNumber)];
    // Stored before SetCardData, which reads it for the text and for the cards to add. It is 0 for
    // a currency card, whose amount comes from the rolls instead.
    _tempRewardLeft = card.bikeCards;
    SetCardData(card.type);
    _rewardNumber += 1;
}

void ChestRewards::SetCardData(int type) {
    DataManager* data = DataManager::Instance.ptr();
    const bool isCurrency = type == kCoinCard || type == kGemCard;
    ShowImage(currency, isCurrency);
    engine::SetActive(currencyData, isCurrency);
    ShowImage(bikes, !isCurrency);
    engine::SetActive(bikeData, !isCurrency);
    if (isCurrency) {
        const bool coins = type == kCoinCard;
        const engine::Sprite& icon = currencyImages[coins ? 0 : 1];
        SetChestText(nameHeader, coins ? "Coins" : "Gems");
        SetChestText(rewardQuantity, "+" + std::to_string(coins ? _tempCoins : _tempGems));
        SetChestSprite(currency, icon);
        SetChestSprite(currencyDataIcon, icon);
        if (data) {
            // A reference into the saved record, so the addition changes the real balance and
            // SaveCurrency writes it straight away.
            int32_t& balance = coins ? data->localCurrency.coins : data->localCurrency.gems;
            engine::AddSaturating(balance, coins ? _tempCoins : _tempGems);
            data->SaveCurrency();
            // The new balance, digits only for both kinds (a "+" would read as an amount won).
            SetChestText(currencyQuantity, std::to_string(balance));
        }
        ChangeImageColor(0);
    } else {
        std::vector<SeralizedBikes>& list = type == kUnlockedBikeCard ? _unlockedBikes : _lockedBikes;
        // The list has at least one bike here, because CardSequence adds bike cards just for lists
        // that are not empty. The draw is made anew for each card, so both cards of a list can
        // land on the same bike.
        _tempBikeIdentifier = Draw(0, static_cast<int>(list.size()));
        const SeralizedBikes& bike = list[static_cast<std::size_t>(_tempBikeIdentifier)];
        SetChestSprite(bikes, bike.bikeImage);
        SetChestText(nameHeader, bike.itemName);
        SetChestText(rewardQuantity, "+" + std::to_string(_tempRewardLeft));
        if (data && bike.bikeId >= 0 && static_cast<std::size_t>(bike.bikeId) < data->Bikes.size()) {
            const auto index = static_cast<std::size_t>(bike.bikeId);
            // The totals come from this record and not from the copy in the list, whose cardAmount
            // would miss cards won earlier in the same chest.
            SeralizedBikes& record = data->Bikes[index];
            engine::AddSaturating(record.cardAmount, _tempRewardLeft);
            // The card count is kept in two places, the catalogue record and bikeData. Both get
            // the same addition so that they stay in step.
            if (index < data->bikeData.bikeCards.size()) {
                engine::AddSaturating(data->bikeData.bikeCards[index], _tempRewardLeft);
                data->BikeDataSaver();
            }
            // The bar counts towards this bike's next level, as the garage shows it.
            const int needed = record.level * MainManager::BaseCardsOfTier(record.teir);
            if (bikeValues) {
                bikeValues->SetMaxValue(static_cast<float>(needed));
                bikeValues->SetValue(static_cast<float>(record.cardAmount));
            }
            SetChestText(bikeCardQuantity, fmt::format("{}/{}", record.cardAmount, needed));
        }
        ChangeImageColor(bike.teir);
    }
    // This count, and not the length of cards_, tells ScreenClick whether the next tap brings
    // another card or ends the chest.
    _tempCardLeft -= 1;
    Play(chestBodyAnimation, kCardShow);
}

// Currency cards pass 0 and bike cards pass the bike's tier. An id outside the table leaves the
// previous look in place.
void ChestRewards::ChangeImageColor(int colorId) {
    if (colorId < 0 || colorId >= kCardKinds) return;
    const auto kind = static_cast<std::size_t>(colorId);
    if (!kTypeHeaders[kind].empty()) SetChestText(typeHeader, std::string(kTypeHeaders[kind]));
    SetChestSprite(cardContainingReward, cardForeground[kind]);
    for (const engine::Ref<engine::Image>& image : changeColorImages)
        if (image) image->color = kKindColors[kind];
}
