#pragma once
// A UI canvas: the root of a tree of UI objects drawn over the game, in canvas units (reference
// pixels, origin bottom-left, y up) scaled to the window the way the common engines' canvas scaler
// does. Canvases draw in ascending sortingOrder (creation order among equals); inside a canvas,
// parents draw before their children and later siblings over earlier ones. The hit test follows
// the same order, so what is drawn on top receives the press.

#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Statics.h"
#include "ui/RectTransform.h"

namespace engine {

class Button;
class Graphic;
class Selectable;

/// Only screen-space overlay canvases are drawn.
enum class RenderMode { ScreenSpaceOverlay };

class Canvas final : public Behaviour {
public:
    /// Window size in pixels, shared by every canvas (the front end sets it; 1280×720 headless).
    static Vector2 ScreenSize();
    static void SetScreenSize(Vector2 pixels);

    /// Window pixels per canvas unit: the width and height ratios to the reference resolution,
    /// blended geometrically by matchWidthOrHeight (0 = match width, 1 = match height).
    float scaleFactor() const;
    /// The canvas's extent in canvas units (the window over the scale factor).
    Vector2 size() const;
    /// A window position in pixels (origin top-left, y down, as the window reports it) in canvas units.
    Vector2 ScreenToCanvas(Vector2 screenPixels) const;
    /// Not nested under another canvas (nested canvases draw as part of their root).
    bool isRootCanvas() const;

    /// This canvas's enabled graphics on active objects, in draw order (back to front).
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    /// Enabled root canvases on active objects, back to front.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    /// The control that a press at `canvasPoint` reaches: the front-most raycast-target graphic
    /// under the point decides, and the press goes to the nearest Selectable on it or its parents.
    /// Returns nullptr when nothing is hit, or the hit control is not interactable (a panel over a
    /// button blocks it; a graphic with raycastTarget off lets presses through).
    static Selectable* RaycastSelectable(Vector2 canvasPoint);
    /// The same, when the control is a Button.
    static Button* ButtonAt(Vector2 canvasPoint);
    /// Presses what RaycastSelectable finds; returns it (nullptr when nothing took the press).
    static Selectable* Click(Vector2 canvasPoint);

    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;

private:
    static inline Static<Vector2> screenSize_{Vector2{1280.0f, 720.0f}};
};

}  // namespace engine
