#pragma once
// The home scene's shop: one panel at a time (coin offers, gem offers, chests) under its tabs, the
// two free offers paid by rewarded videos, the chests bought with coins or gems, and the link to
// the maker's other games.

#include <array>
#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Statics.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class Shop final : public engine::Behaviour {
public:
    enum class ShopCanvasIndex : int {
        CoinDealIndex = 1,
        GemDealIndex = 2,
        ChestDealIndex = 3,
        MoreGameIndex = 4,
        None = 5
    };

    /// Reward selectors of the free offers' videos (paid by MainManager's handlers).
    static constexpr int kFreeGemsReward = 9;
    static constexpr int kFreeCoinsReward = 10;
    /// What the free offers give (the handlers' amounts, shown on the offers).
    static constexpr int kFreeCoins = 2500;
    static constexpr int kFreeGems = 5;

    /// Chest prices by chest kind; kinds 4 and 5 are not sold.
    struct Price {
        int amount;
        bool gems;
    };
    static constexpr int kChestsForSale = 4;
    static constexpr std::array<Price, kChestsForSale> kChestPrices = {
        {{2000, false}, {10000, false}, {50, true}, {100, true}}};
    static constexpr std::string_view kNotEnoughCoins = "You Dont have enough coins to open this chest";
    static constexpr std::string_view kNotEnoughGems = "You Dont have enough gems to open this chest";

    void OpenCoinDeals();
    void OpenGemDeals();
    void OpenChestDeals();
    /// Hides the shown panel (keeping its index) and opens the more-games page.
    void OpenMoreGames();
    /// Opens `url` when the device is online; a failure is logged.
    void GameLink(const std::string& url);
    /// Hides the shown panel and goes back through MainManager.
    void BackButtonClick();
    /// Free coins and free gems: ask for a rewarded video.
    void CoinDeal1();
    void OpenGemDeal1();
    /// Pays for chest `chestId` (0–3) and opens it; a short balance shows a message and changes nothing.
    void OpenChest(int chestId);
    /// Counts chest `chestId` and shows the chest screen.
    void LoadChest(int chestId);

    /// Becomes Instance, no panel shown.
    void Awake() override;
    /// Keeps the balance read-outs on the player's balance.
    void Update() override;

    /// The panels by ShopCanvasIndex (entries 0 and 4 stay empty: no panel of theirs). They share
    /// the shop's canvas, so showing one is switching its object on.
    std::array<engine::Ref<engine::GameObject>, 6> canvasObject;
    engine::Ref<engine::Text> coinsText, gemsText;

    static inline engine::Static<engine::Ref<Shop>> Instance;
    static inline engine::Static<ShopCanvasIndex> _index{ShopCanvasIndex::None};

private:
    void OpenDeals(ShopCanvasIndex index);
    void ShowShown(bool shown);
    void AskForVideo(int rewardNo);
};
