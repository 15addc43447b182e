#include "scenes/HudTemplate.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "animation/Animation.h"
#include "animation/Animator.h"
#include "animation/Tween.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/GameObject.h"
#include "home/Progress.h"
#include "home/TextChanger.h"
#include "race/CoinBalance.h"
#include "race/CountDownDisplay.h"
#include "race/GameplayManager.h"
#include "race/RevivePanel.h"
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

// Layout (canvas units at 1280×720): nothing closer than kMargin to an edge, controls where the
// thumbs rest, every button at least 64 tall.
constexpr float kMargin = 24.0f;
constexpr float kPedal = 168.0f;  // accelerate
constexpr float kBrake = 140.0f;
constexpr float kRotate = 148.0f;
constexpr float kAction = 112.0f;  // missile, boost
constexpr float kMenuButtonWidth = 400.0f;
constexpr float kMenuButtonHeight = 72.0f;
// Centred panels move left by this much, so their right edge keeps clear of the medium rectangle.
constexpr float kClearOfBanner = -170.0f;

// Draw order of the canvases.
constexpr int kOverlayOrder = 12;
constexpr int kHudOrder = 10;
constexpr int kReviveOrder = 18;  // over the result screens (16), under the pause menu
constexpr int kPauseOrder = 20;
// The banners' backdrops sit under the HUD, so a screen over the race dims them with the race and
// never has a placeholder drawn over its title; the network draws the banner itself on top.
constexpr int kAdOrder = 5;
constexpr int kAcknowledgeOrder = 25;
constexpr int kLoadingOrder = 30;

// One flat palette: dark panels, a warm accent, a colour per control.
constexpr Color kCover{0.06f, 0.07f, 0.10f, 1.0f};
constexpr Color kGas{0.22f, 0.74f, 0.36f, 0.9f};
constexpr Color kBrakeColour{0.86f, 0.27f, 0.25f, 0.9f};
constexpr Color kRotateColour{0.18f, 0.46f, 0.86f, 0.85f};
constexpr Color kIdle{0.30f, 0.32f, 0.38f, 0.85f};

engine::AnimationClip ScaleClip(std::string name, engine::WrapMode wrap, std::vector<engine::Keyframe> keys) {
    return {std::move(name),
            wrap,
            {{engine::AnimatedProperty::ScaleX, keys}, {engine::AnimatedProperty::ScaleY, keys}},
            {}};
}

/// Clips of an action button: the press click, and the pulse when it is `pulses`.
engine::Animation& ActionAnimation(GameObject& button, std::string clickClip, bool pulses) {
    auto& animation = button.AddComponent<engine::Animation>();
    animation.playAutomatically = false;
    if (pulses)
        animation.AddClip(ScaleClip("PulseAnimation", engine::WrapMode::Loop,
                                    {{0.0f, 1.0f}, {0.35f, 1.15f}, {0.7f, 1.0f}}));
    animation.AddClip(ScaleClip(std::move(clickClip), engine::WrapMode::Once,
                                {{0.0f, 1.0f}, {0.08f, 0.85f}, {0.2f, 1.0f}}));
    return animation;
}

/// The canvas object of a panel over the race: dimmed, taking every press that misses its
/// buttons, and marked as covering what is under it.
GameObject& OverlayLayer(engine::Canvas& canvas) {
    GameObject& layer = canvas.gameObject();
    Paint(Fill("Dim", layer), kDim);
    layer.AddComponent<Overlay>();
    return layer;
}

void SetScale(GameObject& object, float scale) {
    object.transform().SetLocalScale({scale, scale, 1.0f});
}

// --- The two control layouts ---

struct LayoutParts {
    GameObject* root = nullptr;
    GameObject* accelerate = nullptr;
    GameObject* brake = nullptr;
    GameObject* missile = nullptr;
    engine::Text* missileText = nullptr;
    GameObject* boost = nullptr;
    engine::Text* boostText = nullptr;
};

