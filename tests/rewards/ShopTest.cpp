// The home scene's shop: chests paid for and opened (or refused with a message), its panels under
// their tabs, and the free coins and gems paid by a video.
#include <gtest/gtest.h>

#include <string>

#include "content/HomeSceneFixture.h"
#include "rewards/ChestRewards.h"
#include "rewards/Shop.h"
#include "services/Device.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"
#include "support/CasePrinter.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace {

using testing_support::PrintTo;  // table cases print as their names
using Index = Shop::ShopCanvasIndex;
using Selection = MainManager::Selection;

class ShopTest : public content_test::HomeSceneFixture {
protected:
    static Shop& shop() { return *Shop::Instance.ptr(); }
    static DataManager& data() { return *DataManager::Instance.ptr(); }
    static Currency SavedBalance() {
        const engine::FileReadResult read =
            engine::Services::Get<engine::DataFolder>().ReadAllText(DataManager::kCurrencyFile);
        EXPECT_TRUE(read.ok());
        if (!read.ok()) return {};
        const engine::Json json = engine::Json::parse(read.text);
        return {json["coins"].get<int32_t>(), json["gems"].get<int32_t>()};
    }
    static bool Acknowledged(std::string_view text) {
        return PopUpHandler::_index == PopUpHandler::PopUpIndex::AcknowledgementPanel &&
               popUps().acknowledgementText->text == text;
    }
    /// The shown panel of the shop, and no other one.
    static bool OnlyPanel(Index index) {
        for (std::size_t i = 0; i < shop().canvasObject.size(); ++i) {
            const engine::Ref<engine::GameObject>& panel = shop().canvasObject[i];
            if (panel && panel->activeSelf() != (i == static_cast<std::size_t>(index))) return false;
        }
        return Shop::_index == index;
    }
};

struct PurchaseCase {
    const char* name;
    int chestId;
    Currency balance;
    /// What is left after the purchase; the balance itself when it is refused.
    Currency after;
    /// The message of a refusal; empty when the chest opens or nothing happens.
    std::string_view message;
    bool opens;
};

class ShopPurchase : public ShopTest, public testing::WithParamInterface<PurchaseCase> {};

