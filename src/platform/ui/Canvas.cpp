/*
 * Converts window pixels to canvas units and finds which control lies under a point. Draw order is
 * the shared basis: graphics are gathered depth-first, root canvases are sorted, and the hit test
 * walks the same sequence. A click then climbs from the front graphic to its nearest Selectable.
 * Scale and lists are worked out again on each call, so a query costs a full walk of the tree.
 */
#include "ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Runtime.h"
#include "ui/Button.h"
#include "ui/Graphic.h"
#include "ui/Selectable.h"

namespace engine {

namespace {
// Adds an object's own graphics before its children's; an inactive or doomed object cuts off its
// whole subtree.
void CollectGraphics(const GameObject& object, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy() || object.destroyRequested()) return;
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->isActiveAndEnabled() && !g->destroyRequested()) out.push_back(g);
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) CollectGraphics(t.GetChild(i).gameObject(), out);
}
}  // namespace

Vector2 Canvas::ScreenSize() {
    return screenSize_.get();
}

void Canvas::SetScreenSize(Vector2 pixels) {
    // The floor of one pixel keeps a zero size out of the logarithms in scaleFactor().
    screenSize_ = Vector2{std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
}

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const Vector2 screen = ScreenSize();
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel: a window twice as wide and half as high as
    // the reference gives Lerp(1, -1, 0.5) = 0, so scale 1, where averaging the ratios would give
    // 1.25.
    return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

Vector2 Canvas::size() const {
    return ScreenSize() / scaleFactor();
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPixels) const {
    const float scale = scaleFactor();
    // Window y runs down and canvas y up, so it is flipped before scaling: in a window 1440 pixels
    // high at scale 2, y = 1440 becomes 0 and y = 0 becomes 720.
    return {screenPixels.x / scale, (ScreenSize().y - screenPixels.y) / scale};
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    // The search starts at the parent because one from this object would find this canvas itself.
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    CollectGraphics(gameObject(), out);
    return out;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> canvases;
    if (!Runtime::Exists()) return canvases;
    for (Canvas* c : Runtime::Current().FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

Selectable* Canvas::RaycastSelectable(Vector2 canvasPoint) {
    const Graphic* front = nullptr;
    // There is no early exit: a later match is drawn over an earlier one, so the last hit has to
    // win.
    for (const Canvas* canvas : RootCanvasesInDrawOrder())
        for (const Graphic* g : canvas->GraphicsInDrawOrder())
            if (g->raycastTarget && g->WorldRect().Contains(canvasPoint)) front = g;
    if (!front) return nullptr;
    Selectable* control = front->gameObject().GetComponentInParent<Selectable>();
    return control && control->IsInteractable() ? control : nullptr;
}

Button* Canvas::ButtonAt(Vector2 canvasPoint) {
    return dynamic_cast<Button*>(RaycastSelectable(canvasPoint));
}

Selectable* Canvas::Click(Vector2 canvasPoint) {
    Selectable* control = RaycastSelectable(canvasPoint);
    if (control) control->OnPointerClick(canvasPoint);
    return control;
}

}  // namespace engine