/// A held control: a round button with a symbol and a caption.
GameObject& HoldButton(GameObject& parent, std::string name, const Place& place, Color colour,
                       std::string symbol, std::string caption) {
    GameObject& object = Node(std::move(name), parent, place);
    MakeButton(object, colour, nullptr);
    Label(object, "Symbol", Centre({0.0f, 14.0f}, {place.size.x, place.size.y * 0.6f}), std::move(symbol),
          56);
    Label(object, "Caption", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 12.0f}, {place.size.x, 30.0f}},
          std::move(caption), kBodySize);
    return object;
}

/// Children in order; the active-state parts are those the race code switches.
GameObject& MissileButton(GameObject& parent, const Place& place, engine::Text*& count,
                          const engine::Ref<GamePlay>& hud) {
    GameObject& button = Node("MissileBtn", parent, place);
    MakeButton(button, kIdle, [hud] {
        if (hud) hud->MissileShoot();
    });
    Paint(Fill("Lit", button, 4.0f), kAccent, false);                        // 0
    Label(button, "Ready", Centre({0.0f, 10.0f}, {96.0f, 56.0f}), "►", 44);  // 1
    count = &Label(button, "Count", Centre({0.0f, -34.0f}, {96.0f, 30.0f}), "0", 26);
    button.SetActive(false);  // only Missile Attack and the line-up race carry missiles
    return button;
}

GameObject& BoostButtonRight(GameObject& parent, const Place& place, engine::Text*& count,
                             const engine::Ref<LevelManager>& board) {
    GameObject& button = Node("BoostButton", parent, place);
    MakeButton(button, kIdle, [board] {
        if (board) board->ApplyBoost();
    });
    Paint(Fill("Lit", button, 4.0f), kAccent, false);                                // 0
    Label(button, "Icon", Centre({-10.0f, 0.0f}, {60.0f, 40.0f}), "»", 52);          // 1
    Label(button, "Caption", Centre({0.0f, -36.0f}, {104.0f, 24.0f}), "BOOST", 18);  // 2
    count =
        &Label(button, "Count", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-6.0f, -4.0f}, {40.0f, 30.0f}}, "0", 24);  // 3
    Paint(Node("Ready", button, Centre({0.0f, 0.0f}, {place.size.x + 10.0f, place.size.y + 10.0f})),
          {1.0f, 0.85f, 0.3f, 0.35f}, false);  // 4
    return button;
}

GameObject& BoostButtonLeft(GameObject& parent, const Place& place, engine::Text*& count,
                            const engine::Ref<LevelManager>& board) {
    GameObject& button = Node("BoostButton2", parent, place);
    MakeButton(button, kIdle, [board] {
        if (board) board->ApplyBoost();
    });
    Paint(Fill("Lit", button, 4.0f), kAccent, false);  // 0
    Paint(Node("Ready", button, Centre({0.0f, 0.0f}, {place.size.x + 10.0f, place.size.y + 10.0f})),
          {1.0f, 0.85f, 0.3f, 0.35f}, false);                               // 1
    Label(button, "Icon", Centre({10.0f, 0.0f}, {60.0f, 40.0f}), "»", 52);  // 2
    count =
        &Label(button, "Count", {{0.0f, 1.0f}, {0.0f, 1.0f}, {6.0f, -4.0f}, {40.0f, 30.0f}}, "0", 24);  // 3
    return button;
}

