#include "app/WebPictureTextures.h"

#include "core/Services.h"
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
        if (!pixels) return false;
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                 pixels->width, pixels->height);
        if (!texture) return false;
        SDL_UpdateTexture(texture, nullptr, pixels->rgba.data(), pixels->width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        it = textures_.emplace(std::string(spriteName), texture).first;
    }
    SDL_SetTextureColorMod(it->second.get(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(it->second.get(), tint.a);
    return SDL_RenderCopyF(renderer_, it->second.get(), nullptr, &target) == 0;
}

}  // namespace app
