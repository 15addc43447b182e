#pragma once
// One drawn frame of the game on an SDL_Renderer (the window's, or a software renderer on a surface
// for screenshots and benches): the world through the main camera, the UI canvases over it, then the
// ad layer and the toast. The output size (the renderer's logical size, or its output) is handed to
// the canvases and the camera before drawing, so layout and world view match what is drawn.

#include <SDL.h>

#include "app/AdRenderer.h"
#include "app/Looks.h"
#include "app/Painter.h"
#include "app/SceneRenderer.h"
#include "app/TextCache.h"
#include "app/UiRenderer.h"

namespace app {

class Renderer final {
public:
    /// Initialises SDL_ttf for its lifetime; `renderer` must outlive this object. `target`: the surface
    /// `renderer` draws into when it is SDL's software renderer on a surface (see Painter).
    explicit Renderer(SDL_Renderer* renderer, const Looks& looks = Looks::Default(),
                      SDL_Surface* target = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws the current Runtime's scene. Does not present.
    void DrawFrame();

    SDL_Renderer* sdl() const { return painter_.sdl(); }
    const AdRenderer& ads() const { return ads_; }

private:
    /// Keeps SDL_ttf initialised while the fonts are in use (declared first: torn down last).
    struct TtfSession {
        TtfSession();
        ~TtfSession();
        TtfSession(const TtfSession&) = delete;
        TtfSession& operator=(const TtfSession&) = delete;
    };

    TtfSession ttf_;
    Painter painter_;
    TextCache text_;
    SceneRenderer scene_;
    UiRenderer ui_;
    AdRenderer ads_;
};

}  // namespace app
