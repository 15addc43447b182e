#pragma once
// Base of everything a canvas draws (Image, Text): a colour and whether it catches presses.

#include "core/Component.h"
#include "core/Math.h"
#include "ui/RectTransform.h"

namespace engine {

class Graphic : public Behaviour {
public:
    /// The object's RectTransform, added when it has none yet.
    RectTransform& rectTransform();
    /// Where it is drawn, in canvas units.
    Rect WorldRect() const { return RectTransform::WorldRectOf(gameObject()); }

    /// Tint (or fill colour with no sprite); alpha 0 hides it but it still catches presses.
    Color color = Color::White();
    /// Whether presses stop at it (and reach the control it belongs to).
    bool raycastTarget = true;

protected:
    Graphic() = default;
};

}  // namespace engine
