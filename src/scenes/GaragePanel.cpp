// The garage pair: the list of the 28 bikes a page at a time, the shown bike large between its
// arrows with its name on the stage under it, its rider, level, stats and cards beside it with the
// upgrade, buy or badge under them, the main button (PLAY, or UNLOCK by video), the two counters
// and their shops, and the blocker that holds the panel still while a bike changes or leaves.

#include <fmt/format.h>

#include "home/MainManager.h"
#include "scenes/ClipOnShow.h"
#include "scenes/GarageBike.h"
#include "scenes/GarageBikeList.h"
#include "scenes/HomeKit.h"
#include "scenes/ModePanels.h"
#include "scenes/SelectedBikeCaption.h"

namespace content::modes {

using namespace ui;
using engine::GameObject;

namespace {

// The bike list under the top row: a page of thumbnails between its two page buttons.
constexpr float kListTop = home::kContentTop + 8.0f;
constexpr float kListHeight = 96.0f;
constexpr float kPageButtonWidth = 64.0f;
constexpr float kGap = 12.0f;
constexpr engine::Vector2 kThumbnailSize{144.0f, kListHeight};
constexpr float kThumbnailStep = kThumbnailSize.x + kGap;
constexpr float kListLeft = kMargin + kPageButtonWidth + kGap;

// Under the list: the bike's stage on the left, its details on the right, both clear of the small
// banner and of the main button in the bottom right corner.
constexpr float kStageTop = kListTop - kListHeight - 16.0f;
constexpr engine::Vector2 kDetailsSize{396.0f, 372.0f};
constexpr float kStageRight = kMargin + kDetailsSize.x + kMargin;  // from the screen's right edge
constexpr float kStageWidth = 1280.0f - kMargin - kStageRight;
constexpr float kStageX = kMargin + kStageWidth * 0.5f - 640.0f;  // its centre, from the screen's centre
constexpr float kArrowSide = 88.0f;
constexpr engine::Vector2 kBikeSize{600.0f, 300.0f};
constexpr float kArrowTop = kStageTop - 8.0f - (kBikeSize.y - kArrowSide) * 0.5f;
constexpr engine::Vector2 kMainButtonSize{320.0f, 88.0f};

// The details panel, from its top: the rider and level, three stat rows, the card row, then the
// slot the upgrade button, the buy button or the badge takes.
constexpr float kDetailsInset = 20.0f;
constexpr float kRowHeight = 36.0f;
constexpr float kFirstStatTop = -64.0f;  // the rows' tops are from the panel's top inset
constexpr float kRowStep = 44.0f;
constexpr float kCardsTop = kFirstStatTop - 3.0f * kRowStep;
constexpr float kSlotTop = kCardsTop - kRowHeight - 20.0f - kDetailsInset;  // from the panel's top
constexpr engine::Vector2 kSlotSize{kDetailsSize.x - 2.0f * kDetailsInset, 76.0f};
constexpr float kNameWidth = 104.0f;
constexpr float kBarWidth = 132.0f;
constexpr float kValueWidth = 100.0f;

// The stat bars' full lengths: a little over what the strongest bike reaches at its top level.
constexpr float kHealthBarMax = 120.0f;
constexpr float kDamageBarMax = 100.0f;
constexpr float kArmourBarMax = 40.0f;
constexpr engine::Color kCardColour{0.42f, 0.62f, 1.0f, 1.0f};

// The level-up burst over the rider: in a little past full size, settled, then held.
constexpr engine::Vector2 kBurstSize{440.0f, 76.0f};
constexpr float kBurstGrow = 0.18f;
constexpr float kBurstSettle = 0.3f;
constexpr float kBurstOvershoot = 1.15f;

std::function<void()> Forward(const engine::Ref<MainManager>& manager, int move) {
    return home::On(manager, [move](MainManager& m) { m.ForwardBtnClick(move); });
}

std::function<void()> Call(const engine::Ref<MainManager>& manager, void (MainManager::*operation)()) {
    return home::On(manager, [operation](MainManager& m) { (m.*operation)(); });
}

/// The small tag that says a press plays a video first.
GameObject& AdMarker(GameObject& parent, const Place& place) {
    GameObject& tag = Panel("AdMarker", parent, place, kAccent);
    tag.GetComponent<engine::Image>()->raycastTarget = false;
    Icon(tag, "Video", Centre({}, {place.size.y * 0.7f, place.size.y * 0.7f}), "icon_play", kText);
    return tag;
}

/// A button with an arrow icon.
engine::Button& ArrowButton(GameObject& parent, std::string name, const Place& place, std::string icon,
                            std::function<void()> onClick) {
    GameObject& object = Node(std::move(name), parent, place);
    engine::Button& button = MakeButton(object, kMenuButton, std::move(onClick));
    Icon(object, "Arrow", Centre({}, {place.size.x * 0.55f, place.size.y * 0.55f}), std::move(icon), kText);
    return button;
}

/// The bike list: a page of thumbnails at a time, each choosing its bike, with a lock on every bike
/// but the first (the player owns it from the start).
void BikeList(GameObject& raycast, const engine::Ref<MainManager>& ref, MainManager& manager) {
    GameObject& list =
        Node("BikeList", raycast, TopLeft(kListLeft, kListTop, {kThumbnailStep * 7.0f - kGap, kListHeight}));
    auto& pager = list.AddComponent<GarageBikeList>();
    const engine::Ref<GarageBikeList> pagerRef(&pager);
    ArrowButton(raycast, "PreviousPage", TopLeft(kMargin, kListTop, {kPageButtonWidth, kListHeight}),
                "icon_arrow_left", home::On(pagerRef, [](GarageBikeList& l) { l.PreviousPage(); }));
    ArrowButton(raycast, "NextPage", TopRight(kMargin, kListTop, {kPageButtonWidth, kListHeight}),
                "icon_arrow_right", home::On(pagerRef, [](GarageBikeList& l) { l.NextPage(); }));
    for (int p = 0; p < GarageBikeList::kPages; ++p) {
        GameObject& page = Fill(fmt::format("Page{}", p), list);
        pager.pages[static_cast<std::size_t>(p)] = &page;
        for (int slot = 0; slot < GarageBikeList::kBikesPerPage; ++slot) {
            const int bike = p * GarageBikeList::kBikesPerPage + slot;
            GameObject& thumbnail =
                Node(fmt::format("Bike{}", bike), page,
                     TopLeft(kThumbnailStep * static_cast<float>(slot), 0.0f, kThumbnailSize));
            MakeButton(thumbnail, kRow, home::On(ref, [bike](MainManager& m) { m.bikeSelectgarage(bike); }));
            Icon(thumbnail, "Picture", Centre({0.0f, 4.0f}, {132.0f, 80.0f}), fmt::format("bike_{:02}", bike),
                 kText);
            GameObject& shown =
                Node("Shown", thumbnail, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 6.0f}, {112.0f, 6.0f}});
            Paint(shown, kAccent, false);
            pager.shownMarks[static_cast<std::size_t>(bike)] = &shown;
            if (bike == 0) continue;
            manager.BikeLocks[static_cast<std::size_t>(bike - 1)] =
                &Icon(thumbnail, "Lock", TopRight(6.0f, -6.0f, {30.0f, 30.0f}), "icon_lock", kGold);
        }
    }
}

