/*
 * Builds the hidden shop: a full-screen layer with two balances, a row of tabs and three deal
 * panels that share one area. The Shop component is added first, since the back button, tabs,
 * offers and chest buttons all call it through one reference. It is then given the balance texts
 * and the deal panels, the latter stored by its own canvas indices. All three panels start
 * inactive, so a freshly built shop has no deal selected.
 */
#include "scenes/HomeShop.h"

#include "content/ChestCatalogue.h"
#include "core/GameObject.h"
#include "home/MainManager.h"
#include "rewards/Shop.h"
#include "scenes/HomeKit.h"
#include "ui/FocusScope.h"

namespace content {

using namespace ui;
using namespace home;
using engine::GameObject;

namespace {

/// The area under the tabs where the shown panel sits, clear of the small banner at the bottom.
const Place kPanelArea = Centre({0.0f, -50.0f}, {1120.0f, 400.0f});
// Four tabs with three gaps take 4 * 220 + 3 * 20 = 940 across.
constexpr engine::Vector2 kTabSize{220.0f, 64.0f};
constexpr float kTabGap = 20.0f;
constexpr float kTabsTop = -112.0f;
constexpr engine::Vector2 kOfferSize{380.0f, 340.0f};
// Four cards with three gaps take 4 * 250 + 3 * 20 = 1060, which fits the 1120 wide panel area
// with 30 to spare at either side. The height of 360 leaves 20 above and below in its 400.
constexpr engine::Vector2 kChestCardSize{250.0f, 360.0f};
constexpr float kChestCardGap = 20.0f;
constexpr engine::Vector2 kBalanceSize{170.0f, 56.0f};

/// A full-screen screen over the panels: the scenery hides them, then the back button and the title.
GameObject& CoverScreen(engine::Canvas& canvas, const char* title, std::function<void()> onBack) {
    GameObject& layer = canvas.gameObject();
    Scenery(layer);
    layer.AddComponent<Overlay>();
    engine::Button& back = BackButton(layer, std::move(onBack));
    PanelTitle(layer, title);
    // The scope is used unchecked, so it must exist on the layer before this line. It gets the
    // same back button that is shown on the screen.
    layer.GetComponent<engine::FocusScope>()->backButton = &back;
    return layer;
}

/// One balance read-out at the top right: the icon and the amount.
engine::Text& Balance(GameObject& layer, const char* name, float right, const char* icon) {
    // `right` is the distance from the layer's right edge, which lets the caller line up several
    // boxes by passing growing values.
    GameObject& box = Panel(name, layer, TopRight(right, -kMargin - 8.0f, kBalanceSize), kRow);
    Icon(box, "Icon", TopLeft(8.0f, -8.0f, {40.0f, 40.0f}), icon, kText);
    // The amount starts as "0" and is returned so that the caller can hand it to the component
    // that updates it.
    return Label(box, "Amount", TopRight(12.0f, -4.0f, {110.0f, 48.0f}), "0", kBodySize, kText,
                 engine::TextAnchor::MiddleRight);
}

/// A free offer: its icon, what it gives and the video button.
void FreeOffer(GameObject& panel, const char* icon, const std::string& amount,
               std::function<void()> onWatch) {
    GameObject& offer = Panel("Offer", panel, Centre({}, kOfferSize), kRow);
    Label(offer, "Heading", Top(0.0f, -16.0f, {kOfferSize.x - 32.0f, 44.0f}), "FREE", kCaptionSize,
          kSoftText);
    Icon(offer, "Icon", Top(0.0f, -64.0f, {110.0f, 110.0f}), icon, kText);
    // The heights are stacked by hand inside the 340 tall box: the icon ends at 174, the amount
    // runs from 184 to 232 and the button starts at 252. A change to one needs the ones below
    // moved too.
    Label(offer, "Amount", Top(0.0f, -184.0f, {kOfferSize.x - 32.0f, 48.0f}), amount, kTitleSize, kGold);
    MenuButton(offer, "Watch", Top(0.0f, -252.0f, {300.0f, kMenuButtonHeight}), "WATCH VIDEO",
               std::move(onWatch), kGo);
}

// Creates a deal panel in the shared area, inactive because the panels would otherwise cover one
// another.
GameObject& DealPanel(GameObject& layer, const char* name) {
    GameObject& panel = Panel(name, layer, kPanelArea);
    panel.SetActive(false);
    return panel;
}

/// The chests for sale side by side: each with its picture, its name and its price button.
void ChestShelf(GameObject& panel, const engine::Ref<Shop>& shop) {
    // The catalogue is read once per build and indexed by the same id as the prices, so both need
    // an entry for every id below Shop::kChestsForSale.
    const ChestCatalogue::Chests chests = ChestCatalogue::Load();
    const float step = kChestCardSize.x + kChestCardGap;
    for (int id = 0; id < Shop::kChestsForSale; ++id) {
        const auto index = static_cast<std::size_t>(id);
        // Subtracting 1.5 centres a row of four: with a step of 270 the cards stand at -405, -135,
        // 135 and 405. Another number of chests needs another offset, half of the count less one.
        const float x = (static_cast<float>(id) - 1.5f) * step;
        GameObject& card =
            Panel("Chest" + std::to_string(id), panel, Centre({x, 0.0f}, kChestCardSize), kRow);
        GameObject& picture = Node("Picture", card, Top(0.0f, -24.0f, {200.0f, 170.0f}));
        // Lid and body meet without a gap: the lid covers 0 to 70 of the picture and the body 70
        // to 170, its full height.
        Paint(Node("Body", picture, Top(0.0f, -70.0f, {200.0f, 100.0f})), kText, false).sprite.name =
            chests[index].chestBase;
        Paint(Node("Lid", picture, Top(0.0f, 0.0f, {200.0f, 70.0f})), kText, false).sprite.name =
            chests[index].chestClosedLid;
        Label(card, "Name", Top(0.0f, -204.0f, {kChestCardSize.x - 20.0f, 40.0f}), chests[index].chestName,
              kBodySize, kText);
        const Shop::Price price = Shop::kChestPrices[index];
        // The handler captures the id by value, as the loop variable is gone by the time the
        // button is pressed.
        engine::Button& buy =
            MenuButton(card, "Buy", Top(0.0f, -264.0f, {200.0f, kMenuButtonHeight}),
                       std::to_string(price.amount), On(shop, [id](Shop& s) { s.OpenChest(id); }), kAccent);
        Icon(buy.gameObject(), "Icon", TopLeft(12.0f, -16.0f, {40.0f, 40.0f}),
             price.gems ? "icon_gem" : "icon_coin", kText);
    }
}

}  // namespace

void BuildShopPanel(GameObject& root, MainManager& manager) {
    engine::Canvas& canvas = MenuCanvas("ShopPanel", root, HomeOrder::Shop);
    // Added before the screen is built, because the back button's handler already needs a
    // reference to it.
    auto& shop = canvas.gameObject().AddComponent<Shop>();
    const engine::Ref<Shop> ref(&shop);
    GameObject& layer = CoverScreen(canvas, "SHOP", On(ref, [](Shop& s) { s.BackButtonClick(); }));
    shop.gemsText = &Balance(layer, "Gems", kMargin, "icon_gem");
    // Placed left of the gems by one box width and a gap of 12, so the two do not overlap: 170 +
    // 12 = 182 further from the edge.
    shop.coinsText = &Balance(layer, "Coins", kMargin + kBalanceSize.x + 12.0f, "icon_coin");

    struct Tab {
        const char* name;
        const char* caption;
        void (Shop::*open)();
    };
    // Tabs differ just in name, caption and the Shop method they open, so the loop below needs no
    // case for any of them.
    static constexpr Tab kTabs[] = {{"CoinsTab", "COINS", &Shop::OpenCoinDeals},
                                    {"GemsTab", "GEMS", &Shop::OpenGemDeals},
                                    {"ChestsTab", "CHESTS", &Shop::OpenChestDeals},
                                    {"MoreGamesTab", "MORE GAMES", &Shop::OpenMoreGames}};
    const float tabStep = kTabSize.x + kTabGap;
    for (std::size_t i = 0; i < std::size(kTabs); ++i) {
        const Tab& tab = kTabs[i];
        // As with the chests, 1.5 centres four tabs: a step of 240 gives -360, -120, 120 and 360.
        // The member pointer is copied into the handler.
        MenuButton(layer, tab.name, Top((static_cast<float>(i) - 1.5f) * tabStep, kTabsTop, kTabSize),
                   tab.caption, On(ref, [open = tab.open](Shop& s) { (s.*open)(); }));
    }

    using Index = Shop::ShopCanvasIndex;
    GameObject& coins = DealPanel(layer, "CoinDeals");
    FreeOffer(coins, "icon_coin", std::to_string(Shop::kFreeCoins) + " COINS",
              On(ref, [](Shop& s) { s.CoinDeal1(); }));
    GameObject& gems = DealPanel(layer, "GemDeals");
    FreeOffer(gems, "icon_gem", std::to_string(Shop::kFreeGems) + " GEMS",
              On(ref, [](Shop& s) { s.OpenGemDeal1(); }));
    GameObject& chests = DealPanel(layer, "ChestDeals");
    ChestShelf(chests, ref);
    // Slots are chosen by the enum rather than by build order, so the panels can be built in
    // another order without Shop showing the wrong one.
    shop.canvasObject[static_cast<std::size_t>(Index::CoinDealIndex)] = &coins;
    shop.canvasObject[static_cast<std::size_t>(Index::GemDealIndex)] = &gems;
    shop.canvasObject[static_cast<std::size_t>(Index::ChestDealIndex)] = &chests;

    // Hidden through the canvas component; the layer's own active state is left alone here.
    canvas.SetEnabled(false);
    manager.shopPanel = &canvas;
}

}  // namespace content
