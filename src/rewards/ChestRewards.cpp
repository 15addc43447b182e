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
constexpr float kOpenDelay = 0.5f;
constexpr float kCardDelay = 0.5f;
constexpr float kButtonBackDelay = 0.2f;
constexpr float kLeaveDelay = 0.25f;

/// Bike cards that go to the locked bikes when both lists have bikes.
constexpr double kLockedShare = 0.3;
/// Bikes at this level or above get no more cards.
constexpr int kTopCardLevel = 5;

/// The catalogue indices of a chest kind's bikes, first and last included; none when first > last.
struct BikePool {
    int first;
    int last;
};
constexpr std::array<BikePool, ChestRewards::kChestKinds> kPools = {
    {{0, 5}, {6, 12}, {13, 19}, {20, 27}, {0, -1}, {0, 19}}};

int Draw(int low, int highExcluded) {
    return engine::Services::Get<engine::Random>().RandomRange(low, highExcluded);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

void SetSprite(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    if (image) image->sprite.name = sprite;
}

void SetSprite(const engine::Ref<engine::Image>& image, const engine::Sprite& sprite) {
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

void ChestRewards::Awake() {
    // The newest canvas takes over: each scene that can give a chest builds its own.
    Instance = engine::Ref<ChestRewards>(this);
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
    engine::AddSaturating(chest[static_cast<std::size_t>(chestId)].amountLeft, 1);
}

void ChestRewards::ShowChest() {
    // A chest given while a sequence runs is opened after the current one, not over it.
    if (showing_) return;
    showing_ = true;
    if (AdsController* ads = AdsController::instance.ptr()) ads->HideAllBanners();
    engine::Services::Get<engine::Device>().Vibrate();
    engine::SetActive(content, true);
    if (canvas) canvas->SetEnabled(true);
    CheckRemainingChest();
}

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
    }
    if (canvas) canvas->SetEnabled(false);
    showing_ = false;
    if (AdsController* ads = AdsController::instance.ptr()) {
        if (engine::Runtime::Current().activeSceneIndex() == scene::Home)
            ads->ShowBanner(MainManager::kHomeBannerPosition);
        else
            ads->ShowMedBanner();
    }
}

void ChestRewards::SetChestData(int chestID) {
    SeralizedChest& kind = chest[static_cast<std::size_t>(chestID)];
    kind.amountLeft -= 1;
    _screenClickIndex = kStepChestClosed;
    _tempChestId = chestID;
    SetSprite(chestBody, kind.chestBase);
    SetSprite(chestClosedLid, kind.chestClosedLid);
    SetSprite(chestOpenLid, kind.chestOpenLid);
    const int level = _tempChestLevel = kind.chestLevel;
    const int tier = _tempChestTier = kind.teir;

    _tempCoins = Draw(1000 * level * tier, 1200 * level * tier);
    _tempGems = Draw(5 * level * tier + 5, 6 * level * tier + 7);
    _tempBikeCards =
        tier == 1 ? Draw(level + 5, 2 * level + 6) : Draw(tier + level + 3, 2 * (tier + level) + 3);
    _tempCardLeft = tier == 1 ? 1 : 2;
    _rewardNumber = 0;

    BikeListFill();
    const bool locked = !_lockedBikes.empty(), unlocked = !_unlockedBikes.empty();
    _lockedCardsQuantity = _unlockedCardsQuantity = 0;
    if (locked && unlocked) {
        _lockedCardsQuantity = static_cast<int>(_tempBikeCards * kLockedShare);
        _unlockedCardsQuantity = _tempBikeCards - _lockedCardsQuantity;
        _tempCardLeft += 4;
    } else if (locked) {
        _lockedCardsQuantity = _tempBikeCards;
        _tempCardLeft += 2;
    } else if (unlocked) {
        _unlockedCardsQuantity = _tempBikeCards;
        _tempCardLeft += 2;
    }
    engine::SetActive(bikeData, false);
    engine::SetActive(currencyData, false);
    Play(chestBodyAnimation, kChestIntro);
    Invoke(kScreenClickCall, kIntroDelay);
}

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
    const bool locked = !_lockedBikes.empty(), unlocked = !_unlockedBikes.empty();
    const bool both = locked && unlocked;
    const int U = _unlockedCardsQuantity, K = _lockedCardsQuantity;
    int& R = _tempRewardLeft;
    // Chest 0 has no gem card, so its bike cards start one place earlier; only the other kinds
    // round an empty share of both lists up to one card.
    const bool starter = _tempChestId == kStarterChest;
    const int currencyCards = starter ? 1 : 2;
    const int n = _rewardNumber;
    int type = -1;
    if (n == 0) {
        type = kCoinCard;
    } else if (n < currencyCards) {
        type = kGemCard;
    } else {
        const int bikeCard = n - currencyCards;
        const bool toUnlocked = bikeCard < 2 && unlocked;
        const bool toLocked = bikeCard < 2 ? !unlocked && locked : both && bikeCard < 4;
        const bool firstOfList = bikeCard % 2 == 0;
        const int share = toUnlocked ? U : K;
        if (toUnlocked || toLocked) {
            type = toUnlocked ? kUnlockedBikeCard : kLockedBikeCard;
            R = firstOfList ? share / 2 : share - R;
            if (both && !starter) {
                if (bikeCard == 2 && K >= -1 && K <= 1) R = 1;
                if (!firstOfList && R == 0) R = 1;
            }
        }
    }
    if (type < 0) return;
    SetCardData(type);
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
        SetText(nameHeader, coins ? "Coins" : "Gems");
        SetText(rewardQuantity, "+" + std::to_string(coins ? _tempCoins : _tempGems));
        SetSprite(currency, icon);
        SetSprite(currencyDataIcon, icon);
        if (data) {
            int32_t& balance = coins ? data->localCurrency.coins : data->localCurrency.gems;
            engine::AddSaturating(balance, coins ? _tempCoins : _tempGems);
            data->SaveCurrency();
            SetText(currencyQuantity, (coins ? "" : "+") + std::to_string(balance));
        }
        ChangeImageColor(0);
    } else {
        std::vector<SeralizedBikes>& list = type == kUnlockedBikeCard ? _unlockedBikes : _lockedBikes;
        _tempBikeIdentifier = Draw(0, static_cast<int>(list.size()));
        const SeralizedBikes& bike = list[static_cast<std::size_t>(_tempBikeIdentifier)];
        SetSprite(bikes, bike.bikeImage);
        SetText(nameHeader, bike.itemName);
        SetText(rewardQuantity, "+" + std::to_string(_tempRewardLeft));
        if (data && bike.bikeId >= 0 && static_cast<std::size_t>(bike.bikeId) < data->Bikes.size()) {
            const auto index = static_cast<std::size_t>(bike.bikeId);
            SeralizedBikes& record = data->Bikes[index];
            engine::AddSaturating(record.cardAmount, _tempRewardLeft);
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
            SetText(bikeCardQuantity, fmt::format("{}/{}", record.cardAmount, needed));
        }
        ChangeImageColor(bike.teir);
    }
    _tempCardLeft -= 1;
    Play(chestBodyAnimation, kCardShow);
}

void ChestRewards::ChangeImageColor(int colorId) {
    if (colorId < 0 || colorId >= kCardKinds) return;
    const auto kind = static_cast<std::size_t>(colorId);
    if (!kTypeHeaders[kind].empty()) SetText(typeHeader, std::string(kTypeHeaders[kind]));
    SetSprite(cardContainingReward, cardForeground[kind]);
    for (const engine::Ref<engine::Image>& image : changeColorImages)
        if (image) image->color = kKindColors[kind];
}
