#pragma once
// Pictures downloaded from the web, decoded with SDL_image and kept as RGBA pixels under a sprite
// name the renderer looks up. Only PNG and JPEG are taken, refused above a byte size and a pixel
// count; the size their header declares is checked before decoding, so a small file cannot claim a
// huge picture. SDL_image is loaded with the first picture; where it cannot be, each is refused saying why.
// Reached as `Services::Get<engine::WebPictures>()`. Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Sprite.h"

namespace engine {

class WebPictures final {
public:
    struct Limits {
        std::size_t maxBytes = 2 << 20;
        long maxPixels = 1024L * 1024L;
    };
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
    };

    /// Decodes `bytes` and keeps the picture; the sprite naming it (its size the picture's, the pivot
    /// at its centre), or nullopt with the reason in `error`.
    std::optional<Sprite> Add(std::string_view bytes, std::string* error = nullptr);
    /// The picture a sprite from Add names; nullptr for any other name.
    const Pixels* Find(std::string_view spriteName) const;

    Limits limits;

private:
    std::map<std::string, Pixels, std::less<>> pictures_;
    int next_ = 0;
};

}  // namespace engine
