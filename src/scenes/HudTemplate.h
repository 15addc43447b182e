#pragma once
// The gameplay scene's user interface, laid out for 1280×720 canvas units: the in-race HUD with
// both control layouts, the race count-down overlay, the pause menu with its home confirmation,
// the loading cover, the acknowledgement panel, the revive panel and the banner placeholders. The
// revive panel (RevivePanel) sits on its canvas object. The HUD controller
// (GamePlay), the race notice board (LevelManager) and the progress bar (Progress) sit on the root
// and are wired to their parts here. Each panel is built in its own file (Hud, RaceOverlay,
// PausePanel, AcknowledgementPanel, ReviveScreen, AdPlaceholders, LoadingPanel); this one assembles
// them.
//
// The child indices the race code relies on:
//   HUD canvas: child 0 the HUD group (`GamePlay::hUD`), child 1 the control group (`hUD2`), whose
//     children are 0 ControlRight, 1 ControlLeft, 2 the tilt control set, 3 the button control set.
//   Missile buttons: children 0 (lit backdrop) and 1 (ready icon) are the active-state parts.
//   BoostButton: children 0 (lit backdrop) and 4 (ready glow) are the active-state parts;
//   BoostButton2: children 0 (lit backdrop) and 1 (ready glow).
//   hudAnimation: 0 the accelerate hint (on the right layout's accelerate button), 1 the missile
//     button pulse, 2 the boost button pulse ("PulseAnimation").
//   CrushingHUD: child 1 is its counter text.
//
// Held controls (accelerate, brake, rotate) are buttons whose press and release the front end
// reports through PressHudControl; every other button acts on its click.

#include <optional>
#include <string_view>

#include "core/Object.h"

namespace engine {
class Animation;
class Button;
class Canvas;
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace content {

/// The HUD's held controls.
enum class HudControl { Accelerate, Brake, RotateBack, RotateForward };

/// The parts of the gameplay UI that the race controller and the camera rig point at.
struct GameplayUi {
    /// The HUD canvas, hidden until the start routine shows it.
    engine::Ref<engine::GameObject> hudCanvas;
    /// The race count-down display (inactive until the count-down).
    engine::Ref<engine::GameObject> countDown;
    engine::Ref<engine::Text> timerText;
    /// The level label on the HUD, and the level title of the pause menu.
    engine::Ref<engine::Text> levelNumberText;
    engine::Ref<engine::Text> playerPositionText;
    /// The rank read-out ("1st", line-up race) and the rig's level label.
    engine::Ref<engine::Text> rankText;
    engine::Ref<engine::Text> rigLevelText;
    engine::Ref<engine::Slider> progressBar;
    engine::Ref<engine::GameObject> pauseButtonWithBackdrop;
    engine::Ref<engine::Canvas> pausePanel;
    engine::Ref<engine::Canvas> loadingPanel;
    engine::Ref<engine::Animation> loadingAnimation;
    engine::Ref<engine::Canvas> acknowledgementPanel;
    engine::Ref<engine::Text> acknowledgementText;
    /// The revive offer after a lost race, and the pulse of its video button.
    engine::Ref<engine::Canvas> revivePanel;
    engine::Ref<engine::Animation> reviveAnimation;
    engine::Ref<engine::GameObject> mediumBannerAd;
    engine::Ref<engine::GameObject> smallBannerAdBG;
};

/// Builds the gameplay UI under `root` (a scene root that stays active): adds GamePlay, LevelManager
/// and Progress to it, wires them, and returns the parts for the race controller and the rig. The
/// loading cover starts up; everything else that the race shows later starts hidden.
GameplayUi BuildGameplayUi(engine::GameObject& root);

/// Which held control `button` is, if any (the front end asks on a press).
std::optional<HudControl> HoldControlOf(const engine::Button& button);
/// A held control went down (`pressed`) or up: forwarded to the scene's HUD controller
/// (accelerate → speedF, brake → speedR, rotate back → Left_bikebtn, forward → right_bikebtn).
/// Nothing without a HUD.
void PressHudControl(HudControl control, bool pressed);

}  // namespace content
