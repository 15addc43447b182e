#include "scenes/ChestScreen.h"

#include "animation/Animation.h"
#include "content/ChestCatalogue.h"
#include "core/GameObject.h"
#include "rewards/ChestRewards.h"
#include "scenes/UiKit.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusScope.h"

namespace content {

using namespace ui;
using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::GameObject;
using engine::Keyframe;
using engine::Ref;
using engine::WrapMode;

namespace {

constexpr engine::Color kBackdrop{0.03f, 0.04f, 0.08f, 0.93f};
constexpr engine::Vector2 kOpenedCardSize{360.0f, 500.0f};
constexpr engine::Vector2 kChestSize{340.0f, 300.0f};
/// Share of the chest's height the lid takes.
constexpr float kLidShare = 0.4f;
constexpr float kCardInset = 18.0f;

// Clip events that switch what the stage shows.
constexpr const char* kChestInEvent = "ChestIn";
constexpr const char* kLidOpenEvent = "LidOpen";
constexpr const char* kCardInEvent = "CardIn";

/// A clip moving and scaling its object: keys of scale, x and y (canvas units) over the same times.
AnimationClip StageClip(std::string_view name, std::vector<Keyframe> scale, std::vector<Keyframe> x,
                        std::vector<Keyframe> y, std::vector<engine::AnimationEvent> events) {
    AnimationClip clip = ScaleClip(std::string(name), WrapMode::Once, std::move(scale), std::move(events));
    clip.curves.push_back({AnimatedProperty::LocalPositionX, std::move(x)});
    clip.curves.push_back({AnimatedProperty::LocalPositionY, std::move(y)});
    return clip;
}

/// The five clips of the stage: the chest comes up, bounces open, each card pops in and flies
/// off to the left, and the chest shrinks away.
void StageClips(engine::Animation& stage) {
    stage.playAutomatically = false;
    stage.AddClip(StageClip(ChestRewards::kChestIntro, {{0.0f, 0.3f}, {0.35f, 1.08f}, {0.5f, 1.0f}},
                            {{0.0f, 0.0f}}, {{0.0f, -260.0f}, {0.35f, 0.0f}}, {{0.0f, kChestInEvent}}));
    stage.AddClip(StageClip(ChestRewards::kChestOpen, {{0.0f, 1.0f}, {0.12f, 1.14f}, {0.35f, 1.0f}},
                            {{0.0f, 0.0f}}, {{0.0f, 0.0f}}, {{0.1f, kLidOpenEvent}}));
    stage.AddClip(StageClip(ChestRewards::kCardShow, {{0.0f, 0.2f}, {0.25f, 1.06f}, {0.35f, 1.0f}},
                            {{0.0f, 0.0f}}, {{0.0f, 0.0f}}, {{0.0f, kCardInEvent}}));
    stage.AddClip(StageClip(ChestRewards::kCardLeave, {{0.0f, 1.0f}, {0.25f, 0.8f}},
                            {{0.0f, 0.0f}, {0.25f, -1300.0f}}, {{0.0f, 0.0f}}, {}));
    stage.AddClip(StageClip(ChestRewards::kChestLeave, {{0.0f, 1.0f}, {0.25f, 0.0f}}, {{0.0f, 0.0f}},
                            {{0.0f, 0.0f}}, {}));
}

engine::Image& Picture(GameObject& parent, std::string name, const Place& place) {
    engine::Image& image = Paint(Node(std::move(name), parent, place), engine::Color::White(), false);
    image.preserveAspect = true;
    return image;
}

/// The chest: its body with the closed and the open lid above it.
GameObject& Chest(GameObject& stage, ChestRewards& chests) {
    GameObject& chest = Node("Chest", stage, Centre({0.0f, -60.0f}, kChestSize));
    const float lid = kChestSize.y * kLidShare;
    const engine::Vector2 bodySize{kChestSize.x, kChestSize.y - lid};
    chests.chestBody = &Paint(Node("Body", chest, Top(0.0f, -lid, bodySize)), engine::Color::White(), false);
    chests.chestClosedLid =
        &Paint(Node("ClosedLid", chest, Top(0.0f, 0.0f, {kChestSize.x, lid})), engine::Color::White(), false);
    chests.chestOpenLid =
        &Paint(Node("OpenLid", chest, Top(0.0f, 0.0f, {kChestSize.x, lid})), engine::Color::White(), false);
    return chest;
}

/// The card: a glow turning behind it, its face, the kind's ribbon, the title, the picture, the
/// amount won and the detail of a currency card or of a bike card.
GameObject& Card(GameObject& stage, ChestRewards& chests) {
    GameObject& card = Node("Card", stage, Centre({0.0f, 0.0f}, kOpenedCardSize));
    GameObject& glow = Node("Glow", card, Centre({}, {700.0f, 700.0f}));
    engine::Image& rays = Paint(glow, engine::Color::White(), false);
    rays.sprite.name = "chest_glow";
    auto& turning = glow.AddComponent<engine::Animation>();
    turning.playAutomatically = false;
    turning.AddClip(
        {"Glow", WrapMode::Loop, {{AnimatedProperty::RotationZ, {{0.0f, 0.0f}, {12.0f, -360.0f}}}}});

    chests.cardContainingReward = &Paint(Fill("Face", card), engine::Color::White(), false);
    const float inner = kOpenedCardSize.x - 2.0f * kCardInset;
    engine::Image& ribbon = Paint(Node("Ribbon", card, Top(0.0f, -kCardInset, {inner, 44.0f})), kText, false);
    chests.typeHeader = &Write(ribbon.gameObject(), "", kBodySize, kPanel);
    chests.nameHeader = &Label(card, "Name", Top(0.0f, -80.0f, {inner, 44.0f}), "", kCaptionSize);
    chests.bikes = &Picture(card, "Bike", Top(0.0f, -128.0f, {inner, 180.0f}));
    chests.currency = &Picture(card, "Currency", Top(0.0f, -138.0f, {150.0f, 150.0f}));
    chests.rewardQuantity = &Label(card, "Reward", Top(0.0f, -316.0f, {inner, 56.0f}), "", kTitleSize, kGold);

    // The balance row: its caption, the currency icon (child 1) and the new balance.
    GameObject& currencyData = Node("CurrencyData", card, Top(0.0f, -392.0f, {inner - 16.0f, 64.0f}));
    Paint(currencyData, kRow, false);
    GameObject& balanceCaption = Node("Caption", currencyData, TopLeft(12.0f, -8.0f, {100.0f, 48.0f}));
    Write(balanceCaption, "BALANCE", kBodySize, kSoftText, engine::TextAnchor::MiddleLeft);
    chests.currencyDataIcon = &Picture(currencyData, "Icon", TopRight(10.0f, -12.0f, {40.0f, 40.0f}));
    chests.currencyQuantity = &Label(currencyData, "Balance", TopRight(56.0f, -8.0f, {138.0f, 48.0f}), "",
                                     kBodySize, kText, engine::TextAnchor::MiddleRight);

    GameObject& bikeData = Node("BikeData", card, Top(0.0f, -392.0f, {inner - 40.0f, 64.0f}));
    GameObject& bar = Node("Cards", bikeData, Top(0.0f, 0.0f, {inner - 40.0f, 30.0f}));
    chests.bikeValues = &Gauge(bar, kPanelEdge, kGo, 3.0f);
    chests.bikeCardQuantity =
        &Label(bikeData, "Count", Top(0.0f, -32.0f, {inner - 40.0f, 32.0f}), "", kBodySize, kSoftText);

    chests.changeColorImages = {&rays, &ribbon};
    chests.backgroundAnimation = &turning;
    chests.currencyData = &currencyData;
    chests.bikeData = &bikeData;
    bikeData.SetActive(false);
    currencyData.SetActive(false);
    return card;
}

/// What the stage's clip events show: the closed chest, the open chest, the card.
void StageEvents(engine::Animation& stage, GameObject& chest, GameObject& card, ChestRewards& chests) {
    const Ref<GameObject> chestRef(&chest), cardRef(&card);
    const Ref<ChestRewards> screen(&chests);
    const auto showLid = [screen](bool open) {
        if (!screen) return;
        if (screen->chestClosedLid) screen->chestClosedLid->gameObject().SetActive(!open);
        if (screen->chestOpenLid) screen->chestOpenLid->gameObject().SetActive(open);
    };
    stage.AddEventListener(kChestInEvent, [chestRef, cardRef, showLid] {
        engine::SetActive(chestRef, true);
        engine::SetActive(cardRef, false);
        showLid(false);
    });
    stage.AddEventListener(kLidOpenEvent, [showLid] { showLid(true); });
    stage.AddEventListener(kCardInEvent, [chestRef, cardRef] {
        engine::SetActive(chestRef, false);
        engine::SetActive(cardRef, true);
    });
}

/// The tap area: the screen but its edge margin. It covers the scene under the chest screen.
GameObject& ScreenClickArea(GameObject& content) {
    GameObject& area = Fill("ScreenClick", content, kMargin);
    area.AddComponent<Overlay>();
    return area;
}

}  // namespace

ChestRewards& BuildChestScreen(GameObject& root, int order) {
    auto& canvas = GameObject::Create("ChestCanvas", &root.transform()).AddComponent<engine::Canvas>();
    canvas.sortingOrder = order;
    GameObject& screen = canvas.gameObject();
    auto& chests = screen.AddComponent<ChestRewards>();
    chests.chest = ChestCatalogue::Load();
    chests.canvas = &canvas;

    GameObject& content = Fill("Content", screen);
    Paint(content, kBackdrop);
    content.AddComponent<Overlay>();
    chests.content = &content;

    // The whole screen is the one button: a tap, a click, Enter, Space or the pad's A moves on. It
    // lies under the stage, whose pictures and texts let presses through.
    engine::Button& tap =
        MakeButton(ScreenClickArea(content), engine::Color::Clear(), [ref = Ref<ChestRewards>(&chests)] {
            if (ref) ref->ScreenClick();
        });
    tap.interactable = false;
    chests.screenClick = &tap;

    GameObject& stage = Node("Stage", content, Centre({}, {1280.0f, 720.0f}));
    auto& stageAnimation = stage.AddComponent<engine::Animation>();
    StageClips(stageAnimation);
    chests.chestBodyAnimation = &stageAnimation;
    GameObject& chest = Chest(stage, chests);
    GameObject& card = Card(stage, chests);
    StageEvents(stageAnimation, chest, card, chests);

    Label(content, "Hint", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 60.0f}, {600.0f, 36.0f}}, "TAP TO CONTINUE",
          kBodySize, kSoftText);

    for (std::size_t i = 0; i < chests.cardForeground.size(); ++i)
        chests.cardForeground[i].name = "card_face_" + std::to_string(i);
    chests.currencyImages[0].name = "icon_coin";
    chests.currencyImages[1].name = "icon_gem";

    // Esc and the pad's B move on too: the screen has no way back, only forward.
    engine::MakeMenu(screen, &tap, &tap);
    canvas.SetEnabled(false);
    return chests;
}

}  // namespace content
