/*
 * Assembles the parts the home panels are put together from. A caller first makes a canvas or a
 * pair under the scene root, then hangs the counters, back arrow, title or scenery on it and keeps
 * the returned references to fill in balances and menu buttons later. In a pair, pictures go on
 * the drawn canvas and buttons on the raycast one, so pieces that belong together must use the
 * same offsets on both.
 */
#include "scenes/HomeKit.h"

#include "ui/FocusScope.h"
#include "ui/Image.h"

namespace content::home {

using namespace ui;
using engine::GameObject;

namespace {

// The counters: a dark pill with the icon, the balance and the "+" button at its right end.
constexpr float kCounterHeight = 64.0f;
// The icon side and the "+" take 60 + 64 = 124 units of either width, which leaves the balance 196
// - 124 = 72 units for coins and 160 - 124 = 36 for gems.
constexpr float kCoinCounterWidth = 196.0f;
constexpr float kGemCounterWidth = 160.0f;
constexpr float kCounterGap = 12.0f;
constexpr float kIconSide = 40.0f;

/// One counter ending `right` in from the screen's right edge; returns the balance text.
engine::Text& Counter(GameObject& drawn, const std::string& name, float right, float width,
                      const std::string& icon) {
    GameObject& pill = Panel(name, drawn, TopRight(right, -kMargin, {width, kCounterHeight}), kPanelEdge);
    Icon(pill, "Icon", {{0.0f, 0.5f}, {0.0f, 0.5f}, {12.0f, 0.0f}, {kIconSide, kIconSide}}, icon, kText);
    const float textLeft = 12.0f + kIconSide + 8.0f;
    return Label(pill, "Balance",
                 {{0.0f, 0.5f}, {0.0f, 0.5f}, {textLeft, 0.0f}, {width - textLeft - kCounterHeight, 40.0f}},
                 "0", kBodySize, kGold, engine::TextAnchor::MiddleLeft);
}

// A square as high as the pill, placed with the same `right` and top offset, so it lands on the
// pill's right end although it lives on the other canvas. Move one and the other has to follow.
engine::Button& PlusButton(GameObject& raycast, const std::string& name, float right,
                           std::function<void()> onClick) {
    return MenuButton(raycast, name, TopRight(right, -kMargin, {kCounterHeight, kCounterHeight}), "+",
                      std::move(onClick), kGo);
}

}  // namespace

engine::Canvas& HomeCanvas(std::string name, GameObject& root, int order) {
    auto& canvas = GameObject::Create(std::move(name), &root.transform()).AddComponent<engine::Canvas>();
    canvas.sortingOrder = order;
    return canvas;
}

engine::Canvas& MenuCanvas(std::string name, GameObject& root, HomeOrder order) {
    engine::Canvas& canvas = HomeCanvas(std::move(name), root, static_cast<int>(order));
    engine::MakeMenu(canvas.gameObject(), nullptr);
    return canvas;
}

PanelPair MakePanelPair(std::string name, GameObject& root, HomeOrder order) {
    const int drawnOrder = static_cast<int>(order);
    // `name` is copied here, not moved, because the next line still needs it for the suffix. The
    // default order gives 2 and 3, which stays below the shop at 4.
    engine::Canvas& drawn = HomeCanvas(name, root, drawnOrder);
    engine::Canvas& raycast = HomeCanvas(name + "Raycast", root, drawnOrder + 1);
    engine::MakeMenu(raycast.gameObject(), nullptr);
    return {drawn, raycast};
}

void ShowPair(const PanelPair& pair, bool shown) {
    pair.drawn.SetEnabled(shown);
    pair.raycast.SetEnabled(shown);
}

TopBar MakeTopBar(const PanelPair& pair, std::function<void()> onCoinShop, std::function<void()> onGemShop) {
    GameObject& drawn = pair.drawn.gameObject();
    GameObject& raycast = pair.raycast.gameObject();
    const float gemRight = kMargin;
    // The coin pill ends 160 + 12 = 172 units further in than the gem pill.
    const float coinRight = gemRight + kGemCounterWidth + kCounterGap;
    engine::Text& gems = Counter(drawn, "Gems", gemRight, kGemCounterWidth, "icon_gem");
    engine::Text& coins = Counter(drawn, "Coins", coinRight, kCoinCounterWidth, "icon_coin");
    engine::Button& gemShop = PlusButton(raycast, "GemShop", gemRight, std::move(onGemShop));
    engine::Button& coinShop = PlusButton(raycast, "CoinShop", coinRight, std::move(onCoinShop));
    // The values follow the field order of TopBar; both texts share one type and so do both
    // buttons, so a swap would still compile.
    return {coins, gems, coinShop, gemShop};
}

engine::Button& BackButton(GameObject& parent, std::function<void()> onClick) {
    GameObject& object = Node("Back", parent, TopLeft(kMargin, -kMargin, {kBackButtonSide, kBackButtonSide}));
    engine::Button& button = MakeButton(object, kMenuButton, std::move(onClick));
    // MakeButton has to run first: the Image that gets its sprite here is expected on the object
    // by then.
    object.GetComponent<engine::Image>()->sprite.name = "button_round";
    Icon(object, "Arrow", Centre({}, {44.0f, 44.0f}), "icon_arrow_left", kText);
    return button;
}

engine::Text& PanelTitle(GameObject& parent, std::string text) {
    return Label(parent, "Title",
                 TopLeft(kMargin + kBackButtonSide + kMargin, -kMargin, {620.0f, kBackButtonSide}),
                 std::move(text), kTitleSize, kText, engine::TextAnchor::MiddleLeft);
}

void Scenery(GameObject& layer) {
    // It takes the presses that miss a screen's buttons, so a screen drawn with it over the panels
    // keeps them from the panels under it.
    for (const char* sprite : {"home_sky", "home_hills", "home_ground"}) {
        engine::Image& image = Paint(Fill(sprite, layer), kText);
        image.sprite.name = sprite;
    }
}

engine::Canvas& Backdrop(GameObject& root) {
    engine::Canvas& canvas = HomeCanvas("HomeBackdrop", root, static_cast<int>(HomeOrder::Backdrop));
    Scenery(canvas.gameObject());
    return canvas;
}

}  // namespace content::home