/// One layout; `mirrored` puts the pedals on the left and the rotate buttons on the right.
LayoutParts Layout(GameObject& controls, bool mirrored, const engine::Ref<GamePlay>& hud,
                   const engine::Ref<LevelManager>& board) {
    LayoutParts parts;
    GameObject& root = Fill(mirrored ? "ControlLeft" : "ControlRight", controls);
    root.AddComponent<engine::Animator>().SetEnabled(false);  // switched on once the controls are live
    parts.root = &root;

    // Pedal side: x measured from the pedal-side edge, mirrored by flipping the anchor and pivot.
    const float pedalEdge = mirrored ? 0.0f : 1.0f;
    const float sign = mirrored ? 1.0f : -1.0f;
    const auto pedal = [&](float inset, float bottom, float size) {
        return Place{{pedalEdge, 0.0f}, {pedalEdge, 0.0f}, {sign * inset, bottom}, {size, size}};
    };
    parts.accelerate = &HoldButton(root, "Accelerate", pedal(kMargin, kMargin, kPedal), kGas, "▲", "GAS");
    parts.brake = &HoldButton(root, "Brake", pedal(kMargin + kPedal + 20.0f, kMargin, kBrake), kBrakeColour,
                              "■", "BRAKE");
    const float actionBottom = kMargin + kPedal + 24.0f;
    parts.boost =
        mirrored
            ? &BoostButtonLeft(root, pedal(kMargin + 28.0f, actionBottom, kAction), parts.boostText, board)
            : &BoostButtonRight(root, pedal(kMargin + 28.0f, actionBottom, kAction), parts.boostText, board);
    parts.missile =
        &MissileButton(root, pedal(kMargin + kPedal + 34.0f, actionBottom, kAction), parts.missileText, hud);

    // Rotate side: back rotation nearest the edge, so the thumb rolls inwards to lean forward.
    const float rotateEdge = 1.0f - pedalEdge;
    const float rotateSign = -sign;
    const auto rotate = [&](float inset) {
        return Place{
            {rotateEdge, 0.0f}, {rotateEdge, 0.0f}, {rotateSign * inset, kMargin}, {kRotate, kRotate}};
    };
    HoldButton(root, "RotateBack", rotate(kMargin), kRotateColour, "↺", "LEAN BACK");
    HoldButton(root, "RotateForward", rotate(kMargin + kRotate + 20.0f), kRotateColour, "↻", "LEAN FWD");
    return parts;
}

// --- The HUD group: clock, labels, progress, banners, read-outs ---

struct HudGroupParts {
    GameObject* pauseBackdrop = nullptr;
    engine::Text* timer = nullptr;
    engine::Text* level = nullptr;
    engine::Text* rank = nullptr;
    engine::Slider* progress = nullptr;
};

engine::Slider& ProgressBar(GameObject& parent, const Place& place) {
    GameObject& bar = Node("RaceProgress", parent, place);
    Paint(bar, kPanelEdge, false);
    auto& fill = Paint(Fill("Fill", bar, 4.0f), kAccent, false);
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.SetFillAmount(0.0f);
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.interactable = false;  // a read-out, not a control
    const engine::Ref<engine::Image> fillRef(&fill);
    const engine::Ref<engine::Slider> sliderRef(&slider);
    slider.onValueChanged.AddListener([fillRef, sliderRef](float) {
        if (fillRef && sliderRef) fillRef->SetFillAmount(sliderRef->normalizedValue());
    });
    return slider;
}

/// The checkpoint banner grows in when its animator's "CP" trigger fires, and goes again.
engine::Animator& CheckpointBanner(GameObject& parent) {
    GameObject& banner = Node("CheckpointText", parent, Centre({0.0f, -8.0f}, {520.0f, 64.0f}));
    Write(banner, "CHECKPOINT!", 48, kAccent);
    SetScale(banner, 0.0f);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters = {{"CP", engine::AnimatorControllerParameterType::Trigger}};
    controller->states = {{"Idle", "", true, 1.0f}, {"Show", "checkpoint_show", false, 1.4f}};
    controller->transitions = {{"", "Show", {{engine::AnimatorConditionMode::If, "CP"}}, false, 1.0f, true},
                               {"Show", "Idle", {}, true, 1.0f}};
    controller->events = {{"Show", 0.01f, "ShowCheckpoint"}};
    auto& animator = banner.AddComponent<engine::Animator>();
    animator.SetController(controller);
    const engine::Ref<GameObject> bannerRef(&banner);
    animator.AddEventListener("ShowCheckpoint", [bannerRef] {
        if (!bannerRef) return;
        engine::Transform& t = bannerRef->transform();
        engine::Tween::Kill(t);
        auto show = engine::Tween::Sequence();
        show->Append(engine::Tween::Scale(t, 1.0f, 0.25f)->SetEase(engine::Ease::OutBack))
            ->AppendInterval(0.8f)
            ->Append(engine::Tween::Scale(t, 0.0f, 0.25f)->SetEase(engine::Ease::InQuad));
        show->SetTarget(*bannerRef.get());
    });
    return animator;
}

