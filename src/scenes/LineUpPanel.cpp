// The line-up panel as it stands until the line-up screen arrives: the player and the bike they
// ride, shown while the opponents are found and the race loads.

#include <array>

#include "home/MainManager.h"
#include "scenes/HomeKit.h"
#include "scenes/ModePanels.h"
#include "scenes/SelectedBikeView.h"

namespace content::modes {

using namespace ui;
using engine::GameObject;

namespace {

constexpr engine::Color kEmptySeat{0.12f, 0.14f, 0.21f, 1.0f};
constexpr int kSeats = 3;

}  // namespace

void BuildLineUpPanel(GameObject& root, MainManager& manager) {
    engine::Canvas& canvas = home::HomeCanvas("LineUp", root, static_cast<int>(home::HomeOrder::Panel));
    GameObject& layer = canvas.gameObject();
    Paint(Fill("Backdrop", layer), kCover);
    Label(layer, "Title", Top(0.0f, -96.0f, {900.0f, 56.0f}), "FINDING OPPONENTS...", kTitleSize, kAccent);

    GameObject& player = Panel("Player", layer, Centre({-300.0f, -40.0f}, {480.0f, 440.0f}));
    engine::Text& name = Label(player, "Name", Top(0.0f, -20.0f, {440.0f, 56.0f}), "", kTitleSize, kText);
    GameObject& bike =
        Icon(player, "Bike", Centre({0.0f, -10.0f}, {420.0f, 260.0f}), "bike_00", engine::Color::White());
    engine::Text& bikeName =
        Label(player, "BikeName", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 20.0f}, {440.0f, 40.0f}}, "",
              kCaptionSize, kSoftText);
    auto& view = layer.AddComponent<SelectedBikeView>();
    view.picture = bike.GetComponent<engine::Image>();
    view.bikeName = &bikeName;
    view.playerName = &name;

    // The seats the opponents take once they are found.
    for (int i = 0; i < kSeats; ++i) {
        const float y = 130.0f - 140.0f * static_cast<float>(i);
        GameObject& seat = Panel("Seat" + std::to_string(i + 1), layer,
                                 Centre({300.0f, y - 40.0f}, {480.0f, 120.0f}), kEmptySeat);
        Label(seat, "Waiting", Centre({}, {440.0f, 48.0f}), "searching...", kBodySize, kSoftText);
    }

    canvas.SetEnabled(false);
    manager.multiplayerPanel = &canvas;
}

}  // namespace content::modes
