#pragma once
// The pieces every home panel shares: its canvases, the scenic backdrop, the back button, the title
// and the coins and gems counters, all in the top row, clear of the small banner at the bottom
// centre (canvas units at 1280×720).

#include <functional>
#include <string>

#include "core/GameObject.h"
#include "scenes/UiKit.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace content::home {

/// The draw order of the home canvases, back to front. A panel's raycast canvas sits one above its
/// drawn one, so the orders are two apart.
enum class HomeOrder : int {
    Backdrop = 0,
    Panel = 2,
    Shop = 4,      // the shop opens over the panel it was opened from
    Banner = 6,    // the banner frames, over every panel
    PopUp = 8,     // the pop-ups, over the panels and the frames they dim
    Chest = 10,    // the chest screen, over whatever gave the chest
    AdCover = 12,  // the first entry's ad cover; the loading cover is drawn over everything
};

/// The home screens show the small banner at the bottom centre (banner position 0), in a frame of
/// this share of the screen; every home panel keeps that area clear.
inline constexpr engine::Vector2 kSmallBannerShare{0.40f, 0.14f};
inline constexpr engine::Vector2 kSmallBannerSize{1280.0f * kSmallBannerShare.x,
                                                  720.0f * kSmallBannerShare.y};
/// Top of the content under the top row (back button, title, counters).
inline constexpr float kContentTop = -120.0f;
/// The round back button's side.
inline constexpr float kBackButtonSide = 72.0f;

/// A press handler that runs `action` on `target`, or nothing once the target is gone.
template <class T, class F>
std::function<void()> On(engine::Ref<T> target, F action) {
    return [target, action = std::move(action)] {
        if (T* alive = target.get()) action(*alive);
    };
}

/// A root canvas drawn at `order` under the scene's `root`.
engine::Canvas& HomeCanvas(std::string name, engine::GameObject& root, int order);

/// A panel in one canvas (its drawing and its buttons together), with its menu; its back button is
/// set by whoever builds it.
engine::Canvas& MenuCanvas(std::string name, engine::GameObject& root, HomeOrder order = HomeOrder::Panel);

/// The two canvases of a panel, switched together: `drawn` holds what is drawn (backdrop, art,
/// texts), `raycast` ("<name>Raycast", one order up) the buttons and the panel's menu (its back
/// button is set later, by whoever builds the panel's back button).
struct PanelPair {
    engine::Canvas& drawn;
    engine::Canvas& raycast;
};
PanelPair MakePanelPair(std::string name, engine::GameObject& root, HomeOrder order = HomeOrder::Panel);
/// Shows or hides both canvases of `pair`.
void ShowPair(const PanelPair& pair, bool shown);

/// The coins and gems counters at the top right: the balances on the drawn canvas, their "+"
/// buttons (to the coin shop and the gem shop) on the raycast one.
struct TopBar {
    engine::Text& coins;
    engine::Text& gems;
    engine::Button& coinShop;
    engine::Button& gemShop;
};
TopBar MakeTopBar(const PanelPair& pair, std::function<void()> onCoinShop, std::function<void()> onGemShop);

/// The round back arrow at the top left.
engine::Button& BackButton(engine::GameObject& parent, std::function<void()> onClick);
/// The panel's title in the top row, right of the back button.
engine::Text& PanelTitle(engine::GameObject& parent, std::string text);
/// The home's scenery (sky, hills and ground) filling `layer`, taking every press that reaches it.
void Scenery(engine::GameObject& layer);
/// The scenery on its own canvas, behind every panel.
engine::Canvas& Backdrop(engine::GameObject& root);

}  // namespace content::home