TEST_P(ShopPurchase, PaysAndOpensTheChestOrSaysWhatIsShort) {
    const PurchaseCase& c = GetParam();
    Launch();
    manager().ForwardBtnClick(MainManager::kCoinShopMove);
    Seconds(kSettle);
    shop().OpenChestDeals();
    data().localCurrency = c.balance;
    data().SaveCurrency();

    shop().OpenChest(c.chestId);
    EXPECT_EQ(data().localCurrency, c.after);
    EXPECT_EQ(SavedBalance(), c.after) << "the price is on disk before the chest opens";
    EXPECT_EQ(ChestRewards::Instance->IsShowing(), c.opens);
    if (c.opens) {
        EXPECT_EQ(ChestRewards::Instance->_tempChestId, c.chestId);
    }
    if (!c.message.empty()) {
        Seconds(kSettle);
        EXPECT_TRUE(Acknowledged(c.message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, ShopPurchase,
    testing::Values(PurchaseCase{"WoodenWithExactly2000", 0, {2000, 7}, {0, 7}, {}, true},
                    PurchaseCase{"WoodenWith1999", 0, {1999, 7}, {1999, 7}, Shop::kNotEnoughCoins, false},
                    PurchaseCase{"IronWith10000", 1, {10000, 0}, {0, 0}, {}, true},
                    PurchaseCase{"IronWith9999", 1, {9999, 500}, {9999, 500}, Shop::kNotEnoughCoins, false},
                    PurchaseCase{"SilverWithExactly50Gems", 2, {90000, 50}, {90000, 0}, {}, true},
                    PurchaseCase{
                        "SilverWith49Gems", 2, {90000, 49}, {90000, 49}, Shop::kNotEnoughGems, false},
                    PurchaseCase{"GoldWith150Gems", 3, {0, 150}, {0, 50}, {}, true},
                    PurchaseCase{"GoldWith99Gems", 3, {0, 99}, {0, 99}, Shop::kNotEnoughGems, false},
                    // The card game's and the victory chest's kinds are not sold.
                    PurchaseCase{"NotForSale", 5, {90000, 900}, {90000, 900}, {}, false}),
    [](const auto& param) { return std::string(param.param.name); });

// The coin and gem counters open the shop on their own panel; the tabs switch it; back closes it
// and returns where the shop was opened from.
TEST_F(ShopTest, OpensOnThePanelOfTheCounterPressedAndTheTabsSwitchIt) {
    Launch();
    manager().ForwardBtnClick(MainManager::kGemShopMove);
    Seconds(kSettle);
    EXPECT_TRUE(OnlyPanel(Index::GemDealIndex));
    ASSERT_TRUE(Tap(ButtonAt("ShopPanel", "ChestsTab")));
    EXPECT_TRUE(OnlyPanel(Index::ChestDealIndex));
    ASSERT_TRUE(Tap(ButtonAt("ShopPanel", "CoinsTab")));
    EXPECT_TRUE(OnlyPanel(Index::CoinDealIndex));
    // More games hides the panel but keeps its place, so the next tab hides nothing twice.
    ASSERT_TRUE(Tap(ButtonAt("ShopPanel", "MoreGamesTab")));
    EXPECT_FALSE(shop().canvasObject[static_cast<std::size_t>(Index::CoinDealIndex)]->activeSelf());
    EXPECT_EQ(Shop::_index, Index::CoinDealIndex);
    ASSERT_TRUE(Tap(ButtonAt("ShopPanel", "GemsTab")));
    EXPECT_TRUE(OnlyPanel(Index::GemDealIndex));

    shop().BackButtonClick();
    Seconds(kSettle);
    EXPECT_EQ(Shop::_index, Index::None);
    EXPECT_EQ(MainManager::CurrentSelect, Selection::MainMenu);
    EXPECT_FALSE(manager().shopPanel->enabled());
    manager().ForwardBtnClick(MainManager::kCoinShopMove);
    Seconds(kSettle);
    EXPECT_TRUE(OnlyPanel(Index::CoinDealIndex));
}

struct FreeOfferCase {
    const char* name;
    Index panel;
    Currency gained;
    std::string_view message;
};

class ShopFreeOffer : public ShopTest, public testing::WithParamInterface<FreeOfferCase> {};

TEST_P(ShopFreeOffer, PaysOnceTheVideoIsWatchedAndSavesAtOnce) {
    const FreeOfferCase& c = GetParam();
    Launch();
    manager().ForwardBtnClick(c.panel == Index::GemDealIndex ? MainManager::kGemShopMove
                                                             : MainManager::kCoinShopMove);
    Seconds(kSettle);
    const Currency before = data().localCurrency;
    const engine::GameObject& panel = *shop().canvasObject[static_cast<std::size_t>(c.panel)];
    ASSERT_TRUE(Tap(*panel.transform().Find("Offer/Watch")->gameObject().GetComponent<engine::Button>()));
    Seconds(kAdSeconds);
    const Currency expected{before.coins + c.gained.coins, before.gems + c.gained.gems};
    EXPECT_EQ(data().localCurrency, expected);
    EXPECT_EQ(SavedBalance(), expected);
    EXPECT_TRUE(Acknowledged(c.message));
    EXPECT_EQ(MainManager::RewardNo.get(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, ShopFreeOffer,
    testing::Values(
        FreeOfferCase{"Coins", Index::CoinDealIndex, {Shop::kFreeCoins, 0}, MainManager::kShopCoinsText},
        FreeOfferCase{"Gems", Index::GemDealIndex, {0, Shop::kFreeGems}, MainManager::kRewardedGemsText}),
    [](const auto& param) { return std::string(param.param.name); });

// The victory chest of the main menu opens on the home scene's chest screen and its cards reach the
// garage's bikes.
TEST_F(ShopTest, TheVictoryChestOpensOnTheChestScreenAndItsCardsReachTheGarage) {
    Launch();
    MainManager::_victoryCount = 23;
    const std::vector<int32_t> before = data().bikeData.bikeCards;
    manager().CheckVictoryChest();
    EXPECT_EQ(PrefKeys::VictoryChest.Get(), 13);
    ChestRewards& chests = *ChestRewards::Instance.ptr();
    ASSERT_TRUE(chests.IsShowing());
    EXPECT_EQ(chests._tempChestId, ChestRewards::kVictoryChest);
    for (int taps = 0; taps < 10 && chests.canvas->enabled(); ++taps) {
        Seconds(2.0);
        if (chests.screenClick->IsInteractable()) {
            ASSERT_TRUE(Tap(*chests.screenClick.get()));
        }
    }
    Seconds(kSettle);
    EXPECT_FALSE(chests.canvas->enabled());
    int added = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        added += data().bikeData.bikeCards[i] - before[i];
        EXPECT_EQ(data().Bikes[i].cardAmount, data().bikeData.bikeCards[i]) << i;
    }
    EXPECT_GE(added, chests._tempBikeCards);
    // The garage's card bar of the starting bike (the only one owned, so it got the owned bikes'
    // share) counts them.
    PrefKeys::firsttimelaunch.Set(1);  // past the first run's tutorial
    manager().ForwardBtnClick(MainManager::kGarageMove);
    Seconds(kSettle);
    ASSERT_EQ(MainManager::CurrentSelect, Selection::Garage);
    constexpr std::size_t kCardBar = 3;
    const engine::Slider& bar = *manager().stats[kCardBar].get();
    EXPECT_EQ(bar.value(), std::min(static_cast<float>(data().bikeData.bikeCards[0]), bar.maxValue()));
    EXPECT_GT(data().bikeData.bikeCards[0], before[0]);
}

}  // namespace
