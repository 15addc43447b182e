/*
 * Builds the race HUD under one inactive canvas: a group of read-outs and banners, and a group
 * with two complete control layouts, one the mirror of the other. Builders return plain pointers
 * to the parts they create, and BuildHud hands these to GamePlay, LevelManager and GameplayUi,
 * while HudGroup fills some of their fields directly. Presses travel the other way, through
 * references that are tested before use. Child order matters in several places, because the race
 * code switches parts by their position.
 */
#include "scenes/Hud.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "animation/Animation.h"
#include "animation/Animator.h"
#include "animation/Tween.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/GameObject.h"
#include "scenes/HudTemplate.h"
#include "scenes/UiKit.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace content {

using namespace ui;
using engine::Color;
using engine::GameObject;

namespace {

// The controls sit where the thumbs rest, every one at least 64 tall (canvas units at 1280×720).
constexpr float kPedal = 168.0f;  // accelerate
// The brake and gas sizes also decide where the action buttons go in Layout, so changing one
// shifts or uncentres the buttons above it.
constexpr float kBrake = 140.0f;
constexpr float kRotate = 148.0f;
constexpr float kAction = 112.0f;  // missile, boost

/// Clips of an action button: the press click, and the pulse when it is `pulses`.
engine::Animation& ActionAnimation(GameObject& button, std::string clickClip, bool pulses) {
    auto& animation = button.AddComponent<engine::Animation>();
    // The clips wait for code to start them; otherwise a button could move as soon as it appears.
    animation.playAutomatically = false;
    // The pulse begins and ends at scale 1, so the loop has no visible jump. It is added before
    // the click clip, and buttons without a pulse get the click alone.
    if (pulses)
        animation.AddClip(ScaleClip("PulseAnimation", engine::WrapMode::Loop,
                                    {{0.0f, 1.0f}, {0.35f, 1.15f}, {0.7f, 1.0f}}));
    // The click dips to 0.85 and is back at 1 after 0.2, so it leaves the button at its normal
    // size.
    animation.AddClip(ScaleClip(std::move(clickClip), engine::WrapMode::Once,
                                {{0.0f, 1.0f}, {0.08f, 0.85f}, {0.2f, 1.0f}}));
    return animation;
}

// Scales in the plane and keeps z at 1. The banners use it with 0 to stay active yet invisible
// until they are scaled up.
void SetScale(GameObject& object, float scale) {
    object.transform().SetLocalScale({scale, scale, 1.0f});
}

// --- The two control layouts ---

struct LayoutParts {
    // The pointers do not own anything: the objects belong to the scene, and this struct just
    // carries them from Layout to BuildHud.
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
    // No click action is attached, as a control that is held matters for as long as it is down and
    // not for a single press.
    MakeButton(object, colour, nullptr);
    // The symbol takes 60 percent of the height and sits 14 above the centre, which leaves the
    // lower edge to the caption.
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
    // The handler holds a checked reference, so a press after the HUD object is gone does nothing.
    MakeButton(button, kIdleControl, [hud] {
        if (hud) hud->MissileShoot();
    });
    Paint(Fill("Lit", button, 4.0f), kAccent, false);                        // 0
    Label(button, "Ready", Centre({0.0f, 10.0f}, {96.0f, 56.0f}), "►", 44);  // 1
    // Child 2. The text is passed out through `count`, since the return value is already used for
    // the button.
    count = &Label(button, "Count", Centre({0.0f, -34.0f}, {96.0f, 30.0f}), "0", 26);
    button.SetActive(false);  // only Missile Attack and the line-up race carry missiles
    return button;
}

GameObject& BoostButtonRight(GameObject& parent, const Place& place, engine::Text*& count,
                             const engine::Ref<LevelManager>& board) {
    // Children 0 to 4 are addressed by position, so a new part belongs at the end. The left button
    // below has another order, and an index that fits one does not fit the other.
    GameObject& button = Node("BoostButton", parent, place);
    MakeButton(button, kIdleControl, [board] {
        if (board) board->ApplyBoost();
    });
    Paint(Fill("Lit", button, 4.0f), kAccent, false);                                // 0
    Label(button, "Icon", Centre({-10.0f, 0.0f}, {60.0f, 40.0f}), "»", 52);          // 1
    Label(button, "Caption", Centre({0.0f, -36.0f}, {104.0f, 24.0f}), "BOOST", 18);  // 2
    count =
        &Label(button, "Count", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-6.0f, -4.0f}, {40.0f, 30.0f}}, "0", 24);  // 3
    // Ten larger than the button both ways, so the glow stands out 5 beyond every edge: 122 around
    // 112.
    Paint(Node("Ready", button, Centre({0.0f, 0.0f}, {place.size.x + 10.0f, place.size.y + 10.0f})),
          kReadyGlow, false);  // 4
    return button;
}

