/*
 * Sets SDL_ttf up and draws a frame in a fixed order: size, scene, UI, ads, then the flush that
 * ends the painter's work.
 */
#include "app/Renderer.h"

#include "core/Camera.h"
#include "services/Log.h"
#include "services/SdlLibraries.h"
#include "ui/Canvas.h"

namespace app {

Renderer::TtfSession::TtfSession() {
    // A failed start is only logged, so construction goes on without texts.
    if (engine::SdlTtf().Init() != 0)
        engine::Log::Error("text: SDL_ttf cannot start ({}); texts are not drawn", engine::Sdl().GetError());
}

Renderer::TtfSession::~TtfSession() {
    engine::SdlTtf().Quit();
}

Renderer::Renderer(SDL_Renderer* renderer, const Looks& looks, SDL_Surface* target)
    : painter_(renderer, target),
      text_(renderer),
      scene_(painter_, looks),
      ui_(painter_, text_, looks),
      ads_(painter_, ui_) {}

Renderer::~Renderer() = default;

void Renderer::DrawFrame() {
    painter_.RefreshSize();
    const int w = painter_.width(), h = painter_.height();
    engine::Canvas::SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    engine::Camera* camera = engine::Camera::main();
    if (camera) {
        camera->pixelWidth = w;
        camera->pixelHeight = h;
    }
    // Called even without a main camera, with a null pointer; the UI and ads are drawn either way.
    scene_.Draw(camera);
    ui_.Draw();
    ads_.Draw();
    painter_.Flush();
    text_.EndFrame();
}

}  // namespace app
