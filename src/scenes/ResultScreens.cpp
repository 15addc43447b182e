#include "scenes/ResultScreens.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ads/AdsController.h"
#include "animation/Animation.h"
#include "animation/SkeletonAnimation.h"
#include "core/GameObject.h"
#include "home/SceneLoader.h"
#include "race/CoinBalance.h"
#include "race/LeaderBoardComplete.h"
#include "race/LeaderBoardFinishCup.h"
#include "race/LevelCompleteScript.h"
#include "race/LevelFailScript.h"
#include "scenes/UiKit.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusScope.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace ui;

// Layout (canvas units at 1280×720). The score panel is 760 × 672 at the left edge, so it stays
// clear of the medium-rectangle banner at the top right (from x 813), 24 from the other edges: the
// coin rows down its left, the victory-chest block (and the cups) on its right, two rows of
// buttons along its bottom.
constexpr float kButtonGap = 16.0f;
constexpr float kInset = 32.0f;  // content from the panel's sides
constexpr int kValueSize = 32;
constexpr Vector2 kScorePanel{760.0f, 672.0f};
constexpr Vector2 kFailPanel{640.0f, 520.0f};
constexpr float kRowWidth = 400.0f;
constexpr float kRowHeight = 56.0f;
constexpr float kRowPitch = 66.0f;
constexpr float kFirstRowTop = -150.0f;
constexpr float kSideWidth = 280.0f;
constexpr float kCupSize = 140.0f;
constexpr float kCupChestTop = -262.0f;  // the chest block under a cup and its caption
// The fail panel sits a little further left than the panels over the race, clear of the banner.
constexpr float kFailPanelShift = kClearOfBanner - 10.0f;

/// A canvas over the race with a dimmed backdrop; switched off until the race controller shows it.
engine::Canvas& ScreenCanvas(std::string name, GameObject& root, CanvasOrder order) {
    engine::Canvas& canvas = MakeCanvas(std::move(name), root, order);
    OverlayLayer(canvas);
    canvas.SetEnabled(false);
    return canvas;
}

/// The cup of the PvP and line-up results, over the chest block on the right.
Place CupPlace() {
    return TopRight(kInset + (kSideWidth - kCupSize) * 0.5f, -70.0f, {kCupSize, kCupSize});
}

/// The caption under a cup.
Place CupCaption() {
    return {{0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, -6.0f}, {kSideWidth, 36.0f}};
}

/// Button `index` of `count` in two columns along the panel's bottom, 32 above its edge; an odd
/// last one spans both columns.
Place ButtonSlot(int index, int count) {
    const int rows = (count + 1) / 2;
    const int row = index / 2;
    const bool spans = index == count - 1 && count % 2 == 1;
    const float width = (kScorePanel.x - 2.0f * kInset - kButtonGap) * 0.5f;
    const float bottom = 32.0f + static_cast<float>(rows - 1 - row) * (kMenuButtonHeight + kButtonGap);
    const float x = spans ? 0.0f : (index % 2 == 0 ? -1.0f : 1.0f) * (width + kButtonGap) * 0.5f;
    return {{0.5f, 0.0f},
            {0.5f, 0.0f},
            {x, bottom},
            {spans ? 2.0f * width + kButtonGap : width, kMenuButtonHeight}};
}

std::shared_ptr<const engine::SkeletonData> CupData() {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = "result_cup";
    data->animations = {{std::string(kCupClip), 1.2f}};
    for (int skin = 1; skin <= kCupSkins; ++skin) data->skins.push_back(std::to_string(skin));
    return data;
}

/// A finishing cup: the trophy with its skeleton (its skin is the position).
engine::SkeletonAnimation& Cup(GameObject& parent, const Place& place) {
    GameObject& cup = Icon(parent, "Cup", place, "icon_trophy", kGold);
    auto& skeleton = cup.AddComponent<engine::SkeletonAnimation>();
    skeleton.loop = false;
    skeleton.Initialize(CupData());
    return skeleton;
}

// --- The score panel both score screens share ---

struct ScoreParts {
    GameObject* panel = nullptr;
    std::array<engine::Text*, 4> values{};  // fruit, wood, time, total
    engine::Slider* chestBar = nullptr;
    engine::Text* chestLabel = nullptr;
    GameObject* claim = nullptr;
};

