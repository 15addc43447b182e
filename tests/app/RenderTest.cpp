// The headless software render: a small scene drawn into a 1280x720 PNG that shows sky and ground.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <set>

#include "app/Screenshot.h"
#include "core/Camera.h"
#include "storage/DataFolder.h"
#include "physics/EdgeCollider2D.h"
#include "core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// The pixel at (x, y) as 0xRRGGBB.
uint32_t Pixel(SDL_Surface& s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s.pixels) + y * s.pitch;
    const uint32_t value = *reinterpret_cast<const uint32_t*>(row + x * 4);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(value, s.format, &r, &g, &b);
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

class RenderTest : public testing_support::EngineFixture {};

TEST_F(RenderTest, ASmallSceneRendersSkyAboveGround) {
    // A camera 10 units above flat ground at y = 0, showing 20 units top to bottom: the ground line
    // crosses the screen at 3/4 of its height.
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.0f, 5.0f, -10.0f});
    cameraObject.AddComponent<engine::Camera>().orthographicSize = 10.0f;
    engine::GameObject& ground = engine::GameObject::Create("Ground");
    ground.tag = "Ground";
    ground.AddComponent<engine::EdgeCollider2D>().SetPoints({{60.0f, 0.0f}, {-60.0f, 0.0f}});
    Frames(1);

    engine::DataFolder folder;
    const std::filesystem::path file = folder.Root() / "shot.png";
    ASSERT_TRUE(app::RenderToPng(file));

    Surface loaded(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    Surface image(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_EQ(image->w, 1280);
    ASSERT_EQ(image->h, 720);

    const uint32_t sky = Pixel(*image, 900, 60), ground1 = Pixel(*image, 900, 700),
                   ground2 = Pixel(*image, 200, 690);
    EXPECT_NE(sky, ground1);
    EXPECT_EQ(ground1, ground2) << "one ground fill across the screen";
    // Above the ground line nothing is the ground's colour; below it all is.
    EXPECT_NE(Pixel(*image, 900, 500), ground1);
    EXPECT_EQ(Pixel(*image, 640, 600), ground1);
    std::set<uint32_t> colours;
    for (int y = 0; y < 720; y += 16)
        for (int x = 0; x < 1280; x += 16) colours.insert(Pixel(*image, x, y));
    EXPECT_GT(colours.size(), 10u) << "sky gradient, layers, ground: not a blank frame";
}

}  // namespace
