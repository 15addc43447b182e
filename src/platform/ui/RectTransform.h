#pragma once
// The layout rectangle of a UI object, as the common engines define it: anchors (fractions of the
// parent's rect), a pivot, the pivot's offset from the anchors and the size beyond the anchors.
// It sits beside the object's Transform: the Transform adds its local scale (about the pivot) and
// its local position (x, y) as an offset, so transform tweens and punches move UI too. Rotation is
// drawn but not part of the rect (UI rects stay axis-aligned).
//
// Canvas units: reference pixels (1280×720 by default), origin at the canvas's bottom-left, y up.

#include "core/Component.h"
#include "core/Math.h"

namespace engine {

/// An axis-aligned rectangle; (x, y) is its bottom-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    /// Inside, counting the left and bottom edges but not the right and top ones (so neighbours
    /// sharing an edge never both contain a point).
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform final : public Component {
public:
    /// Size and corners in the object's own units, origin at the pivot (the common engines' `rect`).
    Rect rect() const;
    /// Where the rect lands on its canvas (canvas units), through every parent's layout.
    Rect WorldRect() const;
    /// The same for any object: a root canvas is the whole canvas; an object without a
    /// RectTransform fills its parent's rect (moved and scaled by its Transform).
    static Rect WorldRectOf(const GameObject& object);

    /// Fractions of the parent's rect the corners are tied to; equal anchors tie a point.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// Point of the rect that `anchoredPosition` places, 0–1 across it.
    Vector2 pivot{0.5f, 0.5f};
    /// Pivot offset from the anchor point (the anchors' span lerped by the pivot), canvas units.
    Vector2 anchoredPosition{};
    /// Size beyond the span of the anchors; with equal anchors it is the size.
    Vector2 sizeDelta{100.0f, 100.0f};
};

}  // namespace engine