GameObject& BoostButtonLeft(GameObject& parent, const Place& place, engine::Text*& count,
                            const engine::Ref<LevelManager>& board) {
    // The mirrored form moves the count to the top left corner and the icon to the other side of
    // the centre. It has no caption, and its glow is child 1 instead of 4, which puts the icon at
    // 2; the count is child 3 in both.
    GameObject& button = Node("BoostButton2", parent, place);
    MakeButton(button, kIdleControl, [board] {
        if (board) board->ApplyBoost();
    });
    Paint(Fill("Lit", button, 4.0f), kAccent, false);  // 0
    Paint(Node("Ready", button, Centre({0.0f, 0.0f}, {place.size.x + 10.0f, place.size.y + 10.0f})),
          kReadyGlow, false);                                               // 1
    Label(button, "Icon", Centre({10.0f, 0.0f}, {60.0f, 40.0f}), "»", 52);  // 2
    count =
        &Label(button, "Count", {{0.0f, 1.0f}, {0.0f, 1.0f}, {6.0f, -4.0f}, {40.0f, 30.0f}}, "0", 24);  // 3
    return button;
}

/// One layout; `mirrored` puts the pedals on the left and the rotate buttons on the right.
LayoutParts Layout(GameObject& controls, bool mirrored, const engine::Ref<GamePlay>& hud,
                   const engine::Ref<LevelManager>& board) {
    LayoutParts parts;
    // Both layouts are built in full under the same parent and stay active here; choosing between
    // them is left to the code that receives the roots.
    GameObject& root = Fill(mirrored ? "ControlLeft" : "ControlRight", controls);
    root.AddComponent<engine::Animator>().SetEnabled(false);  // switched on once the controls are live
    parts.root = &root;

    // Pedal side: x measured from the pedal-side edge, mirrored by flipping the anchor and pivot.
    const float pedalEdge = mirrored ? 0.0f : 1.0f;
    // Turns an inset into a move away from the edge: from the right edge x must be negative, from
    // the left edge positive.
    const float sign = mirrored ? 1.0f : -1.0f;
    const auto pedal = [&](float inset, float bottom, float size) {
        // Anchor and pivot are the same corner, so the inset is the space between the screen edge
        // and the button's near side, whatever its size.
        return Place{{pedalEdge, 0.0f}, {pedalEdge, 0.0f}, {sign * inset, bottom}, {size, size}};
    };
    parts.accelerate =
        &HoldButton(root, "Accelerate", pedal(kMargin, kMargin, kPedal), kGasControl, "▲", "GAS");
    // Starts 20 past the gas pedal, at an inset of 188 beyond the margin.
    parts.brake = &HoldButton(root, "Brake", pedal(kMargin + kPedal + 20.0f, kMargin, kBrake), kBrakeControl,
                              "■", "BRAKE");
    // Clears the taller pedal by 24: the action buttons start 192 above the margin, while the
    // brake ends at 140.
    const float actionBottom = kMargin + kPedal + 24.0f;
    // The extra 28 centres boost over the gas pedal: (168 - 112) / 2 = 28. Each side has its own
    // builder because the two buttons differ in child order.
    parts.boost =
        mirrored
            ? &BoostButtonLeft(root, pedal(kMargin + 28.0f, actionBottom, kAction), parts.boostText, board)
            : &BoostButtonRight(root, pedal(kMargin + 28.0f, actionBottom, kAction), parts.boostText, board);
    // Centred over the brake in the same way: the brake starts at 168 + 20 = 188, and (140 - 112)
    // / 2 = 14 more makes 202, which is 168 + 34.
    parts.missile =
        &MissileButton(root, pedal(kMargin + kPedal + 34.0f, actionBottom, kAction), parts.missileText, hud);

    // Rotate side: back rotation nearest the edge, so the thumb rolls inwards to lean forward.
    const float rotateEdge = 1.0f - pedalEdge;
    // The rotate buttons take the opposite edge, so their insets run in the opposite direction.
    const float rotateSign = -sign;
    const auto rotate = [&](float inset) {
        return Place{
            {rotateEdge, 0.0f}, {rotateEdge, 0.0f}, {rotateSign * inset, kMargin}, {kRotate, kRotate}};
    };
    HoldButton(root, "RotateBack", rotate(kMargin), kRotateControl, "↺", "LEAN BACK");
    HoldButton(root, "RotateForward", rotate(kMargin + kRotate + 20.0f), kRotateControl, "↻", "LEAN FWD");
    return parts;
}

