#pragma once
// The building blocks of the game's screens: where a rect sits, panels, labels, captioned buttons and
// canvases, with the one flat palette and the one canvas draw order every screen shares (canvas
// units at 1280×720).

#include <functional>
#include <string>

#include "animation/Animation.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace content::ui {

// The palette: dark panels, a warm accent, a colour per kind of action.
inline constexpr engine::Color kPanel{0.09f, 0.11f, 0.17f, 1.0f};  // opaque: nothing shows through a message
inline constexpr engine::Color kCover{0.06f, 0.07f, 0.10f, 1.0f};  // start-up and loading screens
inline constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.7f};
inline constexpr engine::Color kAccent{1.0f, 0.58f, 0.12f, 1.0f};
inline constexpr engine::Color kMenuButton{0.18f, 0.46f, 0.86f, 1.0f};
inline constexpr engine::Color kPanelEdge{0.20f, 0.24f, 0.34f, 1.0f};  // rims and empty bars
inline constexpr engine::Color kRow{0.15f, 0.18f, 0.26f, 1.0f};        // rows inside a panel
inline constexpr engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kSoftText{0.80f, 0.84f, 0.92f, 1.0f};  // captions under a title
// Go on and stop on the result screens.
inline constexpr engine::Color kGo{0.22f, 0.74f, 0.36f, 1.0f};
inline constexpr engine::Color kStop{0.86f, 0.27f, 0.25f, 1.0f};
// The HUD's controls, a little see-through so the track shows under the thumbs; the panels over
// the race take their go and stop from them.
inline constexpr engine::Color kGasControl{0.22f, 0.74f, 0.36f, 0.9f};
inline constexpr engine::Color kBrakeControl{0.86f, 0.27f, 0.25f, 0.9f};
inline constexpr engine::Color kRotateControl{0.18f, 0.46f, 0.86f, 0.85f};
inline constexpr engine::Color kIdleControl{0.30f, 0.32f, 0.38f, 0.85f};  // missile and boost, unlit
inline constexpr engine::Color kReadyGlow{1.0f, 0.85f, 0.3f, 0.35f};      // round a boost that is ready
inline constexpr engine::Color kSpeedLine{1.0f, 1.0f, 1.0f, 0.35f};
inline constexpr engine::Color kAdBackdrop{0.0f, 0.0f, 0.0f, 0.45f};
// Rewards: coins and first places in gold, second best in silver, the glow behind a winner's cup.
inline constexpr engine::Color kGold{1.0f, 0.80f, 0.22f, 1.0f};
inline constexpr engine::Color kSilver{0.62f, 0.66f, 0.74f, 1.0f};
inline constexpr engine::Color kGlow{1.0f, 0.86f, 0.35f, 0.45f};

// Type sizes (px): titles, body text and button captions.
inline constexpr int kTitleSize = 40;
inline constexpr int kBodySize = 22;
inline constexpr int kCaptionSize = 28;

// Layout: nothing closer than kMargin to an edge; menu buttons of one size.
inline constexpr float kMargin = 24.0f;
inline constexpr float kMenuButtonWidth = 400.0f;
inline constexpr float kMenuButtonHeight = 72.0f;
/// Centred panels over the race move left by this much, so their right edge keeps clear of the
/// medium rectangle.
inline constexpr float kClearOfBanner = -170.0f;

/// The draw order of the canvases, back to front.
enum class CanvasOrder : int {
    // Under the HUD, so a screen over the race dims the banners with the race and never has a
    // placeholder drawn over its title; the network draws the banner itself on top.
    AdPlaceholders = 5,
    Hud = 10,
    RaceOverlay = 12,  // the count-down, over the HUD while that is still hidden
    // The result screens cover the HUD; the cup display comes before the line-up results and
    // under them.
    CupDisplay = 15,
    Results = 16,
    LineUp = 17,  // the versus screen a result's Next opens, over that result
    Revive = 18,  // over the result screens, under the pause menu
    Chest = 19,   // the victory chest a result screen opens
    Pause = 20,
    Acknowledgement = 25,  // a message answers whatever screen asked for it
    Loading = 30,          // the cover hides everything while a scene loads
};

