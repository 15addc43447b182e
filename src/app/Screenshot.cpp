#include "app/Screenshot.h"

#include <SDL_image.h>

#include <memory>

#include "app/Renderer.h"
#include "services/Log.h"

namespace app {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct ShotRendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file) {
    // RGB without alpha: what is on screen is opaque, and the file stays small and byte-stable.
    SurfacePtr rgb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0));
    if (!rgb) {
        engine::Log::Error("screenshot: cannot convert the frame ({})", SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(rgb.get(), file.string().c_str()) != 0) {
        engine::Log::Error("screenshot: cannot write {} ({})", file.string(), IMG_GetError());
        return false;
    }
    engine::Log::Info("screenshot written to {}", file.string());
    return true;
}

}  // namespace

bool SaveRendererPixels(SDL_Renderer* renderer, const std::filesystem::path& file) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        engine::Log::Error("screenshot: the renderer has no output size ({})", SDL_GetError());
        return false;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        engine::Log::Error("screenshot: cannot make a {}x{} surface ({})", w, h, SDL_GetError());
        return false;
    }
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) !=
        0) {
        engine::Log::Error("screenshot: cannot read the window's pixels ({})", SDL_GetError());
        return false;
    }
    return SavePng(surface.get(), file);
}

bool RenderToPng(const std::filesystem::path& file, int width, int height, const Looks& looks) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        engine::Log::Error("screenshot: cannot make a {}x{} surface ({})", width, height, SDL_GetError());
        return false;
    }
    std::unique_ptr<SDL_Renderer, ShotRendererDeleter> software(SDL_CreateSoftwareRenderer(surface.get()));
    if (!software) {
        engine::Log::Error("screenshot: SDL's software renderer cannot start ({})", SDL_GetError());
        return false;
    }
    {
        Renderer renderer(software.get(), looks, surface.get());
        renderer.DrawFrame();
        SDL_RenderFlush(software.get());
    }
    return SavePng(surface.get(), file);
}

}  // namespace app
