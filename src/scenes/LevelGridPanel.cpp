// The level grid pair of the grid modes: four level slots a page, the stage badge with the page
// number, the page arrows and the free-coins video. LevelSelection draws the page; each slot shows
// its caption, and the filler, tick, play badge and lock that LevelSelection switches.

#include <fmt/format.h>

#include "home/LevelSelection.h"
#include "home/MainManager.h"
#include "scenes/FocusOnShown.h"
#include "scenes/HomeKit.h"
#include "scenes/ModePanels.h"

namespace content::modes {

using namespace ui;
using engine::GameObject;

namespace {

constexpr engine::Vector2 kGridSlotSize{240.0f, 300.0f};
constexpr float kSlotSpacing = 272.0f;
constexpr engine::Vector2 kArrowSize{72.0f, 120.0f};
constexpr float kArrowGap = 16.0f;
constexpr float kGridStageTop = home::kContentTop - 8.0f;
constexpr float kSlotsTop = home::kContentTop - 100.0f;
// The page arrows beside the slots, centred on them.
constexpr float kArrowsY = 360.0f + kSlotsTop - kGridSlotSize.y * 0.5f;
constexpr float kCaptionHeight = 64.0f;

float SlotX(int slot) {
    return kSlotSpacing * (static_cast<float>(slot) - 1.5f);
}

}  // namespace

void BuildLevelGridPanel(GameObject& root, MainManager& manager) {
    const home::PanelPair pair = home::MakePanelPair("LevelSelection", root);
    GameObject& drawn = pair.drawn.gameObject();
    GameObject& raycast = pair.raycast.gameObject();
    auto& grid = raycast.AddComponent<LevelSelection>();
    const engine::Ref<LevelSelection> ref(&grid);

    home::PanelTitle(drawn, "SELECT LEVEL");

    // The stage badge over the slots: the page number on its filler, a star when the page's last
    // level is open.
    GameObject& stage = Node("Stage", drawn, Top(0.0f, kGridStageTop, {240.0f, 64.0f}));
    GameObject& stageFiller = Panel("Filler", stage, Centre({}, {240.0f, 64.0f}), kAccent);
    // The page number is the badge's first text.
    Label(stage, "Page", Centre({60.0f, 0.0f}, {80.0f, 56.0f}), "1", kTitleSize, kText);
    Label(stage, "Caption", Centre({-44.0f, 0.0f}, {120.0f, 56.0f}), "STAGE", kCaptionSize, kText);
    GameObject& stageStar = Icon(stage, "Star", Centre({152.0f, 16.0f}, {48.0f, 48.0f}), "icon_star", kGold);
    grid.levels[LevelSelection::kSlots] = &stage;
    grid.Stagefiller = &stageFiller;
    grid.StageLock = &stageStar;

    GameObject& slots = Fill("Slots", raycast);
    auto& nextLevelFocus = raycast.AddComponent<FocusOnShown>();
    engine::Button* firstSlot = nullptr;
    for (int k = 0; k < LevelSelection::kSlots; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const Place place = Top(SlotX(k), kSlotsTop, kGridSlotSize);
        GameObject& slot = Node("Slot" + std::to_string(k + 1), slots, place);
        engine::Button& button = MakeButton(
            slot, kCardFace, home::On(ref, [k](LevelSelection& g) { g.LevelSelectCampaign(k + 1); }));
        if (!firstSlot) firstSlot = &button;
        Label(slot, "Caption", Top(0.0f, -8.0f, {kGridSlotSize.x - 16.0f, kCaptionHeight - 8.0f}),
              "Level" + std::to_string(k + 1), kCaptionSize, kText);
        GameObject& body = Node(
            "Body", slot,
            Top(0.0f, -kCaptionHeight, {kGridSlotSize.x - 24.0f, kGridSlotSize.y - kCaptionHeight - 12.0f}));
        grid.Filler[index] = &Paint(Fill("Filler", body), kDoneFill, false).gameObject();
        grid.Ticks[index] = &Icon(body, "Tick", Centre({}, {120.0f, 120.0f}), "icon_check", kText);
        GameObject& play = Panel("Play", body, Centre({0.0f, -20.0f}, {168.0f, 72.0f}), kGo);
        play.GetComponent<engine::Image>()->raycastTarget = false;
        Write(Fill("Caption", play), "PLAY  ►", kCaptionSize);
        grid.Play[index] = &play;
        nextLevelFocus.choices.push_back({&play, &button});
        grid.levels[index] = &slot;
    }
    // Over the slots, outside their buttons, so a lock takes the presses of a slot out of reach.
    for (int k = 0; k < LevelSelection::kSlots; ++k) {
        GameObject& lock =
            Node("Lock" + std::to_string(k + 1), slots, Top(SlotX(k), kSlotsTop, kGridSlotSize));
        Paint(lock, kOutOfReach);
        Icon(lock, "Icon", Centre({0.0f, -30.0f}, {110.0f, 110.0f}), "icon_lock", kSilver);
        grid.Locks[static_cast<std::size_t>(k)] = &lock;
    }

    const auto call = [ref](void (LevelSelection::*turn)()) {
        return [ref, turn] {
            if (ref) (ref.get()->*turn)();
        };
    };
    // In the margins, kArrowGap out from the outer slots.
    const float arrowX = kSlotSpacing * 1.5f + kGridSlotSize.x * 0.5f + kArrowGap + kArrowSize.x * 0.5f;
    GameObject& previous = Node("Previous", raycast, Centre({-arrowX, kArrowsY}, kArrowSize));
    MakeButton(previous, kMenuButton, call(&LevelSelection::PreviousLevel));
    Icon(previous, "Arrow", Centre({}, {48.0f, 48.0f}), "icon_arrow_left", kText);
    GameObject& next = Node("Next", raycast, Centre({arrowX, kArrowsY}, kArrowSize));
    MakeButton(next, kMenuButton, call(&LevelSelection::NextLevel));
    Icon(next, "Arrow", Centre({}, {48.0f, 48.0f}), "icon_arrow_right", kText);
    grid.btn = {&previous, &next};

    // In the top row, where the other panels have their counters.
    engine::Button& freeCoins = MenuButton(raycast, "FreeCoins", TopRight(kMargin, -kMargin, {380.0f, 72.0f}),
                                           fmt::format("FREE {} COINS  ▶", MainManager::kRewardedCoins),
                                           call(&LevelSelection::RewardedForCoin), kAccent);
    Icon(freeCoins.gameObject(), "Coin", {{0.0f, 0.5f}, {0.5f, 0.5f}, {-4.0f, 0.0f}, {56.0f, 56.0f}},
         "icon_coin", engine::Color::White());

    engine::Button& back = home::BackButton(raycast, call(&LevelSelection::BackButtonClick));
    nextLevelFocus.scope = &SetMenu(raycast, &back, firstSlot);

    home::ShowPair(pair, false);
    manager.levelSelection = &pair.drawn;
    manager.levelSelectionRaycast = &pair.raycast;
}

}  // namespace content::modes
