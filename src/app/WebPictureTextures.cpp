/*
 * Looks a picture up by name, uploads its pixels to an SDL texture on the first draw and takes it
 * from the map afterwards.
 */
#include "app/WebPictureTextures.h"

#include "core/Services.h"
#include "services/SdlLibraries.h"
#include "services/WebPictures.h"

namespace app {

bool WebPictureTextures::Has(std::string_view spriteName) const {
    return textures_.contains(spriteName) || engine::Services::Get<engine::WebPictures>().Find(spriteName);
}

bool WebPictureTextures::Draw(std::string_view spriteName, const SDL_FRect& target, SDL_Color tint) {
    auto it = textures_.find(spriteName);
    if (it == textures_.end()) {
        const engine::WebPictures::Pixels* pixels =
            engine::Services::Get<engine::WebPictures>().Find(spriteName);
        // A failure here or below stores nothing, so the next draw of that name tries again.
        if (!pixels) return false;
        SDL_Texture* texture = engine::Sdl().CreateTexture(
            renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels->width, pixels->height);
        if (!texture) return false;
        // The pitch is bytes per row at 4 bytes a pixel: a picture 100 pixels wide gives 400.
        engine::Sdl().UpdateTexture(texture, nullptr, pixels->rgba.data(), pixels->width * 4);
        engine::Sdl().SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        it = textures_.emplace(std::string(spriteName), texture).first;
    }
    // SDL keeps the tint on the texture, which all draws of the name share, so it is set each
    // time.
    engine::Sdl().SetTextureColorMod(it->second.get(), tint.r, tint.g, tint.b);
    engine::Sdl().SetTextureAlphaMod(it->second.get(), tint.a);
    return engine::Sdl().RenderCopyF(renderer_, it->second.get(), nullptr, &target) == 0;
}

}  // namespace app
