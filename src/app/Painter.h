#pragma once
// Filled shapes on an SDL_Renderer, in screen pixels (origin top-left, y down). Triangles are
// gathered into one vertex batch and handed to SDL_RenderGeometry in as few calls as possible; the
// batch is flushed before anything else draws (textures, rectangles) so the order stays as called.
// Opaque and translucent triangles go in separate calls because SDL's software renderer fills an
// opaque triangle much faster without blending. Given the surface a software renderer draws into,
// translucent rectangles (backdrops, panels) are blended into it directly, to the same pixels SDL's
// own rectangle blend gives but several times faster: a full-screen backdrop costs a fraction of a
// millisecond instead of the better part of a frame's budget.

#include <SDL.h>

#include <functional>
#include <span>
#include <vector>

#include "app/Looks.h"
#include "core/Math.h"

namespace app {

/// Where a picture lands: a frame point (x, y) goes to origin + x·axisX + y·axisY (pixels).
struct PictureFrame {
    engine::Vector2 origin;
    engine::Vector2 axisX{1.0f, 0.0f};
    engine::Vector2 axisY{0.0f, -1.0f};

    engine::Vector2 Map(engine::Vector2 p) const { return origin + axisX * p.x + axisY * p.y; }
    /// Pixels per frame unit (the mean of both axes).
    float Scale() const { return (axisX.magnitude() + axisY.magnitude()) * 0.5f; }
};

/// The colour a part is drawn in (its role resolved by the picture's owner).
using PartColour = std::function<Rgba(const LookPart&)>;

class Painter final {
public:
    /// `target`: the surface `renderer` draws into when it is SDL's software renderer on a surface
    /// (screenshots, benches); nullptr otherwise.
    explicit Painter(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    /// Output size in pixels (the renderer's logical size when it has one).
    int width() const { return width_; }
    int height() const { return height_; }
    /// Reads the output size again (after a window resize).
    void RefreshSize();

    void Clear(Rgba colour);
    /// Horizontal bands from `top` colour at y0 to `bottom` at y1, `band` pixels each.
    void VerticalGradient(float y0, float y1, Rgba top, Rgba bottom, int band = 4);
    void FillRect(float x, float y, float w, float h, Rgba colour);

    /// A strip between x0 and x1 whose top runs from y0 to y1 and whose sides drop straight to `bottom`.
    struct Column {
        float x0, y0, x1, y1, bottom;
    };
    /// Opaque columns in one colour (backgrounds, ground fill): the part below both top corners is
    /// filled as rectangles, which SDL's software renderer fills far faster than triangles, and only
    /// the sloped cap as triangles. Draws in order with everything else.
    void Columns(std::span<const Column> columns, Rgba colour);

    void Triangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, Rgba colour);
    void Quad(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Vector2 d, Rgba colour);
    /// A convex polygon as a fan from its first corner.
    void ConvexPolygon(std::span<const engine::Vector2> points, Rgba colour);
    /// Triangles given three points at a time.
    void Triangles(std::span<const engine::Vector2> points, Rgba colour);
    void Circle(engine::Vector2 centre, float radius, Rgba colour);
    /// A ring between `inner` and `outer` radii.
    void Ring(engine::Vector2 centre, float inner, float outer, Rgba colour);
    /// A pie slice from `startDegrees` turning `sweepDegrees` (clockwise on screen when positive), 0 = up.
    void Pie(engine::Vector2 centre, float radius, float startDegrees, float sweepDegrees, Rgba colour);
    /// A straight stroke `width` pixels wide; `capped` extends it by half the width at both ends.
    void Line(engine::Vector2 a, engine::Vector2 b, float width, Rgba colour, bool capped = true);
    /// The closed outline of a polygon as capped strokes centred on its edges.
    void Outline(std::span<const engine::Vector2> points, float width, Rgba colour);
    void RoundedRect(float x, float y, float w, float h, float radius, Rgba colour);
    /// A rim `width` pixels wide just outside the rounded rect (x, y, w, h, radius); inside stays untouched,
    /// so a translucent panel over it is not darkened twice.
    void RoundedRim(float x, float y, float w, float h, float radius, float width, Rgba colour);
    /// Every part of `picture`, back to front, each with a rim `outline` pixels wide in a darker
    /// shade of its colour (parts marked without outline get none).
    void DrawPicture(const Picture& picture, const PictureFrame& frame, const PartColour& colour,
                     float outline);

    /// Hands the gathered triangles to SDL. Called by every non-triangle draw and by the frame's end.
    void Flush();

private:
    void Push(engine::Vector2 p, SDL_Color colour, std::vector<SDL_Vertex>& batch);
    /// A rounded rect filled (`band` 0) or only its outer `band` pixels.
    void RoundedBand(float x, float y, float w, float h, float radius, float band, Rgba colour);
    /// Draws the rectangles gathered in rects_ in one colour, in one SDL_RenderFillRectsF call, or
    /// blended into the target surface.
    void FlushRects(Rgba colour);
    /// Whether translucent rectangles can be blended straight into target_: an ARGB8888 surface the
    /// renderer draws into unscaled and unclipped from its top-left corner.
    bool CanBlendIntoTarget() const;
    /// Blends `colour` over the target's pixels in `rect` (whole pixels, as SDL's rectangle fill takes it).
    void BlendIntoTarget(const SDL_FRect& rect, Rgba colour);
    /// The rectangles of touching columns down to `floor`, halving the run each level.
    void QueueColumnRects(std::span<const Column> run, float floor);
    /// Corner count for a circle of `radius` pixels: fewer for small ones.
    static int Segments(float radius);

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    int width_ = 0;
    int height_ = 0;
    std::vector<SDL_Vertex> batch_;
    bool batchTranslucent_ = false;
    std::vector<engine::Vector2> scratch_;
    std::vector<SDL_FRect> rects_;
};

}  // namespace app
