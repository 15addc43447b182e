// The line-up panel as it stands until the line-up screen arrives: the player and the bike they
// ride, and the seats the opponents take, shown while the opponents are found and the race loads.

#include <string>

#include "home/MainManager.h"
#include "scenes/HomeKit.h"
#include "scenes/ModePanels.h"
#include "scenes/SelectedBikeCaption.h"
#include "scenes/SelectedBikeImage.h"

namespace content::modes {

using namespace ui;
using engine::GameObject;

namespace {

constexpr engine::Color kEmptySeat{0.12f, 0.14f, 0.21f, 1.0f};
constexpr int kSeats = 3;
constexpr float kSeatStep = 140.0f;

}  // namespace

void BuildLineUpPanel(GameObject& root, MainManager& manager) {
    engine::Canvas& canvas = home::HomeCanvas("LineUp", root, static_cast<int>(home::HomeOrder::Panel));
    GameObject& layer = canvas.gameObject();
    Paint(Fill("Backdrop", layer), kCover);
    Label(layer, "Title", Top(0.0f, -96.0f, {900.0f, 56.0f}), "FINDING OPPONENTS...", kTitleSize, kAccent);

    GameObject& player = Panel("Player", layer, Centre({-300.0f, 0.0f}, {480.0f, 400.0f}));
    auto& caption = layer.AddComponent<SelectedBikeCaption>();
    caption.playerName = &Label(player, "Name", Top(0.0f, -20.0f, {440.0f, 56.0f}), "", kTitleSize, kText);
    auto& picture = layer.AddComponent<SelectedBikeImage>();
    picture.image =
        &Paint(Node("Bike", player, Centre({0.0f, -4.0f}, {400.0f, 240.0f})), engine::Color::White(), false);
    caption.bikeName =
        &Label(player, "BikeName", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 20.0f}, {440.0f, 40.0f}}, "",
               kCaptionSize, kSoftText);

    for (int i = 0; i < kSeats; ++i) {
        GameObject& seat =
            Panel("Seat" + std::to_string(i + 1), layer,
                  Centre({300.0f, 140.0f - kSeatStep * static_cast<float>(i)}, {480.0f, 112.0f}), kEmptySeat);
        Label(seat, "Waiting", Centre({}, {440.0f, 48.0f}), "searching...", kBodySize, kSoftText);
    }

    canvas.SetEnabled(false);
    manager.multiplayerPanel = &canvas;
}

}  // namespace content::modes