HudGroupParts HudGroup(GameObject& hudGroup, GamePlay& hud, LevelManager& board) {
    HudGroupParts parts;
    const engine::Ref<GamePlay> hudRef(&hud);

    // Pause, top left.
    GameObject& pause =
        Panel("PauseBtnWithBg", hudGroup, {{0.0f, 1.0f}, {0.0f, 1.0f}, {kMargin, -kMargin}, {96.0f, 96.0f}});
    GameObject& pauseButton = Node("PauseButton", pause, Centre({}, {80.0f, 80.0f}));
    MakeButton(pauseButton, kMenuButton, [hudRef] {
        if (hudRef) hudRef->buttonsArgs("Pause");
    });
    Label(pauseButton, "Symbol", Centre({}, {80.0f, 80.0f}), "II", kTitleSize);
    parts.pauseBackdrop = &pause;

    // Clock and rank, top right.
    GameObject& clock =
        Panel("Clock", hudGroup, {{1.0f, 1.0f}, {1.0f, 1.0f}, {-kMargin, -kMargin}, {200.0f, 72.0f}});
    parts.timer = &Label(clock, "TimerText", Centre({}, {190.0f, 64.0f}), "00'00", kTitleSize);
    parts.rank =
        &Label(hudGroup, "PositionText", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-kMargin, -108.0f}, {200.0f, 56.0f}},
               "", kTitleSize, kAccent);

    // Level and progress, under the top banner's place.
    parts.level = &Label(hudGroup, "LevelNumberText",
                         {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -72.0f}, {360.0f, 44.0f}}, "Level 1", 32);
    board.LevelNoText = &parts.level->gameObject();
    parts.progress = &ProgressBar(hudGroup, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -124.0f}, {520.0f, 24.0f}});
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -282.0f : 282.0f;
        GameObject& icon = Node(i == 0 ? "StartIcon" : "FinishIcon", hudGroup,
                                {{0.5f, 1.0f}, {0.5f, 1.0f}, {x, -116.0f}, {28.0f, 28.0f}});
        Paint(icon, i == 0 ? kAccent : kText, false);
        icon.SetActive(false);  // shown when the HUD starts
        hud.bikeIcons[static_cast<size_t>(i)] = &icon;
    }

    // Opponent distance read-outs.
    for (int i = 0; i < 2; ++i) {
        GameObject& readout = Panel(i == 0 ? "DistText1" : "DistText2", hudGroup,
                                    {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -160.0f}, {320.0f, 56.0f}});
        Label(readout, "Caption", {{0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {180.0f, 48.0f}},
              i == 0 ? "RIVAL AHEAD" : "RIVAL BEHIND", kBodySize, kSoftText, engine::TextAnchor::MiddleLeft);
        engine::Text& metres =
            Label(readout, "Distance", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, 0.0f}, {110.0f, 48.0f}}, "0", 28,
                  kText, engine::TextAnchor::MiddleRight);
        readout.SetActive(false);
        (i == 0 ? hud.DistText1 : hud.DistText2) = &readout;
        (i == 0 ? hud.Distance : hud.Distance2) = &metres;
    }

    // Featured-event task panels, left under the pause button; child 1 is the counter.
    const std::array<std::pair<const char*, const char*>, 3> tasks = {
        {{"LevelsHUD", "FINISH THE LEVELS"}, {"FlipHUD", "DO FLIPS"}, {"CrushingHUD", "CRUSH RIVALS"}}};
    for (size_t i = 0; i < tasks.size(); ++i) {
        GameObject& task = Panel(tasks[i].first, hudGroup,
                                 {{0.0f, 1.0f},
                                  {0.0f, 1.0f},
                                  {kMargin, -136.0f - 64.0f * static_cast<float>(i)},
                                  {300.0f, 56.0f}});
        Label(task, "Caption", {{0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {200.0f, 48.0f}}, tasks[i].second,
              18, kSoftText, engine::TextAnchor::MiddleLeft);
        Label(task, "Counter", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-14.0f, 0.0f}, {80.0f, 48.0f}}, "0/10", 24,
              kText, engine::TextAnchor::MiddleRight);
        task.SetActive(false);
        (i == 0 ? hud.LevelsHUD : i == 1 ? hud.FlipHUD : hud.CrushingHUD) = &task;
    }

    // The middle column, one under the other so no two meet: under the progress bar and the rival
    // read-out the voice-over banner (backdrop and text grow in one after the other), then the
    // checkpoint banner, then the flip count.
    GameObject& popUp = Node("MainPopUpImage", hudGroup, Centre({0.0f, 80.0f}, {640.0f, 96.0f}));
    board.MainPopUpImage = &Paint(popUp, kPanel, false);
    SetScale(popUp, 0.0f);
    GameObject& voice = Node("VoiceOverText", hudGroup, Centre({0.0f, 80.0f}, {620.0f, 88.0f}));
    board.VoiceOverText = &Write(voice, "", 48, kAccent);
    SetScale(voice, 0.0f);

    GameObject& flip = Node("FlipText", hudGroup, Centre({0.0f, -80.0f}, {400.0f, 64.0f}));
    board.flipText = &Write(flip, "", 48);
    SetScale(flip, 0.0f);

    board.CPText = &CheckpointBanner(hudGroup);

    // Speed lines while a boost runs.
    GameObject& speed = Fill("SpeedEffectPannel", hudGroup);
    for (int i = 0; i < 6; ++i) {
        const float y = 120.0f + 90.0f * static_cast<float>(i);
        const float x = (i % 2 == 0) ? -180.0f : 200.0f;
        Paint(Node("Line", speed, {{0.5f, 0.0f}, {0.5f, 0.5f}, {x, y}, {520.0f, 4.0f}}),
              {1.0f, 1.0f, 1.0f, 0.35f}, false);
    }
    speed.SetActive(false);
    board.SpeedEffectPannel = &speed;
    return parts;
}

