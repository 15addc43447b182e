/*
 * Turns shapes into two queues: triangles collect in batch_ across calls, while rectangles collect
 * in rects_ within one call and are drawn before it returns. Curves, strokes and polygons all
 * break down into Triangle, which splits the batch whenever opacity changes. Calls that draw
 * rectangles flush the batch first, so earlier triangles stay underneath. Rectangles then go to
 * SDL or, when translucent and the target allows it, straight into the surface's pixels. Whoever
 * draws to the renderer directly, or ends the frame, has to call Flush first.
 */
#include "app/Painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "services/SdlLibraries.h"

namespace app {

namespace {

using engine::Vector2;

SDL_Color ToSdl(Rgba c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

// Both pointers are borrowed: they are used by nearly every draw and not released here, so they
// must outlive the painter.
Painter::Painter(SDL_Renderer* renderer, SDL_Surface* target) : renderer_(renderer), target_(target) {
    RefreshSize();
    batch_.reserve(8192);
}

// Draws nothing: triangles still in the batch are dropped unless Flush was called before.
Painter::~Painter() = default;

void Painter::RefreshSize() {
    engine::Sdl().RenderGetLogicalSize(renderer_, &width_, &height_);
    // SDL reports a logical size of 0 by 0 when none is set; the real output size is used then.
    if (width_ == 0 || height_ == 0) engine::Sdl().GetRendererOutputSize(renderer_, &width_, &height_);
}

void Painter::Clear(Rgba colour) {
    // Triangles still waiting would be covered by the clear anyway, so they are dropped instead of
    // drawn.
    batch_.clear();
    engine::Sdl().SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    engine::Sdl().SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    engine::Sdl().RenderClear(renderer_);
}

// Each band takes the colour at its middle. From y0 = 0 to y1 = 10 with bands of 4, the bands
// start at 0, 4 and 8, are 4, 4 and 2 pixels high, and mix at t = 0.2, 0.6 and 1.0. Alpha is
// written as 255 whatever the colours say. `band` must be at least 1, since the loop advances by
// it.
void Painter::VerticalGradient(float y0, float y1, Rgba top, Rgba bottom, int band) {
    Flush();
    engine::Sdl().SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const int from = static_cast<int>(std::floor(y0)), to = static_cast<int>(std::ceil(y1));
    // At least one pixel, so a flat or reversed range does not divide by zero or a negative span.
    const float span = std::max(1.0f, y1 - y0);
    for (int y = from; y < to; y += band) {
        const float t = std::clamp((static_cast<float>(y) + band * 0.5f - y0) / span, 0.0f, 1.0f);
        // The added 0.5 rounds to the nearest value instead of down: 100 towards 200 at t = 0.2
        // gives 120.
        const auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t + 0.5f); };
        engine::Sdl().SetRenderDrawColor(renderer_, mix(top.r, bottom.r), mix(top.g, bottom.g),
                                         mix(top.b, bottom.b), 255);
        const SDL_Rect rect{0, y, width_, std::min(band, to - y)};
        engine::Sdl().RenderFillRect(renderer_, &rect);
    }
}

void Painter::FillRect(float x, float y, float w, float h, Rgba colour) {
    Flush();
    rects_.push_back({x, y, w, h});
    FlushRects(colour);
}

void Painter::Columns(std::span<const Column> columns, Rgba colour) {
    Flush();
    // Caps first into the batch; the rectangles below them never overlap them.
    for (const Column& c : columns) {
        // y grows downwards, so the lower corner has the larger value. With y0 = 100 and y1 = 90
        // the cap is (x0, 100), (x1, 90), (x1, 100), its right angle under the higher corner.
        const float low = std::max(c.y0, c.y1), high = std::min(c.y0, c.y1);
        // The cap: from the top edge down to the lower corner's height, under the higher corner.
        if (low - high > 0.05f)
            Triangle({c.x0, c.y0}, {c.x1, c.y1}, {c.y0 < c.y1 ? c.x0 : c.x1, low}, colour);
    }
    // The rectangles under the caps, merged where neighbours share height: SDL fills a wide row with
    // wide stores but a narrow one pixel by pixel, so one wide rectangle beats many thin ones.
    size_t first = 0;
    // Runs one step past the end so that the last run is queued too; the size test comes first and
    // keeps that step from reading beyond the span. Only neighbours in the span are compared, so
    // columns have to come in order from left to right to merge.
    for (size_t i = 1; i <= columns.size(); ++i) {
        const bool touching = i < columns.size() &&
                              std::fabs(std::min(columns[i].x0, columns[i].x1) -
                                        std::max(columns[i - 1].x0, columns[i - 1].x1)) < 0.5f &&
                              columns[i].bottom == columns[first].bottom;
        if (touching) continue;
        QueueColumnRects(columns.subspan(first, i - first), columns[first].bottom);
        first = i;
    }
    // The caps must leave the batch before the rectangles are drawn, because FlushRects does not
    // touch the batch.
    Flush();
    FlushRects(colour);
}

// Takes one rectangle as wide as the run from its lowest corner down to `floor`, then repeats for
// each half above it. Two columns with tops 100 to 90 and 80 to 85 over a floor of 200 give one
// rectangle from 100 to 200 across both, nothing more for the first, and one from 85 to 100 for
// the second.
void Painter::QueueColumnRects(std::span<const Column> run, float floor) {
    if (run.empty()) return;
    float left = 1e9f, right = -1e9f, lowest = -1e9f;
    for (const Column& c : run) {
        left = std::min({left, c.x0, c.x1});
        right = std::max({right, c.x0, c.x1});
        lowest = std::max(lowest, std::max(c.y0, c.y1));
    }
    // Every column of the run reaches down from `lowest` at least: one rectangle across them all,
    // then each half on its own above it. Widened to whole pixels: the columns are opaque, so an
    // overlap costs nothing and a seam would show.
    if (lowest < floor) {
        const float x0 = std::floor(left), x1 = std::ceil(right);
        const float y0 = std::floor(lowest), y1 = std::ceil(floor);
        rects_.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    if (run.size() == 1) return;
    const size_t half = run.size() / 2;
    // What lies below `lowest` is filled by now, so the halves stop there. The minimum keeps the
    // old floor when this run had nothing to fill.
    QueueColumnRects(run.first(half), std::min(floor, lowest));
    QueueColumnRects(run.subspan(half), std::min(floor, lowest));
}

void Painter::Push(Vector2 p, SDL_Color colour, std::vector<SDL_Vertex>& batch) {
    batch.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, colour, SDL_FPoint{0.0f, 0.0f}});
}