// --- The HUD group: clock, labels, progress, banners, read-outs ---

struct HudGroupParts {
    // Just the parts that BuildHud passes on to GameplayUi; the others are stored in `hud` and
    // `board` while the group is built.
    GameObject* pauseBackdrop = nullptr;
    engine::Text* timer = nullptr;
    engine::Text* level = nullptr;
    engine::Text* rank = nullptr;
    engine::Slider* progress = nullptr;
};

engine::Slider& ProgressBar(GameObject& parent, const Place& place) {
    return Gauge(Node("RaceProgress", parent, place), kPanelEdge, kAccent, 4.0f);
}

/// The checkpoint banner grows in when its animator's "CP" trigger fires, and goes again.
engine::Animator& CheckpointBanner(GameObject& parent) {
    // Scaled to 0 rather than deactivated, so its animator stays on an active object and can react
    // to the trigger.
    GameObject& banner = Node("CheckpointText", parent, Centre({0.0f, -8.0f}, {520.0f, 64.0f}));
    Write(banner, "CHECKPOINT!", 48, kAccent);
    SetScale(banner, 0.0f);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters = {{"CP", engine::AnimatorControllerParameterType::Trigger}};
    // The Show state is given 1.4, slightly more than the banner's 0.25 + 0.8 + 0.25 = 1.3, so the
    // banner has shrunk away before the animator returns to Idle.
    controller->states = {{"Idle", "", true, 1.0f}, {"Show", "checkpoint_show", false, 1.4f}};
    controller->transitions = {{"", "Show", {{engine::AnimatorConditionMode::If, "CP"}}, false, 1.0f, true},
                               {"Show", "Idle", {}, true, 1.0f}};
    // The animator decides when the banner shows; the growing and shrinking itself is done by the
    // tweens in the listener, tied to this event by its name.
    controller->events = {{"Show", 0.01f, "ShowCheckpoint"}};
    auto& animator = banner.AddComponent<engine::Animator>();
    animator.SetController(controller);
    // The listener keeps a checked reference and not the local one, because it runs long after
    // this function has returned.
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
        // The string selects the action in GamePlay, so it has to match what buttonsArgs expects.
        if (hudRef) hudRef->buttonsArgs("Pause");
    });
    Label(pauseButton, "Symbol", Centre({}, {80.0f, 80.0f}), "II", kTitleSize);
    parts.pauseBackdrop = &pause;

    // Clock and rank, top right.
    GameObject& clock =
        Panel("Clock", hudGroup, {{1.0f, 1.0f}, {1.0f, 1.0f}, {-kMargin, -kMargin}, {200.0f, 72.0f}});
    parts.timer = &Label(clock, "TimerText", Centre({}, {190.0f, 64.0f}), "00'00", kTitleSize);
    // Starts empty, so no rank is seen until one is written.
    parts.rank =
        &Label(hudGroup, "PositionText", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-kMargin, -108.0f}, {200.0f, 56.0f}},
               "", kTitleSize, kAccent);

    // Level and progress, under the top banner's place.
    parts.level = &Label(hudGroup, "LevelNumberText",
                         {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -72.0f}, {360.0f, 44.0f}}, "Level 1", 32);
    // LevelManager gets the game object, while BuildHud passes the text component of the same
    // label to GameplayUi.
    board.LevelNoText = &parts.level->gameObject();
    parts.progress = &ProgressBar(hudGroup, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -124.0f}, {520.0f, 24.0f}});
    for (int i = 0; i < 2; ++i) {
        // The bar reaches 260 from the centre and an icon 14 from its own, so 282 leaves a gap of
        // 8 at either end.
        const float x = i == 0 ? -282.0f : 282.0f;
        GameObject& icon = Node(i == 0 ? "StartIcon" : "FinishIcon", hudGroup,
                                {{0.5f, 1.0f}, {0.5f, 1.0f}, {x, -116.0f}, {28.0f, 28.0f}});
        Paint(icon, i == 0 ? kAccent : kText, false);
        icon.SetActive(false);  // shown when the HUD starts
        // Index 0 is the start icon on the left, index 1 the finish icon on the right.
        hud.bikeIcons[static_cast<size_t>(i)] = &icon;
    }

    // Opponent distance read-outs.
    for (int i = 0; i < 2; ++i) {
        // Both read-outs take the same place under the progress bar, so showing the two together
        // would draw one over the other.
        GameObject& readout = Panel(i == 0 ? "DistText1" : "DistText2", hudGroup,
                                    {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -160.0f}, {320.0f, 56.0f}});
        Label(readout, "Caption", {{0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {180.0f, 48.0f}},
              i == 0 ? "RIVAL AHEAD" : "RIVAL BEHIND", kBodySize, kSoftText, engine::TextAnchor::MiddleLeft);
        // The digits are right-aligned and end 44 from the panel's edge, and the unit begins at 16
        // + 26 = 42. The unit thus stays next to the number however many digits it has.
        engine::Text& metres =
            Label(readout, "Distance", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-44.0f, 0.0f}, {96.0f, 48.0f}}, "0", 28,
                  kText, engine::TextAnchor::MiddleRight);
        // The race code writes the bare number: the unit stands after it.
        Label(readout, "Unit", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, -2.0f}, {26.0f, 40.0f}}, "m", kBodySize,
              kSoftText, engine::TextAnchor::MiddleLeft);
        readout.SetActive(false);
        (i == 0 ? hud.DistText1 : hud.DistText2) = &readout;
        (i == 0 ? hud.Distance : hud.Distance2) = &metres;
    }

    // Featured-event task panels, left under the pause button; child 1 is the counter.
    const std::array<std::pair<const char*, const char*>, 3> tasks = {
        {{"LevelsHUD", "FINISH THE LEVELS"}, {"FlipHUD", "DO FLIPS"}, {"CrushingHUD", "CRUSH RIVALS"}}};
    // Steps of 64 for panels 56 tall leave 8 between them: the tops are at -136, -200 and -264.
    // The array's order must match the choice of field at the end of the loop.
    for (size_t i = 0; i < tasks.size(); ++i) {
        GameObject& task = Panel(tasks[i].first, hudGroup,
                                 {{0.0f, 1.0f},
                                  {0.0f, 1.0f},
                                  {kMargin, -136.0f - 64.0f * static_cast<float>(i)},
                                  {300.0f, 56.0f}});
        // Made before the counter so that the counter becomes child 1; swapping the two would make
        // the race code write into the caption.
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
    // Backdrop and text are separate siblings, each starting at scale 0, because they grow one
    // after the other; as parent and child they would scale together.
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
        // Six lines at heights 120 to 570 above the bottom edge, shifted left and right in turn so
        // that they do not form a column.
        const float y = 120.0f + 90.0f * static_cast<float>(i);
        const float x = (i % 2 == 0) ? -180.0f : 200.0f;
        Paint(Node("Line", speed, {{0.5f, 0.0f}, {0.5f, 0.5f}, {x, y}, {520.0f, 4.0f}}), kSpeedLine, false);
    }
    speed.SetActive(false);
    board.SpeedEffectPannel = &speed;
    return parts;
}

}  // namespace

