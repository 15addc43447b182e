// Downloaded pictures: PNG and JPEG decode to pixels under a sprite of their size; anything else,
// anything too large in bytes, and anything whose header claims too many pixels is refused before
// it is decoded.
#include "services/WebPictures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/LoopbackServer.h"

namespace engine {
namespace {

using testing_support::PictureFormat;

// SDL surfaces must go back through SDL_FreeSurface; the default deleter of unique_ptr would call
// delete on them.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

std::string Picture(int width, int height, PictureFormat format) {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    // A null rect fills the whole surface. The one opaque colour lets a test check a decoded pixel
    // without knowing its position.
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 10, 200, 30, 255));
    return testing_support::EncodePicture(surface.get(), format);
}

/// A small JPEG whose frame header claims `width` x `height`.
std::string JpegClaimingSize(unsigned width, unsigned height) {
    std::string bytes = Picture(8, 8, PictureFormat::Jpeg);
    const std::size_t frame = bytes.find("\xff\xc0");
    // Without a baseline frame header the result is empty; Add then complains of empty input
    // instead of pixels, so the case fails visibly.
    if (frame == std::string::npos) return {};
    // After the two marker bytes come two of segment length and one of sample precision, so height
    // starts at offset 5 and width at 7, both high byte first. 30000 is 0x7530, stored as 0x75 and
    // 0x30.
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xff);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xff);
    return bytes;
}

TEST(WebPicturesTest, DecodesPngAndJpegToPixelsOfTheirSize) {
    WebPictures pictures;
    for (const PictureFormat format : {PictureFormat::Png, PictureFormat::Jpeg}) {
        std::string error;
        const auto sprite = pictures.Add(Picture(12, 6, format), &error);
        ASSERT_TRUE(sprite) << error;
        EXPECT_EQ(sprite->size, (Vector2{12.0f, 6.0f}));
        EXPECT_EQ(sprite->pivot, (Vector2{0.5f, 0.5f}));
        const WebPictures::Pixels* pixels = pictures.Find(sprite->name);
        ASSERT_NE(pixels, nullptr);
        ASSERT_EQ(pixels->rgba.size(), 12u * 6u * 4u);
        // Index 1 is green because each pixel is stored as four bytes in RGBA order. The margin of
        // 8 allows for JPEG being lossy.
        EXPECT_NEAR(pixels->rgba[1], 200, 8) << "green channel of the first pixel";
    }
    EXPECT_EQ(pictures.Find("web_picture_99"), nullptr);
}

TEST(WebPicturesTest, RefusesWhatIsNotASmallPngOrJpeg) {
    WebPictures pictures;
    // Lowered so that small inputs cross them: 65536 bytes is passed by one byte, and 65536 pixels
    // by 257 x 256 = 65792.
    pictures.limits.maxBytes = 64 * 1024;
    pictures.limits.maxPixels = 256 * 256;
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"too many bytes", std::string(64 * 1024 + 1, '\x89'), "bytes"},
        {"a PNG claiming 40000 x 40000", testing_support::PngClaimingSize(40000, 40000), "pixels"},
        {"a JPEG claiming 30000 x 30000", JpegClaimingSize(30000, 30000), "pixels"},
        {"a PNG just over the pixels", Picture(257, 256, PictureFormat::Png), "pixels"},
        {"a bitmap", Picture(4, 4, PictureFormat::Bmp), "PNG or JPEG"},
        {"text", "<html>not a picture</html>", "PNG or JPEG"},
        {"a PNG cut short", Picture(16, 16, PictureFormat::Png).substr(0, 40), "not a picture"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(pictures.Add(c.bytes, &error)) << c.name;
        // Checking the reason shows which check refused the input. The oversized string is no
        // picture either, yet must be refused for its bytes, so length has to be checked before
        // format.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
}  // namespace engine
