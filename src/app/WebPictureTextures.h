#pragma once
// Textures of the pictures downloaded from the web (engine::WebPictures), made on first draw and
// kept for the renderer's life: a promotion's picture is drawn as it arrived, not as a look.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "services/SdlLibraries.h"

namespace app {

class WebPictureTextures final {
public:
    explicit WebPictureTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

    /// Whether `spriteName` names a web picture.
    bool Has(std::string_view spriteName) const;
    /// Draws the web picture `spriteName` into `target` (output pixels), modulated by `tint`.
    /// False when no web picture has that name (or its texture cannot be made).
    bool Draw(std::string_view spriteName, const SDL_FRect& target, SDL_Color tint);

private:
    SDL_Renderer* renderer_;
    std::map<std::string, engine::SdlTexturePtr, std::less<>> textures_;
};

}  // namespace app
