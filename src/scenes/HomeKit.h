#pragma once
// The pieces every home panel shares: its canvases, the scenic backdrop, the back button, the title
// and the coins and gems counters, placed so that the small banner's frame at the top centre stays
// clear on every panel (canvas units at 1280×720).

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
    AdCover = 10,  // the first entry's ad cover
    Loading = 12,  // the cover hides everything while a scene loads
};

/// The small banner's frame at the top centre, which every home panel keeps clear.
inline constexpr engine::Vector2 kSmallBannerSize{468.0f, 60.0f};
/// Top of the content under the top row (back button, banner, counters) and the title.
inline constexpr float kContentTop = -184.0f;
/// The round back button's side.
inline constexpr float kBackButtonSide = 72.0f;

/// A root canvas drawn at `order` under the scene's `root`.
engine::Canvas& HomeCanvas(std::string name, engine::GameObject& root, int order);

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
/// The panel's title under the top row, at the left.
engine::Text& PanelTitle(engine::GameObject& parent, std::string text);
/// The home's scenic backdrop (sky, hills and ground), behind every panel.
engine::Canvas& Backdrop(engine::GameObject& root);

}  // namespace content::home