/// One stat row of the details panel: its name, its bar out of `maximum` and the value text.
void StatRow(GameObject& parent, const char* name, float top, float maximum, engine::Color colour,
             engine::Ref<engine::Slider>& slider, engine::Ref<engine::Text>& value) {
    Label(parent, std::string(name) + "Name", TopLeft(0.0f, top, {kNameWidth, kRowHeight}), name, kBodySize,
          kSoftText, engine::TextAnchor::MiddleLeft);
    GameObject& bar = Node(std::string(name) + "Bar", parent,
                           TopLeft(kNameWidth + 4.0f, top - 8.0f, {kBarWidth, kRowHeight - 16.0f}));
    engine::Slider& gauge = Gauge(bar, kPanelEdge, colour);
    gauge.SetMaxValue(maximum);
    slider = &gauge;
    value = &Label(parent, std::string(name) + "Value", TopRight(0.0f, top, {kValueWidth, kRowHeight}), "",
                   kBodySize, kText, engine::TextAnchor::MiddleRight);
}

/// The details of the shown bike: rider and level, the three stats and the card bar (its own
/// parent, hidden with the bar), the badge in the slot under them.
void Details(GameObject& drawn, MainManager& manager) {
    GameObject& panel = Panel("Details", drawn, TopRight(kMargin, kStageTop, kDetailsSize));
    GameObject& rows = Fill("Rows", panel, kDetailsInset);
    manager.characterName = &Label(rows, "Rider", TopLeft(0.0f, 0.0f, {200.0f, 48.0f}), "", kTitleSize, kText,
                                   engine::TextAnchor::MiddleLeft);
    Label(rows, "LevelCaption", TopRight(56.0f, 0.0f, {90.0f, 48.0f}), "LEVEL", kBodySize, kSoftText,
          engine::TextAnchor::MiddleRight);
    manager.bikeLevel = &Label(rows, "Level", TopRight(0.0f, 0.0f, {48.0f, 48.0f}), "1", kTitleSize, kGold,
                               engine::TextAnchor::MiddleRight);
    StatRow(rows, "HEALTH", kFirstStatTop, kHealthBarMax, kGo, manager.stats[0], manager.statsText[0]);
    StatRow(rows, "DAMAGE", kFirstStatTop - kRowStep, kDamageBarMax, kStop, manager.stats[1],
            manager.statsText[1]);
    StatRow(rows, "ARMOUR", kFirstStatTop - 2.0f * kRowStep, kArmourBarMax, kMenuButton, manager.stats[2],
            manager.statsText[2]);
    GameObject& cards =
        Node("Cards", rows, TopLeft(0.0f, kCardsTop, {kDetailsSize.x - 2.0f * kDetailsInset, kRowHeight}));
    StatRow(cards, "CARDS", 0.0f, 1.0f, kCardColour, manager.stats[3], manager.statsText[3]);
    manager.stats[3]->SetWholeNumbers(true);

    // "COMPLETED" at the top level, or what unlocks a bike gems cannot buy.
    GameObject& badge =
        Panel("MaxLevel", drawn, TopRight(kMargin + kDetailsInset, kStageTop + kSlotTop, kSlotSize), kRow);
    Label(badge, "Text", Centre({}, {kSlotSize.x - 16.0f, kSlotSize.y - 8.0f}), "COMPLETED", kBodySize,
          kGold);
    badge.SetActive(false);
    manager.maxLevel = &badge;
}

