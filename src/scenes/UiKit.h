#pragma once
// The building blocks of the game's screens: where a rect sits, panels, labels, captioned buttons and
// canvases, with the one flat palette every screen shares (canvas units at 1280×720).

#include <functional>
#include <string>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace content::ui {

// The palette: dark panels, a warm accent, a colour per kind of action.
inline constexpr engine::Color kPanel{0.09f, 0.11f, 0.17f, 1.0f};  // opaque: nothing shows through a message
inline constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.7f};
inline constexpr engine::Color kAccent{1.0f, 0.58f, 0.12f, 1.0f};
inline constexpr engine::Color kMenuButton{0.18f, 0.46f, 0.86f, 1.0f};
inline constexpr engine::Color kPanelEdge{0.20f, 0.24f, 0.34f, 1.0f};  // rims and empty bars
inline constexpr engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kSoftText{0.80f, 0.84f, 0.92f, 1.0f};  // captions under a title

// Type sizes (px): titles, body text and button captions.
inline constexpr int kTitleSize = 40;
inline constexpr int kBodySize = 22;
inline constexpr int kCaptionSize = 28;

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
engine::Canvas& MakeCanvas(std::string name, engine::GameObject& parent, int sortingOrder);

}  // namespace content::ui