/// The player's balance under the title, with its own label kept up to date.
void Balance(GameObject& panel) {
    GameObject& row = Panel("Balance", panel, TopLeft(kInset, -84.0f, {220.0f, 48.0f}), kRow);
    Icon(row, "Coin", {{0.0f, 0.5f}, {0.0f, 0.5f}, {10.0f, 0.0f}, {32.0f, 32.0f}}, "icon_coin", kGold);
    row.AddComponent<CoinBalance>().label =
        &Label(row, "Coins", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-14.0f, 0.0f}, {160.0f, 44.0f}}, "0", kCaptionSize,
               kText, engine::TextAnchor::MiddleRight);
}

/// The four coin rows down the left; `chestTop` places the victory-chest block on the right.
ScoreParts ScorePanel(GameObject& layer, std::string title, float chestTop, std::function<void()> claim) {
    ScoreParts parts;
    GameObject& panel = Panel("Panel", layer, {{0.0f, 0.5f}, {0.0f, 0.5f}, {kMargin, 0.0f}, kScorePanel});
    parts.panel = &panel;
    Label(panel, "Title", Top(0.0f, -20.0f, {kScorePanel.x - 2.0f * kInset, 52.0f}), std::move(title),
          kTitleSize, kAccent);
    Balance(panel);

    const std::array<const char*, 4> captions = {"FRUIT CRATES", "WOODEN CRATES", "TIME BONUS", "TOTAL"};
    for (size_t i = 0; i < captions.size(); ++i) {
        const bool total = i == 3;
        const float top = kFirstRowTop - kRowPitch * static_cast<float>(i) - (total ? 12.0f : 0.0f);
        GameObject& row = Panel(captions[i], panel, TopLeft(kInset, top, {kRowWidth, kRowHeight}), kRow);
        Icon(row, "Coin", {{0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {36.0f, 36.0f}}, "icon_coin", kGold);
        Label(row, "Caption", {{0.0f, 0.5f}, {0.0f, 0.5f}, {62.0f, 0.0f}, {200.0f, 44.0f}}, captions[i],
              total ? kCaptionSize : kBodySize, total ? kText : kSoftText, engine::TextAnchor::MiddleLeft);
        parts.values[i] =
            &Label(row, "Value", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, 0.0f}, {120.0f, 50.0f}}, "0",
                   total ? kTitleSize : kValueSize, total ? kGold : kText, engine::TextAnchor::MiddleRight);
    }

    Label(panel, "ChestCaption", TopRight(kInset, chestTop, {kSideWidth, 32.0f}), "VICTORY CHEST", kBodySize,
          kSoftText);
    GameObject& bar = Node("ChestBar", panel, TopRight(kInset, chestTop - 40.0f, {kSideWidth, 30.0f}));
    Paint(bar, kPanelEdge, false);
    auto& fill = Paint(Fill("Fill", bar), kAccent, false);
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.SetFillAmount(0.0f);
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.interactable = false;  // a read-out, not a control
    slider.SetMaxValue(static_cast<float>(ResultScreen::kVictoriesPerChest));
    slider.SetWholeNumbers(true);
    const engine::Ref<engine::Image> fillRef(&fill);
    const engine::Ref<engine::Slider> sliderRef(&slider);
    slider.onValueChanged.AddListener([fillRef, sliderRef](float) {
        if (fillRef && sliderRef) fillRef->SetFillAmount(sliderRef->normalizedValue());
    });
    parts.chestBar = &slider;
    // The count and the claim button share the line under the bar.
    constexpr float kClaimWidth = 190.0f;
    parts.chestLabel =
        &Label(panel, "ChestAmount",
               TopRight(kInset + kClaimWidth + 10.0f, chestTop - 84.0f, {80.0f, kMenuButtonHeight}), "0/10",
               kCaptionSize, kText, engine::TextAnchor::MiddleLeft);
    GameObject& claimButton =
        MenuButton(panel, "ClaimChest", TopRight(kInset, chestTop - 84.0f, {kClaimWidth, kMenuButtonHeight}),
                   "OPEN CHEST", std::move(claim), kGo)
            .gameObject();
    claimButton.SetActive(false);
    parts.claim = &claimButton;
    return parts;
}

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

/// The entry of the level-complete panel: it pops in, then Next appears.
engine::Animation& EntryAnimation(GameObject& panel, const engine::Ref<LevelCompleteScript>& screen) {
    auto& animation = panel.AddComponent<engine::Animation>();
    animation.playAutomatically = false;
    animation.useUnscaledTime = true;
    animation.AddClip(ScaleClip("LevelCompleteIn", engine::WrapMode::Once,
                                {{0.0f, 0.7f}, {0.28f, 1.04f}, {0.4f, 1.0f}},
                                {{0.4f, "ActivateNextButton"}}));
    animation.AddEventListener("ActivateNextButton", [screen] {
        if (screen) screen->ActivateNextButton();
    });
    return animation;
}