void Painter::Triangle(Vector2 a, Vector2 b, Vector2 c, Rgba colour) {
    // Returns before the opacity check, so an invisible triangle does not split the batch.
    if (colour.a == 0) return;
    const bool translucent = colour.a != 255;
    if (translucent != batchTranslucent_) {
        // Flush picks the blend mode from batchTranslucent_, so the waiting triangles have to go
        // out before the flag changes.
        Flush();
        batchTranslucent_ = translucent;
    }
    const SDL_Color sdl = ToSdl(colour);
    Push(a, sdl, batch_);
    Push(b, sdl, batch_);
    Push(c, sdl, batch_);
}

void Painter::Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Rgba colour) {
    Triangle(a, b, c, colour);
    Triangle(a, c, d, colour);
}

void Painter::ConvexPolygon(std::span<const Vector2> points, Rgba colour) {
    // Fewer than three points draw nothing.
    for (size_t i = 2; i < points.size(); ++i) Triangle(points[0], points[i - 1], points[i], colour);
}

void Painter::Triangles(std::span<const Vector2> points, Rgba colour) {
    // One or two points left over at the end are ignored.
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        Triangle(points[i], points[i + 1], points[i + 2], colour);
}

int Painter::Segments(float radius) {
    // A radius of 5 gives 4, raised to 8; 30 gives 24; 100 gives 80, cut to 40.
    return std::clamp(static_cast<int>(radius * 0.8f), 8, 40);
}

