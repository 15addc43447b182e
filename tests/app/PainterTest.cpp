// The painter's own blend into a software renderer's surface against SDL's blend of the same shapes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "app/Painter.h"

namespace {

struct SurfaceDeleter {
    // SDL allocates its surfaces, so they must go back through its own free function, not
    // `delete`.
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

constexpr int kWidth = 320, kHeight = 180;

/// A surface of every colour and alpha mixed, the same each time.
Surface NoiseSurface() {
    // At 32 bits a pixel a row is exactly 320 * 4 = 1280 bytes with no padding, which lets the
    // pixels be walked as one flat array here and in the comparisons.
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    // The multiplier is odd, so no two indices give the same value modulo 2^32; unsigned
    // wrap-around is well defined. Pixel 0 is 0, pixel 1 is 0x9E3779B1.
    for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = static_cast<uint32_t>(i) * 2654435761u;
    return surface;
}

/// Runs `draw` on a painter over a noise surface, blending into it directly or through SDL.
Surface Drawn(bool direct, const std::function<void(app::Painter&)>& draw) {
    Surface surface = NoiseSurface();
    // Declared after the surface it draws into, so it is destroyed first; it does not own that
    // surface.
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateSoftwareRenderer(surface.get()));
    {
        app::Painter painter(renderer.get(), direct ? surface.get() : nullptr);
        draw(painter);
        // The painter hands over what it still holds before SDL runs its own queue; the pixels are
        // complete only after both.
        painter.Flush();
        SDL_RenderFlush(renderer.get());
    }
    return surface;
}

TEST(PainterTest, TranslucentRectanglesBlendedIntoTheSurfaceMatchSdlsOwnBlend) {
    struct Case {
        const char* name;
        std::function<void(app::Painter&)> draw;
        bool changesThePicture = true;
    };
    const Case cases[] = {
        {"a backdrop over everything",
         [](app::Painter& p) {
             p.FillRect(0, 0, kWidth, kHeight, {10, 20, 40, 140});
         }},
        {"fractional edges",
         [](app::Painter& p) {
             // Covers x 12.6 to 113.5 and y 7.3 to 40.5, so no edge falls on a pixel boundary.
             p.FillRect(12.6f, 7.3f, 100.9f, 33.2f, {200, 90, 30, 77});
         }},
        {"hanging off every side",
         [](app::Painter& p) {
             p.FillRect(-20, -5, 60, 40, {255, 255, 255, 200});
             // Starts at (289.5, 169.5) and runs past the right and bottom edges, with the
             // smallest alpha that is not zero.
             p.FillRect(kWidth - 30.5f, kHeight - 10.5f, 80, 80, {0, 0, 0, 1});
         }},
        {"thinner than a pixel",
         [](app::Painter& p) {
             p.FillRect(40, 50, 0.4f, 90, {255, 0, 255, 254});
         }},
        {"nothing left on the surface",
         [](app::Painter& p) {
             // Starts at x = 325, past the 320 columns, so the noise must stay as it was.
             p.FillRect(kWidth + 5, 10, 20, 20, {9, 9, 9, 90});
         },
         false},
        {"rounded panels, their rims and shadows",
         [](app::Painter& p) {
             p.RoundedRect(30, 40, 200, 90, 22, {0, 0, 0, 70});
             p.RoundedRim(50.5f, 60.5f, 120, 60, 12, 2, {40, 60, 90, 180});
             p.RoundedRect(50.5f, 60.5f, 120, 60, 12, {255, 255, 255, 28});
         }},
        {"in order with opaque shapes drawn before and after",
         [](app::Painter& p) {
             // All five shapes cover the pixel at (70, 70), so drawing any translucent one out of
             // turn would show there.
             p.FillRect(0, 0, 100, 100, {30, 200, 60, 255});
             p.Triangle({0, 0}, {150, 0}, {0, 150}, {250, 10, 10, 255});
             p.FillRect(20, 20, 200, 120, {0, 0, 80, 128});
             p.FillRect(60, 60, 50, 50, {255, 255, 0, 255});
             p.FillRect(50, 50, 120, 60, {255, 255, 255, 60});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Surface sdl = Drawn(false, c.draw);
        const Surface direct = Drawn(true, c.draw);
        int differing = 0;
        const auto* a = static_cast<const uint32_t*>(sdl->pixels);
        const auto* b = static_cast<const uint32_t*>(direct->pixels);
        // Exact equality with no tolerance: a channel off by one counts as a differing pixel.
        for (int i = 0; i < kWidth * kHeight; ++i) differing += a[i] != b[i];
        EXPECT_EQ(differing, 0);
        // Both drew the shapes at all, not merely left the noise they started from alike.
        const Surface untouched = NoiseSurface();
        // Checking the direct surface is enough, since the count above already ties SDL's result
        // to it.
        EXPECT_EQ(std::memcmp(untouched->pixels, direct->pixels, kWidth * kHeight * 4) != 0,
                  c.changesThePicture);
    }
}

}  // namespace