/// The level-complete screen, or with `pvp` the PvP race-result screen.
engine::Canvas& CompleteScreen(GameObject& root, bool pvp) {
    engine::Canvas& canvas =
        ScreenCanvas(pvp ? "LevelRaceComplete" : "LevelComplete", root, CanvasOrder::Results);
    GameObject& layer = canvas.gameObject();
    auto& screen = layer.AddComponent<LevelCompleteScript>();
    const engine::Ref<LevelCompleteScript> ref(&screen);

    const float chestTop = pvp ? kCupChestTop : kFirstRowTop;
    const ScoreParts parts = ScorePanel(layer, pvp ? "RACE OVER" : "LEVEL COMPLETE!", chestTop, [ref] {
        if (ref) ref->ClaimVictoryChest();
    });
    GameObject& panel = *parts.panel;

    if (pvp) {
        const Place cupPlace = CupPlace();
        // A star burst behind the winner's cup, a little larger than it.
        GameObject& shine =
            Icon(panel, "Shine", TopRight(kInset + (kSideWidth - 200.0f) * 0.5f, -40.0f, {200.0f, 200.0f}),
                 "icon_star", kGlow);
        GameObject& winner = Icon(panel, "WinnerCup", cupPlace, "icon_trophy", kGold);
        Label(winner, "Caption", CupCaption(), "YOU WON!", kCaptionSize, kGold);
        GameObject& loser = Icon(panel, "LoserCup", cupPlace, "icon_trophy", kSilver);
        Label(loser, "Caption", CupCaption(), "YOU LOST", kCaptionSize, kStop);
        loser.SetActive(false);
        screen.shine = &shine;
        screen.raceResultCup = {&winner, &loser};
    } else {
        for (int i = 0; i < 3; ++i) {
            GameObject& star =
                Icon(panel, "Star", Top(-70.0f + 70.0f * static_cast<float>(i), -80.0f, {56.0f, 56.0f}),
                     "icon_star", kGold);
            screen.starsOnCompleteObject.emplace_back(&star);
        }
        screen.startOnComplete = &EntryAnimation(panel, ref);
    }

    engine::Button& levels = MenuButton(
        panel, "LevelSelection", ButtonSlot(0, 4), "LEVELS",
        [ref] {
            if (ref) ref->LevelSelectionClick();
        },
        kMenuButton);
    MenuButton(
        panel, "Restart", ButtonSlot(1, 4), "RESTART",
        [ref] {
            if (ref) ref->RestartButtonClick();
        },
        kMenuButton);
    screen.doubleCoins.button = &MenuButton(
        panel, "DoubleCoins", ButtonSlot(2, 4), "2X COINS  ▶",
        [ref] {
            if (ref) ref->RewardedVideo();
        },
        kAccent);
    GameObject& next = MenuButton(
                           panel, "Next", ButtonSlot(3, 4), "NEXT  ►",
                           [ref, pvp] {
                               if (!ref) return;
                               if (pvp)
                                   ref->NextPVP();
                               else
                                   ref->NextButtonClick();
                           },
                           kGo)
                           .gameObject();
    next.SetActive(pvp);  // the level-complete entry animation shows it when it ends
    engine::MakeMenu(layer, &levels, next.GetComponent<engine::Button>());

    screen.NextBtn = &next;
    WireScore(screen, parts);
    screen.canvasReference = &canvas;
    return canvas;
}

engine::Canvas& MultiplayerResultScreen(GameObject& root) {
    engine::Canvas& canvas = ScreenCanvas("MultiplayerRaceComplete", root, CanvasOrder::Results);
    GameObject& layer = canvas.gameObject();
    auto& screen = layer.AddComponent<LeaderBoardComplete>();
    const engine::Ref<LeaderBoardComplete> ref(&screen);

    const ScoreParts parts = ScorePanel(layer, "RACE RESULTS", kCupChestTop, [ref] {
        if (ref) ref->ClaimVictoryChest();
    });
    GameObject& panel = *parts.panel;
    engine::SkeletonAnimation& cup = Cup(panel, CupPlace());
    Label(cup.gameObject(), "Caption", CupCaption(), "YOUR FINISH", kCaptionSize, kGold);
    cup.gameObject().SetActive(false);  // shown with its position's skin

    engine::Button& levels = MenuButton(
        panel, "LevelSelection", ButtonSlot(0, 3), "LEVELS",
        [ref] {
            if (ref) ref->LevelSelectionClick();
        },
        kMenuButton);
    screen.doubleCoins.button = &MenuButton(
        panel, "DoubleCoins", ButtonSlot(1, 3), "2X COINS  ▶",
        [ref] {
            if (ref) ref->DoubleCoinRewarded();
        },
        kAccent);
    engine::Button& next = MenuButton(
        panel, "Next", ButtonSlot(2, 3), "NEXT RACE  ►",
        [ref] {
            if (ref) ref->NextButtonClick();
        },
        kGo);
    engine::MakeMenu(layer, &levels, &next);

    WireScore(screen, parts);
    screen.cup = &cup.gameObject();
    screen.corvelCup = &cup;
    screen.cupAnimation = std::string(kCupClip);
    screen.canvasReference = &canvas;
    return canvas;
}

