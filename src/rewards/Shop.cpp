/*
 * Runs the shop screen: it switches between deal panels, requests rewarded videos for the free
 * deals and sells chests for coins or gems. The panel on show is tracked by `_index` alone, so a
 * change hides the old panel, moves the index and then shows the new one. Balances live in
 * `DataManager`; the labels only mirror them, while a chest purchase checks, deducts and saves
 * them before the chest is handed over.
 */
#include "rewards/Shop.h"

#include "ads/AdsController.h"
#include "core/GameObject.h"
#include "home/MainManager.h"
#include "home/PopUpHandler.h"
#include "home/WebLinks.h"
#include "race/AudioManager.h"
#include "rewards/ChestRewards.h"
#include "services/Log.h"
#include "state/DataManager.h"
#include "state/SoundNames.h"
#include "ui/Text.h"

void Shop::Awake() {
    Instance = engine::Ref<Shop>(this);
    _index = ShopCanvasIndex::None;
}

void Shop::Update() {
    // Both labels are rewritten on each update, so a purchase needs no call to refresh them here.
    const DataManager* data = DataManager::Instance.ptr();
    if (!data) return;
    if (coinsText) coinsText->text = std::to_string(data->localCurrency.coins);
    if (gemsText) gemsText->text = std::to_string(data->localCurrency.gems);
}

void Shop::ShowShown(bool shown) {
    // `None` means no panel is open and must not reach the array lookup below.
    if (_index == ShopCanvasIndex::None) return;
    engine::SetActive(canvasObject[static_cast<std::size_t>(_index.get())], shown);
}

void Shop::OpenDeals(ShopCanvasIndex index) {
    // Must run before `_index` changes, or the old panel would stay visible.
    ShowShown(false);
    AudioManager::PlayIfPresent(MenuSounds::NextPrevClick);
    _index = index;
    ShowShown(true);
}

void Shop::OpenCoinDeals() {
    OpenDeals(ShopCanvasIndex::CoinDealIndex);
}

void Shop::OpenGemDeals() {
    OpenDeals(ShopCanvasIndex::GemDealIndex);
}

void Shop::OpenChestDeals() {
    OpenDeals(ShopCanvasIndex::ChestDealIndex);
}

void Shop::OpenMoreGames() {
    ShowShown(false);
    AudioManager::PlayIfPresent(MenuSounds::NextPrevClick);
    GameLink(WebLinks::FromSettings(WebLinks::kDeveloperPage));
}

void Shop::GameLink(const std::string& url) {
    if (url.empty()) return;
    WebLinks::OpenWhenOnline(url, "Shop");
}

void Shop::BackButtonClick() {
    ShowShown(false);
    _index = ShopCanvasIndex::None;
    if (MainManager* manager = MainManager::instance.ptr()) manager->backButtonClick();
}

void Shop::AskForVideo(int rewardNo) {
    // Stored before the ad is requested, and kept even when there is no `AdsController`.
    MainManager::RewardNo = rewardNo;
    if (AdsController* ads = AdsController::instance.ptr()) ads->ShowRewarded();
}

void Shop::CoinDeal1() {
    AskForVideo(kFreeCoinsReward);
}

void Shop::OpenGemDeal1() {
    AskForVideo(kFreeGemsReward);
}

void Shop::OpenChest(int chestId) {
    // Checked before the cast below, which would turn -1 into a huge index.
    if (chestId < 0 || chestId >= kChestsForSale) return;
    DataManager* data = DataManager::Instance.ptr();
    if (!data) return;
    // Nothing is paid for a chest that could not be shown.
    if (!ChestRewards::Instance) {
        engine::Log::Error("Shop: no chest screen in this scene; chest {} is not sold", chestId);
        return;
    }
    const Price price = kChestPrices[static_cast<std::size_t>(chestId)];
    // A reference, so the subtraction below changes the stored currency itself. A balance equal to
    // the price is enough and drops to 0.
    int32_t& balance = price.gems ? data->localCurrency.gems : data->localCurrency.coins;
    if (balance < price.amount) {
        if (PopUpHandler* popUps = PopUpHandler::Instance.ptr())
            popUps->OpenAcknowledgementPanel(price.gems ? kNotEnoughGems : kNotEnoughCoins);
        return;
    }
    balance -= price.amount;
    data->SaveCurrency();
    if (MainManager* manager = MainManager::instance.ptr()) {
        manager->SetCoinValue();
        manager->SetGemValue();
    }
    LoadChest(chestId);
}

void Shop::LoadChest(int chestId) {
    ChestRewards::GiveAndShow(chestId);
}
