// The garage pair as it stands until the garage itself arrives: the selected bike, large, with its
// name, the two counters and their shops, PLAY on to the mode list, and the blocker that holds the
// panel still while the bike leaves.

#include "home/MainManager.h"
#include "scenes/HomeKit.h"
#include "scenes/ModePanels.h"
#include "scenes/SelectedBikeCaption.h"
#include "scenes/SelectedBikeImage.h"

namespace content::modes {

using namespace ui;
using engine::GameObject;

namespace {

// The bike stands left of centre, high enough that its name stays clear of the small banner.
constexpr float kBikeX = -220.0f;

std::function<void()> Forward(const engine::Ref<MainManager>& manager, int move) {
    return home::On(manager, [move](MainManager& m) { m.ForwardBtnClick(move); });
}

}  // namespace

void BuildGaragePanel(GameObject& root, MainManager& manager) {
    const home::PanelPair pair = home::MakePanelPair("Garage", root);
    GameObject& drawn = pair.drawn.gameObject();
    GameObject& raycast = pair.raycast.gameObject();
    const engine::Ref<MainManager> ref(&manager);

    home::PanelTitle(drawn, "GARAGE");
    // The bike on a plinth that carries its name.
    GameObject& plinth = Panel("Stage", drawn, Centre({kBikeX, -150.0f}, {600.0f, 88.0f}));
    GameObject& bike = Node("Bike", drawn, Centre({kBikeX, 40.0f}, {560.0f, 340.0f}));
    auto& picture = drawn.AddComponent<SelectedBikeImage>();
    picture.image = &Paint(bike, engine::Color::White(), false);
    auto& caption = drawn.AddComponent<SelectedBikeCaption>();
    caption.bikeName = &Label(plinth, "BikeName", Centre({}, {560.0f, 56.0f}), "", kTitleSize, kAccent);

    // Where the bike's details go once the garage is built.
    GameObject& details = Panel("Details", drawn, Top(390.0f, home::kContentTop - 8.0f, {400.0f, 240.0f}));
    Label(details, "Heading", Top(0.0f, -24.0f, {360.0f, 48.0f}), "BIKE DETAILS", kCaptionSize, kText);
    Label(details, "WhatComesHere", Top(0.0f, -90.0f, {352.0f, 120.0f}),
          "Stats, level, cards and the other bikes to choose from come here.", kBodySize, kSoftText,
          engine::TextAnchor::UpperCenter);

    engine::Button& back =
        home::BackButton(raycast, home::On(ref, [](MainManager& m) { m.backButtonClick(); }));
    const home::TopBar top = home::MakeTopBar(pair, Forward(ref, MainManager::kGarageCoinShop),
                                              Forward(ref, MainManager::kGarageGemShop));
    // Bottom right, beside the small banner.
    engine::Button& play =
        MenuButton(raycast, "Play", {{1.0f, 0.0f}, {1.0f, 0.0f}, {-kMargin, kMargin}, {320.0f, 88.0f}},
                   "PLAY  ►", Forward(ref, MainManager::kGaragePlay), kGo);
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