// --- Panels over the HUD ---

void PausePanel(GameObject& root, GameplayUi& ui, const engine::Ref<GamePlay>& hud,
                const engine::Ref<LevelManager>& board) {
    engine::Canvas& canvas = MakeCanvas("PausePanel", root, kPauseOrder);
    GameObject& layer = OverlayLayer(canvas);
    GameObject& menu = Panel("PauseMenu", layer, Centre({kClearOfBanner, 0.0f}, {520.0f, 664.0f}));
    Label(menu, "Title", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {480.0f, 52.0f}}, "PAUSED", kTitleSize);
    ui.playerPositionText =
        &Label(menu, "LevelTitle", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -80.0f}, {480.0f, 36.0f}}, "Level 1",
               28, kAccent);
    // The balance, for the coins offer below.
    GameObject& balance = Panel("Balance", menu, Top(0.0f, -122.0f, {280.0f, 44.0f}), kPanelEdge);
    Label(balance, "Caption", {{0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {100.0f, 40.0f}}, "COINS",
          kBodySize, kSoftText, engine::TextAnchor::MiddleLeft);
    balance.AddComponent<CoinBalance>().label =
        &Label(balance, "Coins", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-14.0f, 0.0f}, {150.0f, 40.0f}}, "0",
               kCaptionSize, kAccent, engine::TextAnchor::MiddleRight);

    GameObject& confirm = Fill("HomeConfirm", layer);
    confirm.AddComponent<Overlay>();
    const engine::Ref<GameObject> confirmRef(&confirm);

    const auto menuButton = [&](int row, const char* name, const char* caption, std::function<void()> onClick,
                                Color colour = kMenuButton) -> engine::Button& {
        return MenuButton(menu, name,
                          {{0.5f, 1.0f},
                           {0.5f, 1.0f},
                           {0.0f, -180.0f - 88.0f * static_cast<float>(row)},
                           {kMenuButtonWidth, kMenuButtonHeight}},
                          caption, std::move(onClick), colour);
    };
    engine::Button& resume = menuButton(
        0, "Resume", "RESUME",
        [hud] {
            if (hud) hud->buttonsArgs("Resume");
        },
        kGas);
    menuButton(1, "Restart", "RESTART", [hud] {
        if (hud) hud->buttonsArgs("Restart");
    });
    menuButton(2, "LevelSelection", "LEVELS", [hud] {
        if (hud) hud->buttonsArgs("levelselection");
    });
    menuButton(3, "Home", "HOME", [confirmRef] {
        if (confirmRef) confirmRef->SetActive(true);
    });
    board->freeCoinsButton = &menuButton(
        4, "FreeCoins", "+2500 COINS  ▶ AD",
        [board] {
            if (board) board->RewardedVideoForPause();
        },
        kAccent);

    // Leaving asks first: the race in progress is lost.
    Paint(Fill("Dim", confirm), kDim);
    GameObject& box = Panel("Box", confirm, Centre({kClearOfBanner, 0.0f}, {600.0f, 300.0f}));
    Label(box, "Question", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {560.0f, 52.0f}}, "LEAVE THE RACE?",
          kTitleSize);
    Label(box, "Detail", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -92.0f}, {560.0f, 32.0f}},
          "Your progress in this race will be lost.", kBodySize, kSoftText);
    MenuButton(
        box, "YesHome", {{0.5f, 0.0f}, {0.5f, 0.0f}, {-130.0f, 32.0f}, {220.0f, kMenuButtonHeight}}, "YES",
        [hud] {
            if (hud) hud->YesHome();
        },
        kBrakeColour);
    engine::Button& no =
        MenuButton(box, "NoHome", {{0.5f, 0.0f}, {0.5f, 0.0f}, {130.0f, 32.0f}, {220.0f, kMenuButtonHeight}},
                   "NO", [hud, confirmRef] {
                       if (confirmRef) confirmRef->SetActive(false);
                       if (hud) hud->NoHome();
                   });
    engine::MakeMenu(confirm, &no, &no);  // staying is the safe answer
    confirm.SetActive(false);

    engine::MakeMenu(layer, &resume);
    canvas.SetEnabled(false);
    ui.pausePanel = &canvas;
}

