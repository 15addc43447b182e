#pragma once
// An orthographic 2D camera: the window shows the world rectangle centred on the camera object's
// world position, `orthographicSize` units from the centre to the top edge, at the screen's aspect.
// The camera never tilts: its object's rotation is ignored.
//
// Screen points are in pixels with the origin at the top-left corner and y growing downwards, as the
// window and its mouse and touch events report them.

#include "core/Component.h"
#include "core/Math.h"

namespace engine {

class Camera final : public Behaviour {
public:
    /// The screen the game is laid out for (pixels).
    static constexpr int kDefaultPixelWidth = 1280;
    static constexpr int kDefaultPixelHeight = 720;

    /// A world-space rectangle: lower-left corner and size (units).
    struct ViewRect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        float xMax() const { return x + width; }
        float yMax() const { return y + height; }
        bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    };

    /// The camera the window draws through: the first active, enabled camera on an object tagged
    /// "MainCamera", else the first active, enabled camera; nullptr when there is none.
    static Camera* main();

    /// Width over height of the screen.
    float aspect() const;
    /// The world rectangle the screen shows.
    ViewRect viewRect() const;
    /// Pixels (top-left origin, y down) of a world point; z is ignored.
    Vector2 WorldToScreenPoint(const Vector3& world) const;
    /// World point under a screen pixel, at the camera's own z.
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    /// Pixels per world unit at the current size.
    float PixelsPerUnit() const;

    /// Half the view height in world units (the zoom); kept above a small positive minimum when used.
    float orthographicSize = 5.0f;
    /// Screen size in pixels the conversions use; the front end sets the window's size here.
    int pixelWidth = kDefaultPixelWidth;
    int pixelHeight = kDefaultPixelHeight;

private:
    float SafeSize() const;
};

}  // namespace engine
