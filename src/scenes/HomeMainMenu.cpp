#include "scenes/HomeMainMenu.h"

#include "animation/Animation.h"
#include "core/GameObject.h"
#include "home/MainManager.h"
#include "scenes/HomeKit.h"
#include "scenes/PromoSlots.h"
#include "scenes/SelectedBikeImage.h"
#include "ui/FocusScope.h"
#include "ui/Image.h"
#include "ui/Slider.h"

namespace content {

using namespace ui;
using namespace home;
using engine::GameObject;

namespace {

// The right-hand column: the victory chest, PLAY, Sky High and the events, under the counters.
constexpr float kColumnWidth = 376.0f;
constexpr float kPlayHeight = 112.0f;
constexpr float kRowButtonHeight = 72.0f;
constexpr float kRowGap = 24.0f;
// The left-hand column of smaller buttons, under the profile.
constexpr float kSideTop = -144.0f;
constexpr float kSideWidth = 260.0f;
// Seconds of one bob of the riding bike (and its height) and of one nudge of the first-run pointer.
constexpr float kBobSeconds = 1.2f;
constexpr float kBobHeight = 6.0f;
constexpr float kPointerSeconds = 0.8f;

using Move = MainManager::MainMenuMove;

std::function<void()> Forward(const engine::Ref<MainManager>& manager, int move) {
    return On(manager, [move](MainManager& m) { m.ForwardBtnClick(move); });
}

/// The face and name at the top left, one button that opens the profile.
void ProfileButton(GameObject& raycast, const engine::Ref<MainManager>& manager, MainManager& out) {
    GameObject& object = Node("Profile", raycast, TopLeft(kMargin, -kMargin, {340.0f, 72.0f}));
    MakeButton(object, kPanelEdge, Forward(manager, Move::kProfileMove));
    GameObject& face = Node("Face", object, {{0.0f, 0.5f}, {0.0f, 0.5f}, {6.0f, 0.0f}, {60.0f, 60.0f}});
    engine::Image& faceImage = Paint(face, kText, false);
    faceImage.preserveAspect = true;
    out.profileFaceImage = &faceImage;
    out.nameText = &Label(object, "Name", {{0.0f, 0.5f}, {0.0f, 0.5f}, {80.0f, 0.0f}, {248.0f, 40.0f}},
                          "GUEST", kCaptionSize, kText, engine::TextAnchor::MiddleLeft);
}

/// The victory chest: wins so far out of ten on a bar, and the button that claims the chest.
void VictoryChest(GameObject& drawn, GameObject& raycast, const engine::Ref<MainManager>& manager,
                  MainManager& out) {
    const Place place = TopRight(kMargin, -120.0f, {kColumnWidth, 120.0f});
    GameObject& panel = Panel("VictoryChest", drawn, place);
    Icon(panel, "Trophy", {{0.0f, 0.5f}, {0.0f, 0.5f}, {12.0f, 0.0f}, {48.0f, 48.0f}}, "icon_trophy", kGold);
    Label(panel, "Caption", {{0.0f, 1.0f}, {0.0f, 1.0f}, {68.0f, -16.0f}, {200.0f, 32.0f}}, "VICTORY CHEST",
          kBodySize, kSoftText, engine::TextAnchor::MiddleLeft);
    GameObject& bar = Node("Progress", panel, {{0.0f, 0.0f}, {0.0f, 0.0f}, {68.0f, 24.0f}, {100.0f, 28.0f}});
    engine::Slider& slider = Gauge(bar, kRow, kGold);
    slider.SetMaxValue(static_cast<float>(MainManager::kWinsPerVictoryChest));
    slider.SetWholeNumbers(true);
    out.victoryChestSlider = &slider;
    out.victoryChestText =
        &Label(panel, "Count", {{0.0f, 0.0f}, {0.0f, 0.0f}, {176.0f, 22.0f}, {64.0f, 32.0f}}, "0/10",
               kBodySize, kText, engine::TextAnchor::MiddleLeft);
    // The claim button sits over the panel's right end, on the raycast canvas.
    MenuButton(raycast, "ClaimChest", TopRight(kMargin + 12.0f, -148.0f, {88.0f, 64.0f}), "OPEN",
               On(manager, [](MainManager& m) { m.CheckVictoryChest(); }), kAccent);
}

/// The player's bike in the middle of the menu: still, and riding on the spot once the menu is up.
void MenuBikes(GameObject& drawn, MainManager& out) {
    // On the ground, just over the small banner; the ride bobs about the spot.
    GameObject& spot = Node("Bike", drawn, Centre({-70.0f, -100.0f}, {420.0f, 320.0f}));
    GameObject& still = Fill("BikeDummyMenu", spot);
    still.AddComponent<SelectedBikeImage>().image = &Paint(still, kText, false);
    GameObject& riding = Fill("BikeAnimated", spot);
    riding.AddComponent<SelectedBikeImage>().image = &Paint(riding, kText, false);
    auto& bob = riding.AddComponent<engine::Animation>();
    bob.AddClip({"Idle",
                 engine::WrapMode::Loop,
                 {{engine::AnimatedProperty::LocalPositionY,
                   {{0.0f, 0.0f}, {kBobSeconds * 0.5f, kBobHeight}, {kBobSeconds, 0.0f}}}},
                 {}});
    bob.SetEnabled(false);  // MainManager's Shake routine starts it
    // The riding bike greets the player; the still one stands in once they come back to the menu.
    still.SetActive(false);
    out.BikeDummyMenu = &still;
    out.bikeAnimated = &riding;
}

/// The first-run pointer: an arrow nudging towards PLAY.
void TutorialPointer(GameObject& drawn, float playTop, MainManager& out) {
    const float right = kMargin + kColumnWidth + 16.0f;
    GameObject& pointer =
        Node("Tutorial", drawn, TopRight(right, playTop - (kPlayHeight - 72.0f) * 0.5f, {72.0f, 72.0f}));
    GameObject& arrow = Icon(pointer, "Arrow", Centre({}, {72.0f, 72.0f}), "icon_arrow_right", kGold);
    auto& nudge = arrow.AddComponent<engine::Animation>();
    nudge.AddClip({"Nudge",
                   engine::WrapMode::Loop,
                   {{engine::AnimatedProperty::LocalPositionX,
                     {{0.0f, -8.0f}, {kPointerSeconds * 0.5f, 8.0f}, {kPointerSeconds, -8.0f}}}},
                   {}});
    pointer.SetActive(false);
    out.tutorial = &pointer;
}

}  // namespace

void BuildMainMenu(GameObject& root, MainManager& manager) {
    const engine::Ref<MainManager> ref(&manager);
    const PanelPair pair = MakePanelPair("MainMenuPanel", root);
    GameObject& drawn = pair.drawn.gameObject();
    GameObject& raycast = pair.raycast.gameObject();
    manager.mainMenuPanel = &pair.drawn;
    manager.mainMenuPanelRaycast = &pair.raycast;

    Label(drawn, "Logo", Top(0.0f, -kMargin, {460.0f, 72.0f}), "RIDGE RIDER", kTitleSize, kAccent).fontStyle =
        engine::FontStyle::Bold;
    MenuBikes(drawn, manager);
    ProfileButton(raycast, ref, manager);
    const TopBar bar = MakeTopBar(pair, Forward(ref, Move::kCoinShopMove), Forward(ref, Move::kGemShopMove));
    manager.coinMainMenu = &bar.coins;
    manager.gemsMainMenu = &bar.gems;
    VictoryChest(drawn, raycast, ref, manager);

    // The right-hand column.
    constexpr float kPlayTop = -264.0f;
    engine::Button& play =
        MenuButton(raycast, "Play", TopRight(kMargin, kPlayTop, {kColumnWidth, kPlayHeight}), "PLAY",
                   Forward(ref, Move::kGarageMove), kGo);
    play.transform().Find("Caption")->gameObject().GetComponent<engine::Text>()->fontSize = kTitleSize;
    TutorialPointer(drawn, kPlayTop, manager);
    MenuButton(raycast, "SkyHigh",
               TopRight(kMargin, kPlayTop - kPlayHeight - kRowGap, {kColumnWidth, kRowButtonHeight}),
               "SKY HIGH RACE", On(ref, [](MainManager& m) { m.SkyDelay(); }), kAccent);
    MenuButton(raycast, "Events",
               TopRight(kMargin, kPlayTop - kPlayHeight - 2.0f * kRowGap - kRowButtonHeight,
                        {kColumnWidth, kRowButtonHeight}),
               "EVENTS", Forward(ref, Move::kEventsMove));

    // The left-hand column of smaller buttons, and quit at the bottom left, clear of the banner.
    struct SideButton {
        const char* name;
        const char* caption;
        std::function<void()> onClick;
        engine::Color colour;
    };
    const SideButton side[] = {
        {"CardGame", "CARD GAME", Forward(ref, Move::kCardGameMove), kMenuButton},
        {"Settings", "SETTINGS", Forward(ref, Move::kSettingsMove), kMenuButton},
        {"Leaderboard", "LEADERBOARD", Forward(ref, Move::kComingSoonMove), kPanelEdge},
    };
    float top = kSideTop;
    for (const SideButton& b : side) {
        MenuButton(raycast, b.name, TopLeft(kMargin, top, {kSideWidth, kRowButtonHeight}), b.caption,
                   b.onClick, b.colour);
        top -= kRowButtonHeight + kRowGap;
    }
    engine::Button& quit = MenuButton(
        raycast, "Quit", {{0.0f, 0.0f}, {0.0f, 0.0f}, {kMargin, kMargin}, {160.0f, kRowButtonHeight}}, "QUIT",
        On(ref,
           [](MainManager& m) {
               m.EventClicks("quit");
               m.QuitGame();
           }),
        kStop);
    auto* menu = raycast.GetComponent<engine::FocusScope>();
    menu->backButton = &quit;
    menu->defaultButton = &play;
    MainMenuPromotion(raycast, manager);
}

}  // namespace content