void AcknowledgementPanel(GameObject& root, GameplayUi& ui) {
    engine::Canvas& canvas = MakeCanvas("AcknowledgementPanel", root, kAcknowledgeOrder);
    GameObject& box = Panel("Box", OverlayLayer(canvas), Centre({kClearOfBanner, 0.0f}, {640.0f, 300.0f}));
    ui.acknowledgementText =
        &Label(box, "Message", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {600.0f, 140.0f}}, "", 28);
    // The race controller is built after the UI: it is looked up when the button is pressed.
    engine::Button& close = MenuButton(
        box, "Close", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 32.0f}, {240.0f, kMenuButtonHeight}}, "OK", [] {
            if (GameplayManager::Instance) GameplayManager::Instance->AcknowledgementPanelClose();
        });
    engine::MakeMenu(canvas.gameObject(), &close);
    canvas.SetEnabled(false);
    ui.acknowledgementPanel = &canvas;
}

/// The revive offer: the canvas object stays active with its canvas off, so the panel's give-up
/// routine runs while it is hidden.
void RevivePanelCanvas(GameObject& root, GameplayUi& ui) {
    engine::Canvas& canvas = MakeCanvas("RevivePanel", root, kReviveOrder);
    GameObject& layer = canvas.gameObject();
    auto& panel = layer.AddComponent<RevivePanel>();
    const engine::Ref<RevivePanel> panelRef(&panel);
    GameObject& box = Panel("Box", OverlayLayer(canvas), Centre({kClearOfBanner, 0.0f}, {640.0f, 420.0f}));
    Label(box, "Title", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -28.0f}, {600.0f, 52.0f}}, "CRASHED!", kTitleSize,
          kBrakeColour);
    Label(box, "Detail", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -92.0f}, {600.0f, 64.0f}},
          "Watch a video to ride on from your last checkpoint.", kBodySize, kSoftText);
    engine::Button& revive = MenuButton(
        box, "Revive", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 128.0f}, {kMenuButtonWidth, kMenuButtonHeight}},
        "REVIVE  ▶ AD",
        [panelRef] {
            if (panelRef) panelRef->GiveReviveFromRewarded();
        },
        kGas);
    engine::Button& giveUp = MenuButton(
        box, "GiveUp", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 36.0f}, {kMenuButtonWidth, kMenuButtonHeight}},
        "GIVE UP",
        [panelRef] {
            if (panelRef) panelRef->GiveUpButtonClicked();
        },
        kBrakeColour);
    panel.reviveButton = &revive;
    panel.giveUpButton = &giveUp;
    // The video button beats while the offer stands.
    auto& pulse = revive.gameObject().AddComponent<engine::Animation>();
    pulse.playAutomatically = false;
    pulse.useUnscaledTime = true;
    pulse.AddClip(
        ScaleClip("RevivePulse", engine::WrapMode::Loop, {{0.0f, 1.0f}, {0.4f, 1.08f}, {0.8f, 1.0f}}));
    engine::MakeMenu(layer, &giveUp);
    canvas.SetEnabled(false);
    ui.revivePanel = &canvas;
    ui.reviveAnimation = &pulse;
}

