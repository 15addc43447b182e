#pragma once
// Screenshots as PNG files: what a renderer has drawn (the window's pixels, read back before they are
// presented), or a frame of the game drawn by SDL's software renderer into a surface when there is
// no window. The file's folder must exist: a mistyped path does not leave folders behind. Failures are
// logged and reported by the return value; they never stop the game.

#include <SDL.h>

#include <filesystem>

#include "app/Looks.h"

namespace app {

/// The default size of a headless screenshot (pixels).
inline constexpr int kScreenshotWidth = 1280;
inline constexpr int kScreenshotHeight = 720;

/// Writes the pixels `renderer` has drawn since its last present to `file` as an RGB PNG. The renderer's
/// viewport must be its whole output (no logical size that differs from it).
bool SaveRendererPixels(SDL_Renderer* renderer, const std::filesystem::path& file);

/// Draws the current Runtime's scene with SDL's software renderer into a `width` x `height` surface and
/// writes it to `file`. Needs no window (SDL's dummy video driver is enough). Loads SDL2, SDL2_ttf and
/// SDL2_image when they are not yet loaded: false, with a logged error naming the library, when one
/// cannot be.
bool RenderToPng(const std::filesystem::path& file, int width = kScreenshotWidth,
                 int height = kScreenshotHeight, const Looks& looks = Looks::Default());

}  // namespace app