/// The upgrade button (child 1 its video tag, shown while the cards are short) and the buy button
/// with its gem price, in the slot under the details.
void SlotButtons(GameObject& raycast, const engine::Ref<MainManager>& ref, MainManager& manager) {
    const Place slot = TopRight(kMargin + kDetailsInset, kStageTop + kSlotTop, kSlotSize);
    constexpr float kTagWidth = 72.0f;
    GameObject& upgrade = Node("Upgrade", raycast, slot);
    MakeButton(upgrade, kGo, Call(ref, &MainManager::UpgradeBike));
    Label(upgrade, "Caption",
          {{0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {kSlotSize.x - kTagWidth - 32.0f, 48.0f}}, "UPGRADE",
          kCaptionSize);
    AdMarker(upgrade, {{1.0f, 0.5f}, {1.0f, 0.5f}, {-12.0f, 0.0f}, {kTagWidth, 48.0f}});
    manager.upgradeButton = &upgrade;

    GameObject& buy = Node("Buy", raycast, slot);
    MakeButton(buy, kAccent, Call(ref, &MainManager::UnlockBike));
    Label(buy, "Caption", {{0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {140.0f, 48.0f}}, "BUY", kCaptionSize);
    Icon(buy, "Gem", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-132.0f, 0.0f}, {40.0f, 40.0f}}, "icon_gem", kText);
    manager.bikePrices = &Label(buy, "Price", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, 0.0f}, {108.0f, 48.0f}},
                                "0", kCaptionSize, kText, engine::TextAnchor::MiddleRight);
    buy.SetActive(false);
    manager.BuyButton = &buy;
}

