// The garage pair as it stands until the garage itself arrives: the selected bike, large, with its
// name, the two counters and their shops, PLAY on to the mode list, and the blocker that holds the
// panel still while the bike leaves.

#include "home/MainManager.h"
#include "scenes/HomeKit.h"
#include "scenes/ModePanels.h"
#include "scenes/SelectedBikeView.h"

namespace content::modes {

using namespace ui;
using engine::GameObject;

void BuildGaragePanel(GameObject& root, MainManager& manager) {
    const home::PanelPair pair = home::MakePanelPair("Garage", root);
    GameObject& drawn = pair.drawn.gameObject();
    GameObject& raycast = pair.raycast.gameObject();
    const engine::Ref<MainManager> ref(&manager);
    const auto move = [ref](int garageMove) {
        return [ref, garageMove] {
            if (ref) ref->ForwardBtnClick(garageMove);
        };
    };

    home::PanelTitle(drawn, "GARAGE");
    // The bike on a low stage, its name under it.
    Panel("Stage", drawn, Centre({-200.0f, -200.0f}, {640.0f, 40.0f}), kPanelEdge);
    GameObject& bike =
        Icon(drawn, "Bike", Centre({-200.0f, -30.0f}, {600.0f, 360.0f}), "bike_00", engine::Color::White());
    engine::Text& bikeName =
        Label(drawn, "BikeName", Centre({-200.0f, -262.0f}, {640.0f, 56.0f}), "", kTitleSize, kAccent);
    auto& view = drawn.AddComponent<SelectedBikeView>();
    view.picture = bike.GetComponent<engine::Image>();
    view.bikeName = &bikeName;

    // Where the bike's details go once the garage is built.
    GameObject& details = Panel("Details", drawn, Top(390.0f, home::kContentTop - 8.0f, {400.0f, 340.0f}));
    Label(details, "Heading", Top(0.0f, -24.0f, {360.0f, 48.0f}), "BIKE DETAILS", kCaptionSize, kText);
    Label(details, "WhatComesHere", Top(0.0f, -90.0f, {352.0f, 200.0f}),
          "Stats, level, cards and the other bikes to choose from come here.", kBodySize, kSoftText,
          engine::TextAnchor::UpperCenter);

    engine::Button& back = home::BackButton(raycast, [ref] {
        if (ref) ref->backButtonClick();
    });
    const home::TopBar top =
        home::MakeTopBar(pair, move(MainManager::kGarageCoinShop), move(MainManager::kGarageGemShop));
    engine::Button& play =
        MenuButton(raycast, "Play", {{1.0f, 0.0f}, {1.0f, 0.0f}, {-kMargin, kMargin}, {320.0f, 88.0f}},
                   "PLAY  ►", move(MainManager::kGaragePlay), kGo);
    SetMenu(raycast, &back, &play);
    GameObject& blocker = PressCover(raycast);

    home::ShowPair(pair, false);
    manager.garagePanel = &pair.drawn;
    manager.garagePanelRaycast = &pair.raycast;
    manager.garageBlocker = &blocker;
    manager.garageSelectButton = &play;
    manager.coinsGarage = &top.coins;
    manager.gemsGarage = &top.gems;
}

}  // namespace content::modes
