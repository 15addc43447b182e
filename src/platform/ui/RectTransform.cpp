/*
 * Resolves UI layout into rectangles in canvas units. Place() climbs from an object to its root
 * canvas, or to the top of its hierarchy, then applies each level's anchors, pivot, offset and
 * scale on the way back down. Nothing is cached, so each query repeats the climb and reflects the
 * current fields.
 */
#include "ui/RectTransform.h"

#include "core/GameObject.h"
#include "ui/Canvas.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

/// An object's frame on the canvas (canvas = origin + scale × local) and its rect in local units.
struct Placement {
    Vector2 origin;
    Vector2 scale{1.0f, 1.0f};
    Rect local;
};

bool IsRootCanvas(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas();
}

Placement Place(const GameObject& object) {
    if (IsRootCanvas(object)) {
        const Vector2 size = object.GetComponent<Canvas>()->size();
        return {{}, {1.0f, 1.0f}, {0.0f, 0.0f, size.x, size.y}};
    }
    const Transform* parentTransform = object.transform().parent();
    Placement parent;
    if (parentTransform) {
        parent = Place(parentTransform->gameObject());
    } else {
        // Not under a canvas: lay out against the whole screen.
        const Vector2 screen = Canvas::ScreenSize();
        parent.local = {0.0f, 0.0f, screen.x, screen.y};
    }
    Vector2 pivotAt{};
    Rect local = parent.local;
    if (const auto* rt = object.GetComponent<RectTransform>()) {
        const Rect& p = parent.local;
        // With a 1280-wide parent, anchors 0 to 1, pivot 0.5 and sizeDelta.x -40, the span is 1280
        // and the width 1240; the pivot lands at 640, so the rect runs from 20 to 1260.
        const Vector2 anchorMin = p.min() + Mul(rt->anchorMin, p.size());
        const Vector2 anchorMax = p.min() + Mul(rt->anchorMax, p.size());
        const Vector2 span = anchorMax - anchorMin;
        const Vector2 size = span + rt->sizeDelta;
        pivotAt = anchorMin + Mul(span, rt->pivot) + rt->anchoredPosition;
        local = {-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y};
    }
    const Transform& t = object.transform();
    // Added before the parent's scale is applied, so the offset is in the parent's units.
    pivotAt += t.localPosition().xy();
    return {parent.origin + Mul(parent.scale, pivotAt), Mul(parent.scale, t.localScale().xy()), local};
}
}  // namespace

Rect RectTransform::rect() const {
    return Place(gameObject()).local;
}

Rect RectTransform::WorldRect() const {
    return WorldRectOf(gameObject());
}

Rect RectTransform::WorldRectOf(const GameObject& object) {
    const Placement p = Place(object);
    Rect r{p.origin.x + p.scale.x * p.local.x, p.origin.y + p.scale.y * p.local.y, p.scale.x * p.local.width,
           p.scale.y * p.local.height};
    // For origin 640, scale -1 and local x -50, width 100, this starts as x 690, width -100 and
    // becomes x 590, width 100.
    if (r.width < 0.0f) {  // mirrored by a negative scale
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0.0f) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

}  // namespace engine
