#include "scenes/HomeScene.h"

#include "ads/AdOnMainMenu.h"
#include "core/GameObject.h"
#include "home/MainManager.h"
#include "home/MainMenuEnabledFirstTime.h"
#include "home/TextChanger.h"
#include "scenes/CardGameScreen.h"
#include "scenes/ChestScreen.h"
#include "scenes/HomeKit.h"
#include "scenes/HomeMainMenu.h"
#include "scenes/HomePopUps.h"
#include "scenes/HomeProfile.h"
#include "scenes/HomeSettings.h"
#include "scenes/HomeShop.h"
#include "scenes/LoadingPanel.h"
#include "scenes/ModeScreens.h"
#include "scenes/PromoSlots.h"
#include "ui/RectTransform.h"

namespace content {

using namespace ui;
using namespace home;
using engine::GameObject;

namespace {

/// A frame behind a banner the network draws over it.
GameObject& BannerFrame(GameObject& parent, const char* name, engine::Vector2 anchorMin,
                        engine::Vector2 anchorMax) {
    GameObject& frame = Fill(name, parent);
    auto& area = *frame.GetComponent<engine::RectTransform>();
    area.anchorMin = anchorMin;
    area.anchorMax = anchorMax;
    Paint(frame, kAdBackdrop, false);
    Label(frame, "Caption", Centre({}, {120.0f, 40.0f}), "AD", kBodySize, kSoftText);
    frame.SetActive(false);
    return frame;
}

/// The frames behind the small banner (bottom centre) and the medium rectangle (top right). The
/// canvas is named as the race's, so the layout check leaves the networks' area out of the screen.
void BannerFrames(GameObject& root, MainManager& manager) {
    GameObject& layer = HomeCanvas("AdPlaceholders", root, static_cast<int>(HomeOrder::Banner)).gameObject();
    const float side = (1.0f - kSmallBannerShare.x) * 0.5f;
    manager.smallBanner =
        &BannerFrame(layer, "SmallBannerBG", {side, 0.0f}, {1.0f - side, kSmallBannerShare.y});
    manager.mediumBanner =
        &BannerFrame(layer, "MediumBannerBG",
                     {1.0f - kMediumRectangleShare.x, 1.0f - kMediumRectangleShare.y}, {1.0f, 1.0f});
}

/// The cover over the main menu on the first home entry of a run, until its first ad is over.
GameObject& FirstEntryAdCover(GameObject& root) {
    engine::Canvas& canvas = HomeCanvas("ADCanvas", root, static_cast<int>(HomeOrder::AdCover));
    GameObject& layer = canvas.gameObject();
    Paint(Fill("Cover", layer), kCover);
    layer.AddComponent<Overlay>();
    GameObject& caption = Node("Caption", layer, Centre({-90.0f, 0.0f}, {400.0f, 56.0f}));
    caption.AddComponent<TextChanger>().Txt =
        &Write(caption, "LOADING .", kTitleSize, kText, engine::TextAnchor::MiddleLeft);
    layer.AddComponent<AdOnMainMenu>().Panel = &layer;
    layer.SetActive(false);
    return layer;
}

}  // namespace

void BuildHomeScene() {
    GameObject& root = GameObject::Create("Home");
    auto& manager = GameObject::Create("MainManager", &root.transform()).AddComponent<MainManager>();
    Backdrop(root);
    BuildMainMenu(root, manager);
    BuildModeScreens(root, manager);
    BuildSettingsPanel(root, manager);
    BuildProfilePanel(root, manager);
    BuildShopPanel(root, manager);
    BuildCardGameScreen(root, manager);
    BannerFrames(root, manager);
    BuildPopUps(root, manager);
    BuildPromotions();
    BuildChestScreen(root, static_cast<int>(HomeOrder::Chest));
    manager.mainMenuPanel->gameObject().AddComponent<MainMenuEnabledFirstTime>().ADCanvas =
        &FirstEntryAdCover(root);
    engine::Canvas& loading = MakeLoadingCover(root).canvas;
    loading.SetEnabled(false);
    manager.loading = &loading;
}

}  // namespace content
