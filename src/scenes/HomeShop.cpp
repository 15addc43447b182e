#include "scenes/HomeShop.h"

#include "core/GameObject.h"
#include "home/MainManager.h"
#include "scenes/HomeKit.h"
#include "ui/FocusScope.h"

namespace content {

using namespace ui;
using namespace home;
using engine::GameObject;

namespace {

constexpr engine::Vector2 kShelfSize{560.0f, 400.0f};

/// A full-screen screen over the panels: the scenery hides them, then the back button and the title.
GameObject& CoverScreen(engine::Canvas& canvas, const char* title, std::function<void()> onBack) {
    GameObject& layer = canvas.gameObject();
    Scenery(layer);
    layer.AddComponent<Overlay>();
    engine::Button& back = BackButton(layer, std::move(onBack));
    PanelTitle(layer, title);
    layer.GetComponent<engine::FocusScope>()->backButton = &back;
    return layer;
}

/// One shelf of the shop with its heading; its offers arrive with the shop.
void Shelf(GameObject& layer, const char* name, float x, const char* heading, const char* icon) {
    GameObject& shelf = Panel(name, layer, Centre({x, -20.0f}, kShelfSize));
    Icon(shelf, "Icon", Top(0.0f, -kMargin, {72.0f, 72.0f}), icon, kText);
    Label(shelf, "Heading", Top(0.0f, -108.0f, {kShelfSize.x - 2.0f * kMargin, 56.0f}), heading, kTitleSize,
          kGold);
    Label(shelf, "Soon", Top(0.0f, -196.0f, {kShelfSize.x - 2.0f * kMargin, 40.0f}), "Offers arrive soon",
          kCaptionSize, kSoftText);
}

}  // namespace

void BuildShopPanel(GameObject& root, MainManager& manager) {
    const engine::Ref<MainManager> ref(&manager);
    engine::Canvas& canvas = MenuCanvas("ShopPanel", root, HomeOrder::Shop);
    GameObject& layer = CoverScreen(canvas, "SHOP", On(ref, [](MainManager& m) { m.backButtonClick(); }));
    Shelf(layer, "CoinShelf", -300.0f, "COINS", "icon_coin");
    Shelf(layer, "GemShelf", 300.0f, "GEMS", "icon_gem");
    canvas.SetEnabled(false);
    manager.shopPanel = &canvas;
}

}  // namespace content
