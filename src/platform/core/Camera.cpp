/*
 * Picks the main camera and converts between world units and screen pixels. Both conversions take
 * their scale and edges from the same clamped size, so they undo each other in x and y up to
 * rounding. Zero or negative dimensions never reach a division.
 */
#include "core/Camera.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Runtime.h"

namespace engine {

namespace {
// A zero or negative size would divide by zero in the conversions (units).
constexpr float kMinSize = 1e-3f;
}  // namespace

Camera* Camera::main() {
    Camera* firstEnabled = nullptr;
    for (Camera* camera : Runtime::Current().FindObjectsOfType<Camera>()) {
        if (!camera->isActiveAndEnabled()) continue;
        if (camera->CompareTag("MainCamera")) return camera;
        // Keep searching after this fallback, because a tagged camera later in the list takes
        // precedence.
        if (!firstEnabled) firstEnabled = camera;
    }
    return firstEnabled;
}

float Camera::aspect() const {
    return static_cast<float>(std::max(pixelWidth, 1)) / static_cast<float>(std::max(pixelHeight, 1));
}

float Camera::SafeSize() const {
    return std::max(orthographicSize, kMinSize);
}

Camera::ViewRect Camera::viewRect() const {
    const Vector3 centre = transform().position();
    const float halfHeight = SafeSize();
    const float halfWidth = halfHeight * aspect();
    return {centre.x - halfWidth, centre.y - halfHeight, 2.0f * halfWidth, 2.0f * halfHeight};
}

float Camera::PixelsPerUnit() const {
    return static_cast<float>(std::max(pixelHeight, 1)) / (2.0f * SafeSize());
}

Vector2 Camera::WorldToScreenPoint(const Vector3& world) const {
    const ViewRect view = viewRect();
    const float ppu = PixelsPerUnit();
    // With the camera at the origin, size 5 and 1280x720 pixels, the scale is 72, so world (1, 2)
    // lands at (712, 216). Subtracting from yMax flips y.
    return {(world.x - view.x) * ppu, (view.yMax() - world.y) * ppu};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const ViewRect view = viewRect();
    const float ppu = PixelsPerUnit();
    return {view.x + screen.x / ppu, view.yMax() - screen.y / ppu, transform().position().z};
}

}  // namespace engine
