/*
 * Builds the frame of a score screen as a tree of UI objects and returns pointers to the parts
 * whose contents change later. ScorePanel makes the panel, then the balance, the coin rows and the
 * chest block; WireScore copies the returned pointers into a screen's fields. ButtonSlot, CupPlace
 * and CupCaption create nothing: they work out rects from the same measurements, so a size changed
 * here can move the buttons and cups as well.
 */
#include "scenes/ScorePanel.h"

#include <utility>

#include "core/GameObject.h"
#include "race/CoinBalance.h"
#include "race/LevelCompleteScript.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace content {

using namespace ui;
using engine::GameObject;
using engine::Vector2;

namespace {

constexpr float kScoreButtonGap = 16.0f;
constexpr int kValueSize = 32;
// The two columns use up the width: 32 inset + 400 rows + 16 gap + 280 side column + 32 inset =
// 760. Widening one means taking the same from another.
constexpr Vector2 kScorePanel{760.0f, 672.0f};
constexpr float kRowWidth = 400.0f;
constexpr float kScoreRowHeight = 56.0f;
constexpr float kRowPitch = 66.0f;
constexpr float kCupSize = 140.0f;

/// The player's balance under the title, with its own label kept up to date.
void Balance(GameObject& panel) {
    GameObject& row = Panel("Balance", panel, TopLeft(kScoreInset, -84.0f, {220.0f, 48.0f}), kRow);
    Icon(row, "Coin", {{0.0f, 0.5f}, {0.0f, 0.5f}, {10.0f, 0.0f}, {32.0f, 32.0f}}, "icon_coin", kGold);
    row.AddComponent<CoinBalance>().label =
        &Label(row, "Coins", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-14.0f, 0.0f}, {160.0f, 44.0f}}, "0", kCaptionSize,
               kText, engine::TextAnchor::MiddleRight);
}

}  // namespace

ScoreParts ScorePanel(GameObject& layer, std::string title, float chestTop, std::function<void()> claim) {
    ScoreParts parts;
    GameObject& panel = Panel("Panel", layer, {{0.0f, 0.5f}, {0.0f, 0.5f}, {kMargin, 0.0f}, kScorePanel});
    parts.panel = &panel;
    Label(panel, "Title", Top(0.0f, -20.0f, {kScorePanel.x - 2.0f * kScoreInset, 52.0f}), std::move(title),
          kTitleSize, kAccent);
    Balance(panel);

    // The order matters: row i fills values[i], and WireScore reads those by index.
    const std::array<const char*, 4> captions = {"FRUIT CRATES", "WOODEN CRATES", "TIME BONUS", "TOTAL"};
    for (size_t i = 0; i < captions.size(); ++i) {
        const bool total = i == 3;
        // The tops step down by 66 (-150, -216, -282); the total drops 12 more, to -360, to stand
        // apart.
        const float top = kFirstRowTop - kRowPitch * static_cast<float>(i) - (total ? 12.0f : 0.0f);
        GameObject& row =
            Panel(captions[i], panel, TopLeft(kScoreInset, top, {kRowWidth, kScoreRowHeight}), kRow);
        Icon(row, "Coin", {{0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {36.0f, 36.0f}}, "icon_coin", kGold);
        Label(row, "Caption", {{0.0f, 0.5f}, {0.0f, 0.5f}, {62.0f, 0.0f}, {200.0f, 44.0f}}, captions[i],
              total ? kCaptionSize : kBodySize, total ? kText : kSoftText, engine::TextAnchor::MiddleLeft);
        parts.values[i] =
            &Label(row, "Value", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, 0.0f}, {120.0f, 50.0f}}, "0",
                   total ? kTitleSize : kValueSize, total ? kGold : kText, engine::TextAnchor::MiddleRight);
    }

    Label(panel, "ChestCaption", TopRight(kScoreInset, chestTop, {kScoreSideWidth, 32.0f}), "VICTORY CHEST",
          kBodySize, kSoftText);
    GameObject& bar =
        Node("ChestBar", panel, TopRight(kScoreInset, chestTop - 40.0f, {kScoreSideWidth, 30.0f}));
    engine::Slider& slider = Gauge(bar, kPanelEdge, kAccent);
    slider.SetMaxValue(static_cast<float>(ResultScreen::kVictoriesPerChest));
    slider.SetWholeNumbers(true);
    parts.chestBar = &slider;
    // The count and the claim button share the line under the bar.
    constexpr float kClaimWidth = 190.0f;
    // Counted from the right edge: 32 + 190 + 10 = 232 puts the count just left of the button, and
    // 190 + 10 + 80 fills the 280 column.
    parts.chestLabel =
        &Label(panel, "ChestAmount",
               TopRight(kScoreInset + kClaimWidth + 10.0f, chestTop - 84.0f, {80.0f, kMenuButtonHeight}),
               "0/10", kCaptionSize, kText, engine::TextAnchor::MiddleLeft);
    GameObject& claimButton =
        MenuButton(panel, "ClaimChest",
                   TopRight(kScoreInset, chestTop - 84.0f, {kClaimWidth, kMenuButtonHeight}), "OPEN CHEST",
                   std::move(claim), kGo)
            .gameObject();
    // Starts hidden; the pointer in `parts` lets the screen switch it on.
    claimButton.SetActive(false);
    parts.claim = &claimButton;
    return parts;
}

// Expects `index` from 0 to `count` - 1, filling each row left to right and the rows from the top
// down.
Place ButtonSlot(int index, int count) {
    const int rows = (count + 1) / 2;
    const int row = index / 2;
    const bool spans = index == count - 1 && count % 2 == 1;
    const float width = (kScorePanel.x - 2.0f * kScoreInset - kScoreButtonGap) * 0.5f;
    // Rows are counted up from the bottom: with three buttons, indices 0 and 1 sit at 32 + 72 + 16
    // = 120 and index 2 at 32.
    const float bottom = 32.0f + static_cast<float>(rows - 1 - row) * (kMenuButtonHeight + kScoreButtonGap);
    // `x` is the button's centre measured from the panel's: with a width of (760 - 64 - 16) / 2 =
    // 340 the columns lie at -178 and 178.
    const float x = spans ? 0.0f : (index % 2 == 0 ? -1.0f : 1.0f) * (width + kScoreButtonGap) * 0.5f;
    return {{0.5f, 0.0f},
            {0.5f, 0.0f},
            {x, bottom},
            {spans ? 2.0f * width + kScoreButtonGap : width, kMenuButtonHeight}};
}

// Half the column's spare 140 is added to the inset, which centres the cup in the column. It ends
// at -210, so the caption (-216 to -252) still fits above kCupChestTop.
Place CupPlace() {
    return TopRight(kScoreInset + (kScoreSideWidth - kCupSize) * 0.5f, -70.0f, {kCupSize, kCupSize});
}

// Hangs from its parent's bottom edge, so it has to be a child of the cup, not of the panel.
Place CupCaption() {
    return {{0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, -6.0f}, {kScoreSideWidth, 36.0f}};
}

}  // namespace content