engine::Canvas& FailScreen(GameObject& root) {
    engine::Canvas& canvas = ScreenCanvas("FailPanel", root, CanvasOrder::Results);
    GameObject& layer = canvas.gameObject();
    auto& screen = layer.AddComponent<LevelFailScript>();
    const engine::Ref<LevelFailScript> ref(&screen);

    GameObject& panel = Panel("Panel", layer, Centre({kFailPanelShift, 0.0f}, kFailPanel));
    Label(panel, "Title", Top(0.0f, -24.0f, {560.0f, 52.0f}), "LEVEL FAILED", kTitleSize, kStop);
    Label(panel, "Detail", Top(0.0f, -82.0f, {560.0f, 32.0f}), "Try again, or skip ahead with a video.",
          kBodySize, kSoftText);

    const auto row = [&](int index, const char* name, const char* caption, Color colour,
                         std::function<void()> click) -> engine::Button& {
        return MenuButton(
            panel, name,
            Top(0.0f, -138.0f - 88.0f * static_cast<float>(index), {kMenuButtonWidth, kMenuButtonHeight}),
            caption, std::move(click), colour);
    };
    row(0, "Restart", "RESTART", kGo, [ref] {
        if (ref) ref->RestartButtonClick();
    });
    row(1, "SkipLevel", "SKIP LEVEL  ▶", kAccent, [ref] {
        if (!ref) return;
        ref->RewardedVideoSkipFail();
        // The skip is paid when the video has been watched (LevelCompleteScript::SkipLevelSuccessful).
        if (AdsController::instance) AdsController::instance->ShowRewarded();
    });
    engine::Button& levels = row(2, "LevelSelection", "LEVELS", kMenuButton, [ref] {
        if (ref) ref->LevelSelectionClick();
    });
    row(3, "Home", "HOME", kMenuButton, [ref] {
        if (ref) ref->HomeButtonClick();
    });
    engine::MakeMenu(layer, &levels);
    return canvas;
}

engine::Canvas& CupDisplayPanel(GameObject& root, ResultScreensUi& ui) {
    engine::Canvas& canvas = ScreenCanvas("CupDisplayPanel", root, CanvasOrder::CupDisplay);
    GameObject& layer = canvas.gameObject();
    auto& finishCup = layer.AddComponent<LeaderBoardFinishCup>();
    GameObject& panel = Panel("Panel", layer, Centre({}, {520.0f, 480.0f}));
    Label(panel, "Title", Top(0.0f, -24.0f, {480.0f, 52.0f}), "FINISHED!", kTitleSize, kAccent);
    engine::SkeletonAnimation& cup = Cup(panel, Centre({0.0f, -10.0f}, {240.0f, 240.0f}));
    Label(panel, "Detail", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 32.0f}, {480.0f, 32.0f}}, "Results coming up…",
          kBodySize, kSoftText);
    cup.gameObject().SetActive(false);  // the race controller shows it with the position's skin
    finishCup.cupCorvelObject = &cup;
    ui.cupObjectOnDisplayPanel = &cup;
    return canvas;
}

}  // namespace

ResultScreensUi BuildResultScreens(GameObject& root, int sceneIndex) {
    ResultScreensUi ui;
    if (sceneIndex == SceneLoader::Pvp)
        ui.levelRaceComplete = &CompleteScreen(root, true);
    else
        ui.levelComplete = &CompleteScreen(root, false);
    ui.failPanel = &FailScreen(root);
    if (sceneIndex == SceneLoader::MissileAttackAndMultiplayer) {
        ui.multiplayerRaceComplete = &MultiplayerResultScreen(root);
        ui.cupDisplayPanel = &CupDisplayPanel(root, ui);
    }
    return ui;
}

}  // namespace content