/// The medium-rectangle banner's backdrop, as fractions of the screen: the top right, 36.5 % of its
/// width by 63 % of its height. Screens that show the banner keep their controls out of it.
inline constexpr engine::Vector2 kMediumRectangleShare{0.365f, 0.63f};
/// Its area in canvas units at 1280×720 (bottom-left origin, as RectTransform::WorldRect).
inline constexpr float kMediumRectangleLeft = 1280.0f * (1.0f - kMediumRectangleShare.x);
inline constexpr float kMediumRectangleBottom = 720.0f * (1.0f - kMediumRectangleShare.y);

/// Marks a panel that is meant to cover what is drawn under it (a pop-up, a confirmation, a screen
/// over the race): what it covers is out of play while it shows, so nothing under it counts as
/// overlapping it.
class Overlay final : public engine::Component {};

/// Where a rect sits: a point anchor on the parent, its pivot, the pivot's offset and its size.
struct Place {
    engine::Vector2 anchor{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position{};
    engine::Vector2 size{100.0f, 100.0f};
};

Place Centre(engine::Vector2 position, engine::Vector2 size);
/// Hung from the parent's top edge, centred across it; `top` is negative going down.
Place Top(float x, float top, engine::Vector2 size);
Place TopLeft(float left, float top, engine::Vector2 size);
Place TopRight(float right, float top, engine::Vector2 size);

/// A child object with a rect placed as `place` says.
engine::GameObject& Node(std::string name, engine::GameObject& parent, const Place& place);
/// A rect filling its parent, `inset` in from every edge.
engine::GameObject& Fill(std::string name, engine::GameObject& parent, float inset = 0.0f);
/// Gives `object` a flat image of `colour`; `catchesPresses` false lets presses through.
engine::Image& Paint(engine::GameObject& object, engine::Color colour, bool catchesPresses = true);
/// Gives `object` a text that never takes a press.
engine::Text& Write(engine::GameObject& object, std::string text, int size, engine::Color colour = kText,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::Text& Label(engine::GameObject& parent, std::string name, const Place& place, std::string text,
                    int size, engine::Color colour = kText,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
/// A panel (the renderer rounds it and gives it a darker rim).
engine::GameObject& Panel(std::string name, engine::GameObject& parent, const Place& place,
                          engine::Color face = kPanel);
/// Makes `object` a button of `colour` that runs `onClick` when pressed.
engine::Button& MakeButton(engine::GameObject& object, engine::Color colour, std::function<void()> onClick);
/// A captioned button; the caption is its own child so the whole face takes the press.
engine::Button& MenuButton(engine::GameObject& parent, std::string name, const Place& place,
                           std::string caption, std::function<void()> onClick,
                           engine::Color colour = kMenuButton);
engine::Canvas& MakeCanvas(std::string name, engine::GameObject& parent, CanvasOrder order);
/// The canvas object of a panel over the race: dimmed, taking every press that misses its
/// buttons, and marked as covering what is under it.
engine::GameObject& OverlayLayer(engine::Canvas& canvas);
/// A screen over the race with a dimmed backdrop, switched off until the race controller shows it.
engine::Canvas& ScreenCanvas(std::string name, engine::GameObject& root, CanvasOrder order);
/// Keeps a gauge's fill on where its slider's value sits in the slider's range, also when only the
/// range changes (the slider says nothing then). Late in the frame, so a value set by a routine or a
/// delayed call shows in the same frame.
class GaugeFill final : public engine::Behaviour {
public:
    void LateUpdate() override;

    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Image> fill;
};

/// Makes `bar` a read-out gauge: an empty track of `track` with a `fill` bar `inset` in from its
/// edges that follows the slider's value and range; the player cannot move it.
engine::Slider& Gauge(engine::GameObject& bar, engine::Color track, engine::Color fill, float inset = 0.0f);
/// A drawn icon from the look table ("icon_star", "icon_coin", "icon_trophy").
engine::GameObject& Icon(engine::GameObject& parent, std::string name, const Place& place, std::string sprite,
                         engine::Color colour);
/// A clip scaling its object evenly along `keys`.
engine::AnimationClip ScaleClip(std::string name, engine::WrapMode wrap, std::vector<engine::Keyframe> keys,
                                std::vector<engine::AnimationEvent> events = {});

}  // namespace content::ui
