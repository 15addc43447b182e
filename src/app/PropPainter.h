#pragma once
// Draws the level objects that have no solid shape of their own to picture, in the scene's flat
// vector style: gravity zones (tinted, with arrows drifting the way their gravity pulls), scrolling
// fans and water, path terrain (a plank road along its curve, a faint ghost while hidden, laid out
// as it opens), tilting scenery and the boxes the bike broke through. The solid props (platforms,
// gears, carts, rocks…) are pictures of the look table, drawn with the other level objects.

#include <vector>

#include "app/Looks.h"
#include "app/Painter.h"
#include "app/SceneRenderer.h"

namespace engine {
class Collider2D;
class EdgeCollider2D;
class Runtime;
}  // namespace engine

namespace app {

class PropPainter final {
public:
    explicit PropPainter(Painter& painter) : painter_(painter) {}

    /// Zones behind everything else of the level, in `view`; `time` (seconds) drives the drift.
    void DrawZones(const SceneRenderer::View& view, float time);
    /// Paths, fans, scenery and broken boxes, over the terrain.
    void DrawProps(const SceneRenderer::View& view, const ThemeLook& theme);
    /// The edges this painter draws, which the terrain pass leaves alone.
    static bool PaintsEdge(const engine::EdgeCollider2D& edge);

private:
    void DrawPaths(engine::Runtime& runtime, const ThemeLook& theme);
    void DrawFans(engine::Runtime& runtime, const ThemeLook& theme);
    /// The tilting boards (`LerpMe`).
    void DrawSignboards(engine::Runtime& runtime);
    /// Flimsy boxes the bike broke through.
    void DrawBrokenBoxes(engine::Runtime& runtime);
    void DrawGravityZone(const engine::Collider2D& zone, engine::Vector2 gravity, float time);
    void DrawPath(const engine::EdgeCollider2D* edge, const std::vector<engine::Vector2>& local,
                  const engine::Transform& at, float shown, const ThemeLook& theme);

    Painter& painter_;
    SceneRenderer::View view_;
    std::vector<engine::Vector2> scratch_;
};

}  // namespace app
