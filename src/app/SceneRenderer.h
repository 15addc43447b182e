#pragma once
// Draws the world through the main camera: the sky gradient and the two scrolling layers of the
// level's theme, the terrain chains filled below with a lighter top band, the level's props and
// zones, the finish and checkpoint gates, the wreck of a crash (the thrown rider and the loose wheels,
// marked by WreckPart, in the selected bike's look), and every bike with its rider and boost flame.
//
// The theme is the number of the far layer's texture ("Far/3" → theme 3, wrapping round the
// themes of the look table); without a parallax rig the first theme is used.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/Looks.h"
#include "app/Painter.h"
#include "core/Math.h"
#include "core/Object.h"

namespace engine {
class Camera;
class Collider2D;
class EdgeCollider2D;
class GameObject;
}  // namespace engine

class Bike_Controller;
class WreckPart;

namespace app {

class SceneRenderer final {
public:
    SceneRenderer(Painter& painter, const Looks& looks);

    /// The world as `camera` sees it; only the sky when there is no camera.
    void Draw(const engine::Camera* camera);

    /// Theme number named by a background texture ("Far/12" → 12); 0 for anything else.
    static int ThemeIndexOf(const std::string& texture);

    /// Bike look `lookIndex` in `axle` (rear axle at (0, 0), front axle at (1, 0), y up): wheels of
    /// the given radii (pixels) turned by the given angles (degrees, rear then front), then the frame.
    static void DrawBikeLook(Painter& painter, const Looks& looks, int lookIndex, const PictureFrame& axle,
                             std::array<float, 2> wheelRadii, std::array<float, 2> wheelDegrees);
    /// One wheel of bike `look`: tyre, rim, spokes and hub, `radius` pixels, turned by `degrees`.
    static void DrawWheel(Painter& painter, const BikeLook& look, engine::Vector2 centre, float radius,
                          float degrees);
    /// The seated rider of bike look `lookIndex` in `seat` (units, the seat at the origin, x forward).
    static void DrawRiderLook(Painter& painter, const Looks& looks, int lookIndex, const PictureFrame& seat);
    /// The rider's frame on a bike drawn in `axle` with `wheelbase` units between the axles.
    static PictureFrame SeatFrame(const PictureFrame& axle, float wheelbase);

    /// World → output pixels for one frame.
    struct View {
        engine::Vector2 centre;
        float pixelsPerUnit = 1.0f;
        float width = 0.0f;
        float height = 0.0f;
        engine::Vector2 ToScreen(engine::Vector2 world) const {
            return {width * 0.5f + (world.x - centre.x) * pixelsPerUnit,
                    height * 0.5f - (world.y - centre.y) * pixelsPerUnit};
        }
        float left() const { return centre.x - width * 0.5f / pixelsPerUnit; }
        float right() const { return centre.x + width * 0.5f / pixelsPerUnit; }
    };

private:
    /// A terrain chain in world coordinates, kept while its collider and pose stay the same.
    struct Chain {
        std::vector<engine::Vector2> points;
        std::vector<engine::Vector2> fill;  // triangles of a closed loop
        bool closed = false;
        float minX = 0.0f;
        float maxX = 0.0f;
        uint64_t signature = 0;
        long lastUse = 0;
    };

    void DrawSky(const ThemeLook& theme);
    /// Eases `horizonShift_` towards where the ground under the view's middle is on screen.
    void FollowHorizon(const ThemeLook& theme);
    /// A layer scrolled by `offset` texture widths and moved down by `shift` pixels.
    void DrawLayer(const LayerLook& layer, float offset, float shift);
    void DrawTerrain(const ThemeLook& theme);
    void DrawChain(const Chain& chain, Rgba fill, Rgba top, Rgba outline, bool band);
    /// Level objects; the pieces of a wreck are gathered into `wreck_` instead.
    void DrawLevelObjects(const ThemeLook& theme);
    void DrawWreck();
    void DrawCollider(const engine::Collider2D& collider, const ThemeLook& theme);
    void DrawFinish(engine::Vector2 base, float height);
    void DrawCheckpoint(engine::Vector2 base, float height);
    void DrawBikes();
    void DrawBike(const Bike_Controller& bike, int lookIndex);
    const Chain* ChainOf(const engine::EdgeCollider2D& edge);
    /// Root objects of the player bike rigs, whose parts the bike drawing covers.
    void CollectRigRoots();
    bool InRig(const engine::GameObject& object) const;

    Painter& painter_;
    const Looks& looks_;
    View view_;
    float time_ = 0.0f;          // seconds of real time, for flicker
    float horizonShift_ = 0.0f;  // pixels the layers are moved down to meet the ground
    bool horizonKnown_ = false;
    long frame_ = 0;
    std::unordered_map<uint64_t, Chain> chains_;
    std::unordered_set<uint64_t> rigRoots_;
    struct WreckShape {
        const WreckPart* part;
        const engine::Collider2D* collider;
    };
    std::vector<WreckShape> wreck_;
    std::vector<engine::Vector2> scratch_;
    std::vector<Painter::Column> columns_;
};

}  // namespace app