void LoadingPanel(GameObject& root, GameplayUi& ui) {
    engine::Canvas& canvas = MakeCanvas("LoadingPanel", root, kLoadingOrder);
    GameObject& layer = canvas.gameObject();
    Paint(Fill("Cover", layer), kCover);
    GameObject& spinner = Node("Spinner", layer, Centre({0.0f, 40.0f}, {96.0f, 96.0f}));
    Paint(spinner, kAccent, false);
    Paint(Node("Notch", spinner, Centre({0.0f, 30.0f}, {20.0f, 36.0f})), kCover, false);
    auto& spin = spinner.AddComponent<engine::Animation>();
    spin.useUnscaledTime = true;
    spin.AddClip({"Spin",
                  engine::WrapMode::Loop,
                  {{engine::AnimatedProperty::RotationZ, {{0.0f, 0.0f}, {1.0f, -360.0f}}}},
                  {}});
    GameObject& caption = Node("Caption", layer, Centre({0.0f, -60.0f}, {400.0f, 56.0f}));
    auto& changer = caption.AddComponent<TextChanger>();
    changer.Txt = &Write(caption, "LOADING .", kTitleSize, kText, engine::TextAnchor::MiddleLeft);
    ui.loadingPanel = &canvas;
    ui.loadingAnimation = &spin;
}

void AdPlaceholders(GameObject& root, GameplayUi& ui) {
    GameObject& layer = MakeCanvas("AdPlaceholders", root, kAdOrder).gameObject();
    GameObject& small =
        Node("SmallBannerBG", layer, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {468.0f, 60.0f}});
    Paint(small, {0.0f, 0.0f, 0.0f, 0.45f}, false);
    Label(small, "Caption", Centre({}, {468.0f, 60.0f}), "AD", kBodySize, kSoftText);
    small.SetActive(false);
    // The medium rectangle's backdrop, where the network draws it: the top right of the screen.
    GameObject& medium = Fill("MediumBannerBG", layer);
    auto& area = *medium.GetComponent<engine::RectTransform>();
    area.anchorMin = {1.0f - kMediumRectangleShare.x, 1.0f - kMediumRectangleShare.y};
    area.sizeDelta = {};
    Paint(medium, {0.0f, 0.0f, 0.0f, 0.45f}, false);
    Label(medium, "Caption", Centre({}, {300.0f, 250.0f}), "AD", kBodySize, kSoftText);
    medium.SetActive(false);
    ui.smallBannerAdBG = &small;
    ui.mediumBannerAd = &medium;
}

}  // namespace

