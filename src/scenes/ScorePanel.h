#pragma once
// The score panel both score screens share (level complete and the line-up results), laid out
// for 1280×720 canvas units: 760 × 672 at the left edge, so it stays clear of the medium-rectangle
// banner at the top right (from x 813), 24 from the other edges: the coin rows down its left, the
// victory-chest block (and the cups) on its right, two rows of buttons along its bottom.

#include <array>
#include <functional>
#include <string>
#include "scenes/UiKit.h"
#include "ui/Slider.h"

namespace content {

inline constexpr float kScoreInset = 32.0f;       // content from the panel's sides
inline constexpr float kScoreSideWidth = 280.0f;  // the chest block and the cups
inline constexpr float kFirstRowTop = -150.0f;
inline constexpr float kCupChestTop = -262.0f;  // the chest block under a cup and its caption

struct ScoreParts {
    engine::GameObject* panel = nullptr;
    std::array<engine::Text*, 4> values{};  // fruit, wood, time, total
    engine::Slider* chestBar = nullptr;
    engine::Text* chestLabel = nullptr;
    engine::GameObject* claim = nullptr;
};

/// The panel with its title, the balance and the four coin rows down the left; `chestTop` places
/// the victory-chest block on the right, whose claim button runs `claim`.
ScoreParts ScorePanel(engine::GameObject& layer, std::string title, float chestTop,
                      std::function<void()> claim);

/// Points a score screen (level complete or line-up results) at the rows and chest block it fills.
template <class Screen>
void WireScore(Screen& screen, const ScoreParts& parts) {
    screen.fruitBoxText = parts.values[0];
    screen.woodBoxText = parts.values[1];
    screen.timerText = parts.values[2];
    screen.totalText = parts.values[3];
    screen.chestSlider = parts.chestBar;
    screen.chestAmountText = parts.chestLabel;
    screen.chestClaimButton = parts.claim;
}

/// Button `index` of `count` in two columns along the panel's bottom, 32 above its edge; an odd
/// last one spans both columns.
ui::Place ButtonSlot(int index, int count);
/// The cup of the PvP and line-up results, over the chest block on the right.
ui::Place CupPlace();
/// The caption under a cup.
ui::Place CupCaption();

}  // namespace content