void Painter::Circle(Vector2 centre, float radius, Rgba colour) {
    if (radius <= 0.25f) return;
    const int n = Segments(radius);
    Vector2 previous{centre.x + radius, centre.y};
    for (int i = 1; i <= n; ++i) {
        // Computed from `i` each time instead of adding up steps, so rounding does not build up
        // and the last corner meets the first.
        const float angle = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        const Vector2 next{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
        Triangle(centre, previous, next, colour);
        previous = next;
    }
}

void Painter::Ring(Vector2 centre, float inner, float outer, Rgba colour) {
    if (outer <= inner || outer <= 0.25f) return;
    // Counted for the outer edge, the longer one; the inner edge shares the same angles so that
    // the quads meet.
    const int n = Segments(outer);
    for (int i = 0; i < n; ++i) {
        const float a0 = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = 2.0f * engine::Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(n);
        const Vector2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        Quad(centre + d0 * inner, centre + d0 * outer, centre + d1 * outer, centre + d1 * inner, colour);
    }
}

void Painter::Pie(Vector2 centre, float radius, float startDegrees, float sweepDegrees, Rgba colour) {
    if (radius <= 0.25f || sweepDegrees == 0.0f) return;
    // The slice gets its share of a full circle's corners: radius 50 has 40, so a 90 degree sweep
    // gets 10. The absolute value lets a negative sweep turn the other way.
    const int n = std::max(2, static_cast<int>(Segments(radius) * std::fabs(sweepDegrees) / 360.0f));
    const auto at = [&](float degrees) {
        const float rad = degrees * engine::Mathf::Deg2Rad;
        // Sine for x and minus cosine for y put 0 degrees at the top and 90 at the right, as y
        // points down.
        return Vector2{centre.x + radius * std::sin(rad), centre.y - radius * std::cos(rad)};
    };
    Vector2 previous = at(startDegrees);
    for (int i = 1; i <= n; ++i) {
        const Vector2 next = at(startDegrees + sweepDegrees * static_cast<float>(i) / static_cast<float>(n));
        Triangle(centre, previous, next, colour);
        previous = next;
    }
}

void Painter::Line(Vector2 a, Vector2 b, float width, Rgba colour, bool capped) {
    Vector2 along = b - a;
    const float length = along.magnitude();
    // Also keeps the division below away from zero; a stroke without length draws nothing, not
    // even its caps.
    if (length < 1e-3f || width <= 0.0f) return;
    along = along / length;
    const Vector2 side = Vector2{-along.y, along.x} * (width * 0.5f);
    // The caps are square: a stroke 10 wide from x = 0 to 100 covers -5 to 105.
    if (capped) {
        a -= along * (width * 0.5f);
        b += along * (width * 0.5f);
    }
    Quad(a + side, b + side, b - side, a - side, colour);
}

void Painter::Outline(std::span<const Vector2> points, float width, Rgba colour) {
    // The modulo joins the last point back to the first.
    for (size_t i = 0; i < points.size(); ++i)
        Line(points[i], points[(i + 1) % points.size()], width, colour);
}

// Expects the caller to have flushed the batch. Every path that draws also empties rects_, so the
// next call's rectangles do not pick up this colour. If the surface cannot be locked, SDL's own
// fill takes over.
void Painter::FlushRects(Rgba colour) {
    if (rects_.empty()) return;
    if (colour.a != 255 && CanBlendIntoTarget()) {
        engine::Sdl().RenderFlush(renderer_);  // what was asked for before lands first
        if (engine::Sdl().LockSurface(target_) == 0) {
            for (const SDL_FRect& rect : rects_) BlendIntoTarget(rect, colour);
            engine::Sdl().UnlockSurface(target_);
            rects_.clear();
            return;
        }
    }
    engine::Sdl().SetRenderDrawBlendMode(renderer_,
                                         colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    engine::Sdl().SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    engine::Sdl().RenderFillRectsF(renderer_, rects_.data(), static_cast<int>(rects_.size()));
    rects_.clear();
}

bool Painter::CanBlendIntoTarget() const {
    if (!target_ || target_->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        engine::Sdl().RenderIsClipEnabled(renderer_))
        return false;
    // SDL applies scale and viewport offset to what it draws, but pixels written directly would
    // miss both and land elsewhere.
    float scaleX = 0.0f, scaleY = 0.0f;
    engine::Sdl().RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_Rect viewport{};
    engine::Sdl().RenderGetViewport(renderer_, &viewport);
    return scaleX == 1.0f && scaleY == 1.0f && viewport.x == 0 && viewport.y == 0;
}

void Painter::BlendIntoTarget(const SDL_FRect& rect, Rgba colour) {
    // Whole pixels as SDL's software renderer takes a rectangle: truncated, at least one pixel.
    const int x0 = std::max(0, static_cast<int>(rect.x)), y0 = std::max(0, static_cast<int>(rect.y));
    // The right edge is measured from the unclipped left one, so a part off the surface is cut
    // away and not shifted in: x = -5 with w = 20 covers pixels 0 to 14.
    const int x1 = std::min(target_->w, static_cast<int>(rect.x) + std::max(1, static_cast<int>(rect.w)));
    const int y1 = std::min(target_->h, static_cast<int>(rect.y) + std::max(1, static_cast<int>(rect.h)));
    if (x1 <= x0 || y1 <= y0) return;
    // SDL's blend: each channel c becomes c * (255 - a) / 255 + colour * a / 255 (alpha too, with a
    // itself), in integers. A pixel's bytes lie in memory as B, G, R, A; x / 255 for x up to 255 * 255
    // is (x + 1 + (x >> 8)) >> 8, which the compiler turns into wide vector steps.
    const uint16_t keep = static_cast<uint16_t>(255 - colour.a);
    const auto premultiplied = [&](uint8_t c) { return static_cast<uint8_t>(c * colour.a / 255); };
    const std::array<uint8_t, 4> pixelAdd = {premultiplied(colour.b), premultiplied(colour.g),
                                             premultiplied(colour.r), colour.a};
    constexpr int kChunk = 64;  // bytes: sixteen pixels
    std::array<uint8_t, kChunk> add{};
    // The four channel values repeat through the chunk. Its length is a multiple of 4, so each
    // chunk starts at a pixel's first byte.
    for (int i = 0; i < kChunk; ++i) add[i] = pixelAdd[i % 4];
    const auto blend = [keep](uint8_t c, uint8_t plus) {
        // At most 255 * 255 = 65025, which fits 16 bits. The two rounded-down shares add up to 255
        // at most, so the final sum does not wrap.
        const uint16_t scaled = static_cast<uint16_t>(c * keep);
        return static_cast<uint8_t>(((scaled + 1 + (scaled >> 8)) >> 8) + plus);
    };
    const int bytes = (x1 - x0) * 4;
    for (int y = y0; y < y1; ++y) {
        // Rows are `pitch` bytes apart, which can be more than the width times 4.
        uint8_t* row =
            static_cast<uint8_t*>(target_->pixels) + static_cast<ptrdiff_t>(y) * target_->pitch + x0 * 4;
        int at = 0;
        for (; at + kChunk <= bytes; at += kChunk) {
            uint8_t* chunk = row + at;
            for (int i = 0; i < kChunk; ++i) chunk[i] = blend(chunk[i], add[i]);
        }
        // The rest of the row: 70 pixels are 280 bytes, four chunks take 256, and 24 bytes remain.
        // `at` is a multiple of 64 on entry, so `at % 4` still names the right channel.
        for (; at < bytes; ++at) row[at] = blend(row[at], pixelAdd[at % 4]);
    }
}

void Painter::RoundedRect(float x, float y, float w, float h, float radius, Rgba colour) {
    RoundedBand(x, y, w, h, radius, 0.0f, colour);
}

void Painter::RoundedRim(float x, float y, float w, float h, float radius, float width, Rgba colour) {
    // Grows the rect by `width` on each side and the radius with it, so that taking the band off
    // again in RoundedBand leads back to the given rect and radius.
    RoundedBand(x - width, y - width, w + 2.0f * width, h + 2.0f * width, radius + width, width, colour);
}

void Painter::RoundedBand(float x, float y, float w, float h, float radius, float band, Rgba colour) {
    if (w <= 0.0f || h <= 0.0f || colour.a == 0) return;
    // Row by row as rectangles, rows of equal spans merged: SDL's software renderer fills rectangles
    // fast and exactly (triangles would cost their whole bounding box and can leave hairline gaps
    // that show through a translucent panel).
    Flush();
    // At most half the shorter side, or the corners would overlap: a 100 by 20 rect with radius 50
    // gets 10.
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const float innerRadius = std::max(0.0f, radius - band);
    // A band too thick to leave a hole fills the whole shape.
    const bool hollow = band > 0.0f && w > 2.0f * band && h > 2.0f * band;
    // The span [left, right) of a rounded rect in the row whose centre is at `py`; empty outside it.
    const auto span = [](float rx, float ry, float rw, float rh, float r,
                         float py) -> std::pair<float, float> {
        if (py < ry || py >= ry + rh) return {0.0f, 0.0f};
        // How far the row lies inside a corner's height, 0 along the straight sides. With r = 10
        // and the first row's centre at 0.5, d is 9.5 and the inset about 6.9, so a 100 wide rect
        // starting at 0 spans 7 to 93.
        float d = 0.0f;
        if (py < ry + r) d = ry + r - py;
        if (py > ry + rh - r) d = py - (ry + rh - r);
        const float inset = r - std::sqrt(std::max(0.0f, r * r - d * d));
        return {std::round(rx + inset), std::round(rx + rw - inset)};
    };
    const int top = static_cast<int>(std::round(y)), bottom = static_cast<int>(std::round(y + h));
    SDL_FRect pending[2]{};
    int pendingCount = 0;
    for (int row = top; row < bottom; ++row) {
        const float py = static_cast<float>(row) + 0.5f;
        const auto outer = span(x, y, w, h, radius, py);
        std::pair<float, float> spans[2] = {outer, {0.0f, 0.0f}};
        if (hollow && outer.second > outer.first) {
            // Empty for rows within the top and bottom bands, which keep the full outer span; the
            // rows between split into a left and a right piece.
            const auto inner = span(x + band, y + band, w - 2.0f * band, h - 2.0f * band, innerRadius, py);
            if (inner.second > inner.first) {
                spans[0] = {outer.first, inner.first};
                spans[1] = {inner.second, outer.second};
            }
        }
        SDL_FRect parts[2]{};
        int count = 0;
        for (const auto& [left, right] : spans)
            if (right > left) parts[count++] = {left, static_cast<float>(row), right - left, 1.0f};
        // Extend the rectangles of the row above when this row's spans are the same.
        bool same = count == pendingCount;
        for (int i = 0; same && i < count; ++i)
            same = pending[i].x == parts[i].x && pending[i].w == parts[i].w;
        if (same) {
            for (int i = 0; i < count; ++i) pending[i].h += 1.0f;
            continue;
        }
        // The spans changed, so the rectangles built so far are complete. A row without spans ends
        // them as well, so nothing is stretched across a gap.
        for (int i = 0; i < pendingCount; ++i) rects_.push_back(pending[i]);
        pendingCount = count;
        for (int i = 0; i < count; ++i) pending[i] = parts[i];
    }
    // The last group has no differing row after it to push it out.
    for (int i = 0; i < pendingCount; ++i) rects_.push_back(pending[i]);
    // No two of these rectangles overlap, so a translucent colour is blended once per pixel.
    FlushRects(colour);
}

void Painter::DrawPicture(const Picture& picture, const PictureFrame& frame, const PartColour& colour,
                          float outline) {
    // Circles and strokes take the mean scale, so a circle stays round even when the frame's axes
    // differ in length; polygon points follow the axes exactly.
    const float scale = frame.Scale();
    for (const LookPart& part : picture) {
        const Rgba fill = colour(part);
        // A part whose colour is fully transparent loses its rim too.
        if (fill.a == 0) continue;
        const bool rim = part.outline && outline > 0.0f;
        const Rgba dark = Shade(fill, 0.55f);
        switch (part.shape) {
            case PartShape::Polygon: {
                scratch_.clear();
                for (const Vector2& p : part.points) scratch_.push_back(frame.Map(p));
                // The stroke is centred on the edge and the fill then covers its inner half, hence
                // twice the width: an outline of 2 draws 4 pixels and leaves 2 showing.
                if (rim) Outline(scratch_, outline * 2.0f, dark);
                for (size_t i = 0; i + 2 < part.triangles.size(); i += 3)
                    Triangle(frame.Map(part.triangles[i]), frame.Map(part.triangles[i + 1]),
                             frame.Map(part.triangles[i + 2]), fill);
                break;
            }
            case PartShape::Circle: {
                const Vector2 centre = frame.Map(part.centre);
                const float radius = part.radius * scale;
                if (rim) Circle(centre, radius + outline, dark);
                Circle(centre, radius, fill);
                break;
            }
            case PartShape::Line: {
                const Vector2 a = frame.Map(part.points[0]), b = frame.Map(part.points[1]);
                const float width = part.width * scale;
                // Caps reach out by half the width, so the wider stroke shows the rim at the ends
                // as well as along the sides.
                if (rim) Line(a, b, width + outline * 2.0f, dark);
                Line(a, b, width, fill);
                break;
            }
        }
    }
}

void Painter::Flush() {
    if (batch_.empty()) return;
    // With no texture, SDL_RenderGeometry blends by the renderer's draw mode, which a rectangle
    // draw may have changed since, so it is set for each batch.
    engine::Sdl().SetRenderDrawBlendMode(renderer_,
                                         batchTranslucent_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    engine::Sdl().RenderGeometry(renderer_, nullptr, batch_.data(), static_cast<int>(batch_.size()), nullptr,
                                 0);
    batch_.clear();
}

}  // namespace app
