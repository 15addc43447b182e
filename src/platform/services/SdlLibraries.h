#pragma once
// The functions the game calls in SDL2 and its companions, one table per library, each loaded when
// first needed (SharedLibrary.h). The headers give the types and constants; every call goes through a
// table: `engine::Sdl().RenderClear(renderer)` for SDL_RenderClear. A macro of the headers that stands
// for a function is written as that function: Mix_PlayChannel as SdlMixer().PlayChannelTimed(..., -1),
// Mix_GetError, TTF_GetError and IMG_GetError as Sdl().GetError.
// The files are the sonames of the SDL 2 ABI; SDL2_ttf, SDL2_mixer and SDL2_image load SDL2 themselves.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

#include "services/SharedLibrary.h"

namespace engine {

// clang-format off
#define RR_SDL_FUNCTIONS(X)                                                                        \
    X(SDL_, Init) X(SDL_, Quit) X(SDL_, InitSubSystem) X(SDL_, QuitSubSystem) X(SDL_, GetError)    \
    X(SDL_, SetHint) X(SDL_, Delay) X(SDL_, PollEvent) X(SDL_, GetCurrentAudioDriver)              \
    X(SDL_, CreateWindow) X(SDL_, DestroyWindow)                                                   \
    X(SDL_, IsGameController) X(SDL_, GameControllerOpen) X(SDL_, GameControllerClose)             \
    X(SDL_, GameControllerGetJoystick) X(SDL_, JoystickInstanceID)                                 \
    X(SDL_, CreateRenderer) X(SDL_, CreateSoftwareRenderer) X(SDL_, DestroyRenderer)               \
    X(SDL_, GetRendererInfo) X(SDL_, GetRendererOutputSize) X(SDL_, RenderGetViewport)             \
    X(SDL_, RenderGetScale) X(SDL_, RenderGetLogicalSize) X(SDL_, RenderIsClipEnabled)             \
    X(SDL_, SetRenderDrawColor) X(SDL_, SetRenderDrawBlendMode) X(SDL_, RenderClear)               \
    X(SDL_, RenderFillRect) X(SDL_, RenderFillRectsF) X(SDL_, RenderGeometry) X(SDL_, RenderCopyF) \
    X(SDL_, RenderReadPixels) X(SDL_, RenderFlush) X(SDL_, RenderPresent)                          \
    X(SDL_, CreateTexture) X(SDL_, CreateTextureFromSurface) X(SDL_, UpdateTexture)                \
    X(SDL_, DestroyTexture) X(SDL_, SetTextureBlendMode) X(SDL_, SetTextureAlphaMod)               \
    X(SDL_, SetTextureColorMod)                                                                    \
    X(SDL_, CreateRGBSurfaceWithFormat) X(SDL_, ConvertSurfaceFormat) X(SDL_, LockSurface)         \
    X(SDL_, UnlockSurface) X(SDL_, FreeSurface) X(SDL_, RWFromConstMem)

#define RR_TTF_FUNCTIONS(X)                                                                        \
    X(TTF_, Init) X(TTF_, Quit) X(TTF_, OpenFont) X(TTF_, CloseFont) X(TTF_, FontHeight)           \
    X(TTF_, FontAscent) X(TTF_, SizeUTF8) X(TTF_, RenderUTF8_Blended)

#define RR_MIXER_FUNCTIONS(X)                                                                      \
    X(Mix_, OpenAudioDevice) X(Mix_, CloseAudio) X(Mix_, AllocateChannels) X(Mix_, QuickLoad_RAW)  \
    X(Mix_, FreeChunk) X(Mix_, PlayChannelTimed) X(Mix_, HaltChannel) X(Mix_, Pause)               \
    X(Mix_, Resume) X(Mix_, Playing) X(Mix_, Volume)

#define RR_IMAGE_FUNCTIONS(X) X(IMG_, Load_RW) X(IMG_, SavePNG)
// clang-format on

/// SDL2: window, events, game controllers, renderer, surfaces, audio device.
RR_LIBRARY(SdlFunctions, Sdl, "libSDL2-2.0.so.0", RR_SDL_FUNCTIONS)
/// SDL2_ttf: the text the renderer draws.
RR_LIBRARY(SdlTtfFunctions, SdlTtf, "libSDL2_ttf-2.0.so.0", RR_TTF_FUNCTIONS)
/// SDL2_mixer: the sound of the window.
RR_LIBRARY(SdlMixerFunctions, SdlMixer, "libSDL2_mixer-2.0.so.0", RR_MIXER_FUNCTIONS)
/// SDL2_image: downloaded pictures decoded, screenshots saved as PNG.
RR_LIBRARY(SdlImageFunctions, SdlImage, "libSDL2_image-2.0.so.0", RR_IMAGE_FUNCTIONS)

/// Owns an SDL object and frees it with the SDL table's function `Free` (a pointer to its member).
template <class T, auto Free>
struct SdlFree {
    void operator()(T* object) const { (Sdl().*Free)(object); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlFree<SDL_Surface, &SdlFunctions::FreeSurface>>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlFree<SDL_Renderer, &SdlFunctions::DestroyRenderer>>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlFree<SDL_Texture, &SdlFunctions::DestroyTexture>>;
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlFree<SDL_Window, &SdlFunctions::DestroyWindow>>;

/// Loads what drawing the game needs (SDL2, SDL2_ttf for its text, SDL2_image for its pictures and
/// PNG files); false with the reason, naming the library, in `error`.
inline bool LoadDrawingLibraries(std::string* error) {
    return TryLoad<SdlFunctions>(error) && TryLoad<SdlTtfFunctions>(error) &&
           TryLoad<SdlImageFunctions>(error);
}

}  // namespace engine
