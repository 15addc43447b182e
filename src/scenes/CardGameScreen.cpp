#include "scenes/CardGameScreen.h"

#include <string>

#include "animation/Animation.h"
#include "core/GameObject.h"
#include "home/MainManager.h"
#include "rewards/RTF.h"
#include "scenes/HomeKit.h"
#include "scenes/TrayLayout.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "ui/FocusScope.h"

namespace content {

using namespace ui;
using namespace home;
using engine::AnimatedProperty;
using engine::GameObject;
using engine::WrapMode;

namespace {

// The level track: the rider, the five markers (the first is the level being played) and the badge
// with the counter, in a row under the top row.
constexpr float kTrackY = 170.0f;
constexpr float kMarkerStep = 140.0f;
constexpr engine::Vector2 kMarkerSize{88.0f, 88.0f};
constexpr engine::Vector2 kRiderSize{150.0f, 90.0f};
constexpr float kRiderX = -470.0f;
// The cards.
constexpr float kCardsY = -20.0f;
constexpr float kCardStep = 210.0f;
constexpr engine::Vector2 kCardSize{180.0f, 240.0f};
// The tray, clear of the small banner under it.
constexpr engine::Vector2 kTraySize{1000.0f, 90.0f};
constexpr float kTrayY = -200.0f;
constexpr float kTrayCaptionWidth = 140.0f;
// The pop-up panels.
constexpr engine::Vector2 kQuestionSize{680.0f, 420.0f};
constexpr engine::Vector2 kCollectionSize{900.0f, 420.0f};
constexpr float kPopUpY = 40.0f;

constexpr engine::Color kCardText{0.16f, 0.18f, 0.24f, 1.0f};
constexpr engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

/// `object` draws `sprite` in its own colours.
engine::Image& Picture(GameObject& object, std::string sprite, bool keepAspect) {
    engine::Image& image = Paint(object, engine::Color::White(), false);
    image.sprite.name = std::move(sprite);
    image.preserveAspect = keepAspect;
    return image;
}

/// A rect tied to the fractions `from`–`to` of its parent, so it scales with it.
GameObject& Span(std::string name, GameObject& parent, engine::Vector2 from, engine::Vector2 to) {
    GameObject& object = Node(std::move(name), parent, Centre({}, {}));
    auto* rect = object.GetComponent<engine::RectTransform>();
    rect->anchorMin = from;
    rect->anchorMax = to;
    rect->sizeDelta = {};
    return object;
}

engine::Animation& Animated(GameObject& object) {
    auto& animation = object.AddComponent<engine::Animation>();
    animation.playAutomatically = false;
    return animation;
}

/// A clip moving its object along y (offsets from its place, canvas units).
engine::AnimationClip RiseClip(std::string_view name, std::vector<engine::Keyframe> y,
                               std::vector<engine::Keyframe> scale) {
    return {std::string(name),
            WrapMode::Once,
            {{AnimatedProperty::LocalPositionY, std::move(y)},
             {AnimatedProperty::ScaleX, scale},
             {AnimatedProperty::ScaleY, scale}}};
}

/// One entry per reward kind on a tray (hidden until won): child 0 the kind's picture, child 1 its
/// total. The game tray's entries pop in and shake when a kind is won again.
void TrayEntries(GameObject& tray, engine::Vector2 cell, int textSize, bool animated) {
    tray.AddComponent<TrayLayout>().cell = cell;
    for (int kind = 0; kind < RTF::kTrayKinds; ++kind) {
        GameObject& entry = Node("Kind" + std::to_string(kind), tray, Centre({}, cell));
        Picture(Span("Picture", entry, {0.0f, 0.1f}, {0.4f, 0.9f}), {}, true);
        Write(Span("Amount", entry, {0.4f, 0.0f}, {1.0f, 1.0f}), "", textSize, kText,
              engine::TextAnchor::MiddleLeft);
        if (animated) {
            engine::Animation& clips = Animated(entry);
            clips.AddClip(ScaleClip(std::string(RTF::kTrayPopUpClip), WrapMode::Once,
                                    {{0.0f, 0.0f}, {0.18f, 1.2f}, {0.3f, 1.0f}}));
            clips.AddClip(
                {std::string(RTF::kTrayShakeClip),
                 WrapMode::Once,
                 {{AnimatedProperty::RotationZ,
                   {{0.0f, 0.0f}, {0.08f, 12.0f}, {0.16f, -12.0f}, {0.24f, 8.0f}, {0.32f, 0.0f}}}}});
        }
        entry.SetActive(false);
    }
}

/// The picture of the player's chosen bike (the first bike's before the catalogue is loaded).
std::string PlayerBikeSprite() {
    const DataManager* data = DataManager::Instance.ptr();
    const int chosen = PrefKeys::BikeNo.Get();
    if (!data || chosen < 0 || static_cast<std::size_t>(chosen) >= data->Bikes.size()) return "bike_00";
    return data->Bikes[static_cast<std::size_t>(chosen)].bikeImage;
}

/// The rider, the level markers and the level kind's badge with the counter.
void Track(GameObject& layer, RTF& game) {
    GameObject& track = Node("Track", layer, Centre({0.0f, kTrackY}, {1200.0f, 100.0f}));
    GameObject& markers = Node("Markers", track, Centre({}, {kMarkerStep * RTF::kLevelMarkers, 100.0f}));
    for (int i = 0; i < RTF::kLevelMarkers; ++i) {
        const float x = kMarkerStep * (static_cast<float>(i) - 2.0f);
        // The level being played stands out.
        const engine::Vector2 size = i == 0 ? kMarkerSize * 1.2f : kMarkerSize;
        GameObject& marker = Node("Marker" + std::to_string(i), markers, Centre({x, 0.0f}, size));
        Picture(marker, "marker_level", true);
        Write(Fill("Number", marker), std::to_string(i + 1), i == 0 ? kTitleSize : kCaptionSize);
    }
    // The next level rolls in from the right.
    engine::Animation& roll = Animated(markers);
    roll.AddClip({"MarkersRoll",
                  WrapMode::Once,
                  {{AnimatedProperty::LocalPositionX, {{0.0f, kMarkerStep}, {0.45f, 0.0f}}}}});
    game.levelContainer = &roll;

    // The player's bike rides up to the first marker and bumps into it.
    GameObject& rider = Node("Rider", track, Centre({kRiderX, 0.0f}, kRiderSize));
    Picture(rider, PlayerBikeSprite(), false);
    engine::Animation& ride = Animated(rider);
    ride.AddClip(
        {std::string(RTF::kBikeHitGiftClip),
         WrapMode::Once,
         {{AnimatedProperty::LocalPositionX, {{0.0f, -200.0f}, {1.3f, 0.0f}, {1.5f, 40.0f}, {1.75f, 0.0f}}},
          {AnimatedProperty::RotationZ, {{1.4f, 0.0f}, {1.5f, 8.0f}, {1.75f, 0.0f}}}}});
    game.animationHolder = &ride;

    GameObject& badge = Node("Badge", track, Centre({430.0f, 10.0f}, {72.0f, 72.0f}));
    game.Marker = &Picture(badge, "badge_level", true);
    game.MilesLeft =
        &Label(track, "MilesLeft", Centre({530.0f, 22.0f}, {96.0f, 48.0f}), "29", kTitleSize, kGold);
    Label(track, "MilesCaption", Centre({530.0f, -22.0f}, {120.0f, 32.0f}), "MILES", kBodySize, kSoftText);
}

/// Card `index`: its back, and the children the turn fills in (see RTF).
engine::Button& Card(GameObject& row, RTF& game, int index) {
    const float x = kCardStep * (static_cast<float>(index) - 1.5f);
    GameObject& card = Node("Card" + std::to_string(index), row, Centre({x, 0.0f}, kCardSize));
    const engine::Ref<RTF> ref(&game);
    engine::Button& button =
        MakeButton(card, engine::Color::White(), On(ref, [index](RTF& g) { g.CardClick(index); }));
    card.GetComponent<engine::Image>()->sprite.name = "card_back";
    Label(card, "Emblem", Centre({}, {120.0f, 120.0f}), "?", 72, kGold).fontStyle = engine::FontStyle::Bold;
    Label(card, "Name", Top(0.0f, -14.0f, {kCardSize.x - 16.0f, 32.0f}), "", kBodySize, kCardText);
    Picture(Node("Reward", card, Centre({0.0f, 6.0f}, {110.0f, 110.0f})), {}, true);
    Picture(Node("Bike", card, Centre({0.0f, 6.0f}, {164.0f, 100.0f})), {}, false);
    Label(card, "Amount", Centre({0.0f, -85.0f}, {kCardSize.x - 16.0f, 48.0f}), "", kTitleSize, kCardText)
        .fontStyle = engine::FontStyle::Bold;
    // The turn: the card folds to its edge, shows its face at the fold (when the reward is filled in)
    // and opens again.
    Animated(card).AddClip(
        {"Turn", WrapMode::Once, {{AnimatedProperty::ScaleX, {{0.0f, 1.0f}, {0.25f, 0.0f}, {0.5f, 1.0f}}}}});
    game.cards[static_cast<std::size_t>(index)] = &card;
    return button;
}

/// The four cards on one row, with the row's clips: the deal coming in, the wait shaking, the turn
/// of each card, the cards coming back after a revive and leaving after a reward.
engine::Button& Cards(GameObject& layer, RTF& game) {
    GameObject& row = Node("Cards", layer, Centre({0.0f, kCardsY}, {kCardStep * RTF::kCards, kCardSize.y}));
    engine::Button& first = Card(row, game, 0);
    for (int i = 1; i < RTF::kCards; ++i) Card(row, game, i);
    engine::Animation& clips = Animated(row);
    clips.AddClip(RiseClip(RTF::kCardIntroClip, {{0.0f, -120.0f}, {0.3f, 0.0f}},
                           {{0.0f, 0.0f}, {0.25f, 1.06f}, {0.37f, 1.0f}}));
    clips.AddClip(RiseClip(RTF::kBoomReplayClip, {{0.0f, 60.0f}, {0.3f, 0.0f}},
                           {{0.0f, 0.0f}, {0.25f, 1.06f}, {0.37f, 1.0f}}));
    clips.AddClip(
        RiseClip(RTF::kScreenLeaveClip, {{0.0f, 0.0f}, {0.2f, -120.0f}}, {{0.0f, 1.0f}, {0.2f, 0.0f}}));
    clips.AddClip({std::string(RTF::kCardShakeClip),
                   WrapMode::Loop,
                   {{AnimatedProperty::RotationZ,
                     {{0.0f, 0.0f}, {0.15f, 1.2f}, {0.3f, 0.0f}, {0.45f, -1.2f}, {0.6f, 0.0f}}}}});
    for (int i = 0; i < RTF::kCards; ++i) {
        const std::string turn = "Turn" + std::to_string(i);
        // The row stands still while card i turns.
        clips.AddClip({std::string(RTF::kCardTurnClip) + std::to_string(i),
                       WrapMode::Once,
                       {{AnimatedProperty::RotationZ, {{0.0f, 0.0f}, {0.5f, 0.0f}}}},
                       {{0.0f, turn}}});
        const engine::Ref<GameObject> card = game.cards[static_cast<std::size_t>(i)];
        clips.AddEventListener(turn, [card] {
            if (!card) return;
            if (auto* animation = card->GetComponent<engine::Animation>()) animation->Play("Turn");
        });
    }
    game.cardsHolder = &clips;
    // Over the cards: holds them while they must not be tapped.
    GameObject& blocker =
        Node("CardBlocker", layer, Centre({0.0f, kCardsY}, {kCardStep * RTF::kCards, kCardSize.y}));
    Paint(blocker, kClear);
    game.screenClick = &blocker;
    return first;
}

/// The tray of what is won so far, above the small banner.
void Tray(GameObject& layer, RTF& game) {
    GameObject& tray = Panel("Tray", layer, Centre({0.0f, kTrayY}, kTraySize));
    Label(tray, "Caption", TopLeft(kMargin * 0.5f, -8.0f, {kTrayCaptionWidth, kTraySize.y - 16.0f}), "WON",
          kCaptionSize, kGold, engine::TextAnchor::MiddleLeft);
    GameObject& entries = Node("Rewards", tray,
                               Centre({kTrayCaptionWidth * 0.5f, 0.0f},
                                      {kTraySize.x - kTrayCaptionWidth - kMargin, kTraySize.y - 10.0f}));
    TrayEntries(entries, {128.0f, 40.0f}, kBodySize, true);
    game.rewardContainer = &entries;
}

/// A text of a pop-up panel, hung from its top.
engine::Text& PopUpLine(GameObject& parent, const char* name, float top, std::string text, int size,
                        engine::Color colour) {
    return Label(parent, name,
                 Top(0.0f, top, {kQuestionSize.x - 2.0f * kMargin, static_cast<float>(size) + kMargin}),
                 std::move(text), size, colour);
}

/// The bomb / leave question: the fail screen with its price line, the leave question, and the
/// two buttons both share.
GameObject& Question(GameObject& popUp, RTF& game) {
    GameObject& panel = Panel("Question", popUp, Centre({0.0f, kPopUpY}, kQuestionSize));
    const engine::Ref<RTF> ref(&game);

    GameObject& fail = Fill("FailScreen", panel);
    PopUpLine(fail, "Title", -kMargin, "BOOM!", kTitleSize, kStop);
    PopUpLine(fail, "Caption", -100.0f, "Revive to keep what you won, or give it all up.", kBodySize,
              kSoftText);
    GameObject& price = Node("Price", fail, Top(0.0f, -160.0f, {400.0f, 56.0f}));
    Label(price, "For", Centre({-90.0f, 0.0f}, {200.0f, 48.0f}), "REVIVE FOR", kCaptionSize, kText);
    Label(price, "Cost", Centre({60.0f, 0.0f}, {80.0f, 48.0f}), "", kCaptionSize, kGold);
    Icon(price, "Gem", Centre({130.0f, 0.0f}, {44.0f, 44.0f}), "icon_gem", kText);
    game.FailScreen = &fail;

    GameObject& leave = Fill("LeaveToRewardScreen", panel);
    PopUpLine(leave, "Title", -kMargin, "LEAVE THE GAME?", kTitleSize, kText);
    PopUpLine(leave, "Caption", -100.0f, "Collect what you won and go back to the menu.", kBodySize,
              kSoftText);
    game.LeaveToRewardScreen = &leave;

    engine::Button& giveUp = MenuButton(panel, "GiveUp", Centre({-170.0f, -140.0f}, {260.0f, 72.0f}), "",
                                        On(ref, [](RTF& g) { g.GiveUpBtnClick(); }), kStop);
    engine::Button& carryOn = MenuButton(panel, "Continue", Centre({160.0f, -140.0f}, {300.0f, 72.0f}), "",
                                         On(ref, [](RTF& g) { g.ContinueBtnClick(); }), kGo);
    Icon(carryOn.gameObject(), "Icon", Centre({-112.0f, 0.0f}, {44.0f, 44.0f}), "icon_play", kText);
    game.giveUpBtn = &giveUp.gameObject();
    game.ContinueBtn = &carryOn.gameObject();
    // Esc answers no: it stays in the game, or after a bomb gives up as the button says.
    engine::MakeMenu(panel, &giveUp, &carryOn);
    return panel;
}

/// The collection panel: the tray once more, large, and the collect button.
GameObject& Collection(GameObject& popUp, RTF& game) {
    GameObject& panel = Panel("Collection", popUp, Centre({0.0f, kPopUpY}, kCollectionSize));
    Label(panel, "Title", Top(0.0f, -kMargin, {kCollectionSize.x - 2.0f * kMargin, 56.0f}), "YOUR REWARDS",
          kTitleSize, kGold);
    GameObject& entries =
        Node("Rewards", panel, Centre({0.0f, 20.0f}, {kCollectionSize.x - 2.0f * kMargin, 200.0f}));
    TrayEntries(entries, {180.0f, 56.0f}, kCaptionSize, false);
    game.popUpRewardContainer = &entries;
    const engine::Ref<RTF> ref(&game);
    engine::Button& collect = MenuButton(panel, "Collect", Centre({0.0f, -150.0f}, {320.0f, 72.0f}),
                                         "COLLECT", On(ref, [](RTF& g) { g.GiveReward(); }), kGo);
    engine::MakeMenu(panel, &collect, &collect);
    return panel;
}

/// The pop-up over the game: child 0 dims it, child 1 is the collection panel, child 2 the question.
void PopUp(GameObject& layer, RTF& game) {
    GameObject& popUp = Fill("PopUp", layer);
    popUp.AddComponent<Overlay>();
    Paint(Fill("Dim", popUp), kDim);
    Collection(popUp, game).SetActive(false);
    Question(popUp, game).SetActive(false);
    popUp.SetActive(false);
    game.popUpPannel = &popUp;
}

/// The player's gems at the top right.
void GemBalance(GameObject& layer, RTF& game) {
    GameObject& balance = Panel("Gems", layer, TopRight(kMargin, -kMargin, {220.0f, kBackButtonSide}), kRow);
    Icon(balance, "Icon", Centre({-70.0f, 0.0f}, {48.0f, 48.0f}), "icon_gem", kText);
    game.diamondText =
        &Label(balance, "Amount", Centre({30.0f, 0.0f}, {140.0f, 56.0f}), "0", kCaptionSize, kText);
}

void Sprites(RTF& game) {
    game.CardsBackGround = {
        {{"card_back"}, {"card_back_jackpot"}, {"card_face"}, {"card_face_chest"}, {"card_face_bomb"}}};
    game.RewardsOnCards = {{{"icon_coin"},
                            {"icon_gem"},
                            {"icon_missile"},
                            {"icon_boost"},
                            {"mine"},
                            {"card_chest_0"},
                            {"card_chest_1"},
                            {"card_chest_2"},
                            {"card_chest_3"}}};
    game.IconsToReplace = {{{"marker_level"}, {"marker_jackpot"}, {"badge_level"}, {"badge_super_jackpot"}}};
    game.continueBtnImage = {{{"icon_play"}, {"icon_gem"}}};
}

}  // namespace

void BuildCardGameScreen(GameObject& root, MainManager& manager) {
    engine::Canvas& canvas = MenuCanvas("RushToFortune", root, HomeOrder::Shop);
    GameObject& layer = canvas.gameObject();
    auto& game = layer.AddComponent<RTF>();
    Sprites(game);
    Scenery(layer);
    layer.AddComponent<Overlay>();
    const engine::Ref<RTF> ref(&game);
    engine::Button& leave = BackButton(layer, On(ref, [](RTF& g) { g.LeaveBtnClick(); }));
    game.leaveButton = &leave;
    game.levelKindText = &PanelTitle(layer, "LEVEL 1");
    GemBalance(layer, game);
    Track(layer, game);
    engine::Button& firstCard = Cards(layer, game);
    Tray(layer, game);
    PopUp(layer, game);
    auto* menu = layer.GetComponent<engine::FocusScope>();
    menu->backButton = &leave;
    menu->defaultButton = &firstCard;
    layer.SetActive(false);
    manager.rushToFortune = &layer;
}

}  // namespace content
