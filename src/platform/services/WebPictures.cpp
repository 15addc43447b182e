#include "services/WebPictures.h"

#include <cstring>
#include <memory>

#include "services/SdlLibraries.h"

namespace engine {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

using PixelSize = std::pair<std::uint32_t, std::uint32_t>;

/// The width and height a PNG's header declares; nullopt for anything that is not a PNG.
std::optional<PixelSize> PngSize(std::string_view bytes) {
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kPngSignature, 8) != 0) return std::nullopt;
    const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
    return PixelSize{BigEndian32(header + 16), BigEndian32(header + 20)};
}

/// The width and height a JPEG's frame header declares; nullopt for anything that is not a JPEG or
/// has no frame header.
std::optional<PixelSize> JpegSize(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 4 || data[0] != 0xff || data[1] != 0xd8) return std::nullopt;
    // Walk the segments after the start marker: each is 0xff, a marker, and a big-endian length.
    for (std::size_t at = 2; at + 9 <= bytes.size();) {
        if (data[at] != 0xff) return std::nullopt;
        const unsigned char marker = data[at + 1];
        const std::size_t length = (std::size_t{data[at + 2]} << 8) | data[at + 3];
        // Start-of-frame markers 0xc0-0xcf, except the tables 0xc4, 0xc8 and 0xcc.
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            const std::uint32_t height = (std::uint32_t{data[at + 5]} << 8) | data[at + 6];
            const std::uint32_t width = (std::uint32_t{data[at + 7]} << 8) | data[at + 8];
            return PixelSize{width, height};
        }
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Sprite> WebPictures::Add(std::string_view bytes, std::string* error) {
    const auto tooMany = [this](double width, double height) { return width * height > limits.maxPixels; };
    const auto refuse = [error](std::string reason) -> std::optional<Sprite> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    const std::string tooManyPixels = "picture of more than " + std::to_string(limits.maxPixels) + " pixels";
    if (bytes.empty()) return refuse("empty picture");
    if (bytes.size() > limits.maxBytes) {
        return refuse("picture larger than " + std::to_string(limits.maxBytes) + " bytes");
    }
    // Only formats whose size can be read before decoding: a small file must not claim a huge picture.
    const std::optional<PixelSize> declared = PngSize(bytes) ? PngSize(bytes) : JpegSize(bytes);
    if (!declared) return refuse("not a PNG or JPEG picture");
    if (tooMany(declared->first, declared->second)) return refuse(tooManyPixels);
    std::string unloadable;
    if (!TryLoad<SdlFunctions>(&unloadable) || !TryLoad<SdlImageFunctions>(&unloadable))
        return refuse("cannot decode pictures: " + unloadable);
    const SdlFunctions& sdl = Sdl();
    SDL_RWops* source = sdl.RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SdlSurfacePtr decoded(source ? SdlImage().Load_RW(source, 1) : nullptr);
    if (!decoded) return refuse(std::string("not a picture: ") + sdl.GetError());
    if (tooMany(decoded->w, decoded->h)) {
        return refuse(tooManyPixels);
    }
    SdlSurfacePtr rgba(sdl.ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return refuse(std::string("cannot convert the picture: ") + sdl.GetError());

    Pixels pixels{rgba->w, rgba->h, {}};
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    pixels.rgba.resize(row * static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            pixels.rgba.data() + row * static_cast<std::size_t>(y),
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            row);
    }
    Sprite sprite;
    sprite.name = "web_picture_" + std::to_string(next_++);
    sprite.size = {static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
    sprite.pivot = {0.5f, 0.5f};
    pictures_.emplace(sprite.name, std::move(pixels));
    return sprite;
}

const WebPictures::Pixels* WebPictures::Find(std::string_view spriteName) const {
    const auto it = pictures_.find(spriteName);
    return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace engine
