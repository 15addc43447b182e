// The headless software render: small scenes drawn into a 1280x720 PNG, read back pixel by pixel.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <set>

#include "app/Looks.h"
#include "app/Screenshot.h"
#include "bike/Rider.h"
#include "bike/WreckPart.h"
#include "core/Camera.h"
#include "core/GameObject.h"
#include "home/MainManager.h"
#include "physics/CircleCollider2D.h"
#include "physics/EdgeCollider2D.h"
#include "scenes/PlayerBike.h"
#include "storage/DataFolder.h"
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

uint32_t Hex(app::Rgba c) {
    return (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

class RenderTest : public testing_support::EngineFixture {
protected:
    /// A camera at (x, y) showing `halfHeight` units above and below the middle of the screen.
    static void PlaceCamera(float x, float y, float halfHeight) {
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({x, y, -10.0f});
        cameraObject.AddComponent<engine::Camera>().orthographicSize = halfHeight;
    }
    /// What the main camera sees, rendered to a PNG and read back as 1280x720 ARGB.
    static Surface Render() {
        engine::DataFolder folder;
        const std::filesystem::path file = folder.Root() / "shot.png";
        EXPECT_TRUE(app::RenderToPng(file));
        Surface loaded(IMG_Load(file.string().c_str()));
        EXPECT_TRUE(loaded) << IMG_GetError();
        if (!loaded) return nullptr;
        Surface image(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        EXPECT_EQ(image->w, 1280);
        EXPECT_EQ(image->h, 720);
        return image;
    }
};

TEST_F(RenderTest, ASmallSceneRendersSkyAboveGround) {
    // A camera 5 units above flat ground at y = 0, showing 20 units top to bottom: the ground line
    // crosses the screen at 3/4 of its height.
    PlaceCamera(0.0f, 5.0f, 10.0f);
    engine::GameObject& ground = engine::GameObject::Create("Ground");
    ground.tag = "Ground";
    ground.AddComponent<engine::EdgeCollider2D>().SetPoints({{60.0f, 0.0f}, {-60.0f, 0.0f}});
    Frames(1);
    const Surface image = Render();
    ASSERT_TRUE(image);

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

TEST_F(RenderTest, AWreckIsDrawnAsTheRiderAndTheBikesWheelsNotAsDebris) {
    // The crash as the rider makes it: the ragdoll thrown from the rider, a wheel off its axle, the
    // bike gone. Close up (120 pixels per unit), in the selected bike's look.
    MainManager::BikeSelect = 6;
    engine::GameObject& bike = engine::Instantiate(content::PlayerBikeTemplate(), {40.0f, 0.0f, 0.0f});
    Rider* rider = bike.GetComponentInChildren<Rider>();
    ASSERT_NE(rider, nullptr);
    engine::Instantiate(rider->ragdoll, {0.0f, 0.0f, 0.0f}, 20.0f);
    engine::GameObject* wheel = rider->fr_Wheel.get();
    ASSERT_NE(wheel, nullptr);
    wheel->transform().SetParent(nullptr, true);
    wheel->transform().SetPosition({1.6f, -0.8f, 0.0f});
    bike.SetActive(false);
    PlaceCamera(0.5f, 0.0f, 3.0f);
    const Surface image = Render();
    ASSERT_TRUE(image);

    const app::BikeLook& look = app::Looks::Default().Bike(6);
    const uint32_t debris = Hex(app::Looks::Default().Theme(0).prop);
    const auto screen = [](engine::Vector3 world) {
        return engine::Vector2{640.0f + (world.x - 0.5f) * 120.0f, 360.0f - world.y * 120.0f};
    };
    int pieces = 0;
    for (const WreckPart* part : runtime().FindObjectsOfType<WreckPart>()) {
        // Where a piece shows its main colour: the middle of a rider piece, the tyre of a wheel.
        engine::Vector3 at = part->transform().position();
        const char* role = part->piece == WreckPiece::Head ? "helmet" : "suit";
        if (part->piece == WreckPiece::Wheel) {
            at.x += 0.87f * part->GetComponent<engine::CircleCollider2D>()->radius();
            role = "tyre";
        }
        const engine::Vector2 p = screen(at);
        const uint32_t pixel = Pixel(*image, static_cast<int>(p.x), static_cast<int>(p.y));
        SCOPED_TRACE(part->gameObject().name);
        EXPECT_NE(pixel, debris);
        EXPECT_EQ(pixel, Hex(look.Colour(role))) << role;
        ++pieces;
    }
    EXPECT_EQ(pieces, 6) << "head, chest, two arms, legs and the loose wheel";
}

}  // namespace