GameplayUi BuildGameplayUi(GameObject& root) {
    GameplayUi ui;
    GamePlay& hud = root.AddComponent<GamePlay>();
    LevelManager& board = root.AddComponent<LevelManager>();
    root.AddComponent<Progress>();
    const engine::Ref<GamePlay> hudRef(&hud);
    const engine::Ref<LevelManager> boardRef(&board);

    // The HUD canvas: child 0 the HUD group, child 1 the controls.
    engine::Canvas& hudCanvas = MakeCanvas("HudCanvas", root, kHudOrder);
    GameObject& canvasObject = hudCanvas.gameObject();
    GameObject& hudGroup = Fill("HUD", canvasObject);
    GameObject& controls = Fill("HUD2", canvasObject);
    const HudGroupParts top = HudGroup(hudGroup, hud, board);

    const LayoutParts right = Layout(controls, false, hudRef, boardRef);
    const LayoutParts left = Layout(controls, true, hudRef, boardRef);
    GameObject& tilt =
        Node("TiltControls", controls, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kMargin}, {300.0f, 40.0f}});
    Write(tilt, "TILT TO LEAN", kBodySize, kSoftText);
    tilt.SetActive(false);
    GameObject& buttonSet =
        Node("ButtonControls", controls, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kMargin}, {300.0f, 40.0f}});
    Write(buttonSet, "BUTTONS TO LEAN", kBodySize, kSoftText);
    buttonSet.SetActive(false);

    hud.ControlRight = right.root;
    hud.ControlLeft = left.root;
    hud.BreakBtn = {right.brake, left.brake};
    hud.MissileBtn = right.missile;
    hud.MissileBtn2 = left.missile;
    hud.MissileText = right.missileText;
    hud.MissileText2 = left.missileText;
    hud.BoostText = right.boostText;
    hud.BoostText2 = left.boostText;
    auto& hint = right.accelerate->AddComponent<engine::Animation>();
    hint.playAutomatically = false;
    hint.AddClip(
        ScaleClip("AccelerateHint", engine::WrapMode::Loop, {{0.0f, 1.0f}, {0.45f, 1.12f}, {0.9f, 1.0f}}));
    hud.hudAnimation = {&hint, &ActionAnimation(*right.missile, "Missile-Click", true),
                        &ActionAnimation(*right.boost, "Boost-Click", true)};
    ActionAnimation(*left.missile, "Missile-Click", false);
    ActionAnimation(*left.boost, "Boost-Click", false);
    hud.hudControls = {right.root, left.root};
    hud.hUD = &hudGroup;
    hud.hUD2 = &controls;
    hud.HudCanvas = &canvasObject;
    board.BoostButton = right.boost;
    board.BoostButton2 = left.boost;
    canvasObject.SetActive(false);  // the start routine shows it

    // The count-down sits over the scene while the HUD is still hidden.
    GameObject& overlay = MakeCanvas("RaceOverlay", root, kOverlayOrder).gameObject();
    GameObject& countDown = Panel("CountDown", overlay, Centre({0.0f, 80.0f}, {260.0f, 160.0f}));
    countDown.AddComponent<CountDownDisplay>().caption =
        &Label(countDown, "Caption", Centre({}, {240.0f, 140.0f}), "3", 110, kAccent);
    countDown.SetActive(false);

    PausePanel(root, ui, hudRef, boardRef);
    AcknowledgementPanel(root, ui);
    RevivePanelCanvas(root, ui);
    AdPlaceholders(root, ui);
    LoadingPanel(root, ui);

    ui.hudCanvas = &canvasObject;
    ui.countDown = &countDown;
    ui.timerText = top.timer;
    ui.levelNumberText = top.level;
    ui.rankText = top.rank;
    ui.rigLevelText = top.level;
    ui.progressBar = top.progress;
    ui.pauseButtonWithBackdrop = top.pauseBackdrop;
    return ui;
}

std::optional<HudControl> HoldControlOf(const engine::Button& button) {
    const std::string& name = button.gameObject().name;
    if (name == "Accelerate") return HudControl::Accelerate;
    if (name == "Brake") return HudControl::Brake;
    if (name == "RotateBack") return HudControl::RotateBack;
    if (name == "RotateForward") return HudControl::RotateForward;
    return std::nullopt;
}

void PressHudControl(HudControl control, bool pressed) {
    GamePlay* hud = GamePlay::ins.ptr();
    if (!hud) return;
    switch (control) {
        case HudControl::Accelerate:
            hud->speedF(pressed);
            break;
        case HudControl::Brake:
            hud->speedR(pressed);
            break;
        case HudControl::RotateBack:
            hud->Left_bikebtn(pressed);
            break;
        case HudControl::RotateForward:
            hud->right_bikebtn(pressed);
            break;
    }
}

}  // namespace content