/// The main button: child 0 its image (PLAY's or UNLOCK's), child 1 its label, and under the label
/// the video tag that shows while the bike is locked.
engine::Button& MainButton(GameObject& raycast, const engine::Ref<MainManager>& ref, MainManager& manager) {
    GameObject& object =
        Node("SelectBtn", raycast, {{1.0f, 0.0f}, {1.0f, 0.0f}, {-kMargin, kMargin}, kMainButtonSize});
    engine::Button& button = MakeButton(object, kGo, Forward(ref, MainManager::kGaragePlay));
    manager.playButtonImageReplace = {engine::Sprite{"icon_play"}, engine::Sprite{"icon_lock"}};
    Icon(object, "Image", {{0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f}, {48.0f, 48.0f}},
         manager.playButtonImageReplace[0].name, kText);
    GameObject& label = Node("Label", object, {{0.0f, 0.5f}, {0.0f, 0.5f}, {80.0f, 0.0f}, {150.0f, 56.0f}});
    Write(label, "PLAY", kCaptionSize, kText, engine::TextAnchor::MiddleLeft);
    AdMarker(label, {{1.0f, 0.5f}, {0.0f, 0.5f}, {8.0f, 0.0f}, {64.0f, 44.0f}}).SetActive(false);
    manager.SelectBtn = &object;
    return button;
}

/// The level-up burst over the bike, built hidden: the garage shows it for a moment on a level-up.
void LevelUpEffect(GameObject& drawn, MainManager& manager) {
    GameObject& burst = Panel("LevelUp", drawn, Top(kStageX, kStageTop - 8.0f, kBurstSize), kGlow);
    burst.GetComponent<engine::Image>()->raycastTarget = false;
    const float starSide = kBurstSize.y - 16.0f;
    const float starX = (kBurstSize.x - starSide) * 0.5f - 12.0f;
    Icon(burst, "StarLeft", Centre({-starX, 0.0f}, {starSide, starSide}), "icon_star", kGold);
    Icon(burst, "StarRight", Centre({starX, 0.0f}, {starSide, starSide}), "icon_star", kGold);
    Label(burst, "Text", Centre({}, {kBurstSize.x - 2.0f * starSide - 48.0f, kBurstSize.y}), "LEVEL UP!",
          kTitleSize, kGold);
    auto& animation = burst.AddComponent<engine::Animation>();
    animation.playAutomatically = false;
    animation.useUnscaledTime = true;
    animation.AddClip(ScaleClip("LevelUpBurst", engine::WrapMode::Once,
                                {{0.0f, 0.2f}, {kBurstGrow, kBurstOvershoot}, {kBurstSettle, 1.0f}}));
    animation.clip = "LevelUpBurst";
    burst.AddComponent<ClipOnShow>();
    burst.SetActive(false);
    manager.levelUpAnimation = &burst;
}

}  // namespace

void BuildGaragePanel(GameObject& root, MainManager& manager) {
    const home::PanelPair pair = home::MakePanelPair("Garage", root);
    GameObject& drawn = pair.drawn.gameObject();
    GameObject& raycast = pair.raycast.gameObject();
    const engine::Ref<MainManager> ref(&manager);

    home::PanelTitle(drawn, "GARAGE");
    // The bike on a stage that carries its name.
    GameObject& stage = Panel("Stage", drawn, Top(kStageX, kStageTop - kBikeSize.y - 8.0f, {480.0f, 56.0f}));
    BuildGarageBike(drawn, Top(kStageX, kStageTop - 8.0f, kBikeSize));
    auto& caption = drawn.AddComponent<SelectedBikeCaption>();
    caption.bikeName = &Label(stage, "BikeName", Centre({}, {460.0f, 48.0f}), "", kCaptionSize, kAccent);
    Details(drawn, manager);
    LevelUpEffect(drawn, manager);

    engine::Button& back =
        home::BackButton(raycast, home::On(ref, [](MainManager& m) { m.backButtonClick(); }));
    const home::TopBar top = home::MakeTopBar(pair, Forward(ref, MainManager::kGarageCoinShop),
                                              Forward(ref, MainManager::kGarageGemShop));
    BikeList(raycast, ref, manager);
    // The bike's own arrows are round, as the back button is.
    for (engine::Button* arrow :
         {&ArrowButton(raycast, "PreviousBike", TopLeft(kMargin, kArrowTop, {kArrowSide, kArrowSide}),
                       "icon_arrow_left", Call(ref, &MainManager::SelectPreviousBike)),
          &ArrowButton(raycast, "NextBike",
                       TopLeft(kMargin + kStageWidth - kArrowSide, kArrowTop, {kArrowSide, kArrowSide}),
                       "icon_arrow_right", Call(ref, &MainManager::SelectNextBike))})
        arrow->gameObject().GetComponent<engine::Image>()->sprite.name = "button_round";
    SlotButtons(raycast, ref, manager);
    engine::Button& play = MainButton(raycast, ref, manager);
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
