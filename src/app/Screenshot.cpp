/*
 * Both ways to a PNG end in SavePng with a 32-bit ARGB surface: SaveRendererPixels fills it by
 * reading back what a live renderer has drawn, RenderToPng by drawing one fresh frame straight
 * into it. A failure at a step is logged there and returned as false, so nothing after it runs.
 * Surfaces and the software renderer sit in owning pointers, which release them on the early
 * returns too.
 */
#include "app/Screenshot.h"

#include <memory>
#include <string>

#include "app/Renderer.h"
#include "services/Log.h"
#include "services/SdlLibraries.h"

namespace app {

namespace {

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file) {
    // RGB without alpha: what is on screen is opaque, and the file stays small and byte-stable.
    engine::SdlSurfacePtr rgb(engine::Sdl().ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0));
    if (!rgb) {
        engine::Log::Error("screenshot: cannot convert the frame ({})", engine::Sdl().GetError());
        return false;
    }
    if (engine::SdlImage().SavePNG(rgb.get(), file.string().c_str()) != 0) {
        engine::Log::Error("screenshot: cannot write {} ({})", file.string(), engine::Sdl().GetError());
        return false;
    }
    engine::Log::Info("screenshot written to {}", file.string());
    return true;
}

}  // namespace

bool SaveRendererPixels(SDL_Renderer* renderer, const std::filesystem::path& file) {
    int w = 0, h = 0;
    if (engine::Sdl().GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        engine::Log::Error("screenshot: the renderer has no output size ({})", engine::Sdl().GetError());
        return false;
    }
    // Same pixel format as the read below, so SDL can write rows straight into this memory,
    // stepping by the surface's own pitch.
    engine::SdlSurfacePtr surface(
        engine::Sdl().CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        engine::Log::Error("screenshot: cannot make a {}x{} surface ({})", w, h, engine::Sdl().GetError());
        return false;
    }
    if (engine::Sdl().RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                       surface->pitch) != 0) {
        engine::Log::Error("screenshot: cannot read the window's pixels ({})", engine::Sdl().GetError());
        return false;
    }
    return SavePng(surface.get(), file);
}

bool RenderToPng(const std::filesystem::path& file, int width, int height, const Looks& looks) {
    if (std::string why; !engine::LoadDrawingLibraries(&why)) {
        engine::Log::Error("screenshot: {}", why);
        return false;
    }
    engine::SdlSurfacePtr surface(
        engine::Sdl().CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        engine::Log::Error("screenshot: cannot make a {}x{} surface ({})", width, height,
                           engine::Sdl().GetError());
        return false;
    }
    // Draws directly into `surface`, so no read-back is needed. Declared after it, the renderer is
    // destroyed first and never outlives its target.
    engine::SdlRendererPtr software(engine::Sdl().CreateSoftwareRenderer(surface.get()));
    if (!software) {
        engine::Log::Error("screenshot: SDL's software renderer cannot start ({})", engine::Sdl().GetError());
        return false;
    }
    {
        Renderer renderer(software.get(), looks, surface.get());
        renderer.DrawFrame();
        // SDL may still hold batched draw commands; without the flush, SavePng could read a
        // surface that lacks the last of them.
        engine::Sdl().RenderFlush(software.get());
    }
    return SavePng(surface.get(), file);
}

}  // namespace app