// Expects `hud` and `board` to exist already, since the button handlers take references to them,
// and fills the fields of both as well as `ui`.
void BuildHud(GameObject& root, GamePlay& hud, LevelManager& board, GameplayUi& ui) {
    const engine::Ref<GamePlay> hudRef(&hud);
    const engine::Ref<LevelManager> boardRef(&board);

    // The HUD canvas: child 0 the HUD group, child 1 the controls.
    engine::Canvas& hudCanvas = MakeCanvas("HudCanvas", root, CanvasOrder::Hud);
    GameObject& canvasObject = hudCanvas.gameObject();
    // The group is created before the controls to make it child 0; the order of these two lines
    // sets the indices.
    GameObject& hudGroup = Fill("HUD", canvasObject);
    GameObject& controls = Fill("HUD2", canvasObject);
    const HudGroupParts top = HudGroup(hudGroup, hud, board);

    const LayoutParts right = Layout(controls, false, hudRef, boardRef);
    const LayoutParts left = Layout(controls, true, hudRef, boardRef);
    // The two notes on leaning share one place and both start inactive, so whoever shows one has
    // to hide the other.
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
    // Right layout first, then left; hudControls below uses the same order.
    hud.BreakBtn = {right.brake, left.brake};
    hud.MissileBtn = right.missile;
    hud.MissileBtn2 = left.missile;
    hud.MissileText = right.missileText;
    hud.MissileText2 = left.missileText;
    hud.BoostText = right.boostText;
    hud.BoostText2 = left.boostText;
    // The hint is put on the right layout's gas pedal alone, and it loops between 1 and 1.12 once
    // started.
    auto& hint = right.accelerate->AddComponent<engine::Animation>();
    hint.playAutomatically = false;
    hint.AddClip(
        ScaleClip("AccelerateHint", engine::WrapMode::Loop, {{0.0f, 1.0f}, {0.45f, 1.12f}, {0.9f, 1.0f}}));
    // Positions count here: 0 is the gas hint, 1 the missile and 2 the boost, all from the right
    // layout.
    hud.hudAnimation = {&hint, &ActionAnimation(*right.missile, "Missile-Click", true),
                        &ActionAnimation(*right.boost, "Boost-Click", true)};
    // The left buttons get the click clip without a pulse, and their animations are not stored in
    // `hud`. Code that needs them has to fetch the component from the button.
    ActionAnimation(*left.missile, "Missile-Click", false);
    ActionAnimation(*left.boost, "Boost-Click", false);
    hud.hudControls = {right.root, left.root};
    hud.hUD = &hudGroup;
    hud.hUD2 = &controls;
    // The canvas object is shared with `ui` below, so activating it through either shows the HUD
    // group and the controls together.
    hud.HudCanvas = &canvasObject;
    board.BoostButton = right.boost;
    board.BoostButton2 = left.boost;
    canvasObject.SetActive(false);  // the start routine shows it

    ui.hudCanvas = &canvasObject;
    ui.timerText = top.timer;
    ui.levelNumberText = top.level;
    ui.rankText = top.rank;
    // The same label as levelNumberText, so text written through one field replaces what was
    // written through the other.
    ui.rigLevelText = top.level;
    ui.progressBar = top.progress;
    ui.pauseButtonWithBackdrop = top.pauseBackdrop;
}

}  // namespace content
