/*
 * Looks up the object's RectTransform and adds one if needed, so callers always get a reference.
 */
#include "ui/Graphic.h"

#include "core/GameObject.h"

namespace engine {

RectTransform& Graphic::rectTransform() {
    if (auto* rt = GetComponent<RectTransform>()) return *rt;
    return gameObject().AddComponent<RectTransform>();
}

}  // namespace engine
