// The orthographic camera: what part of the world a 1280×720 screen shows, and the conversions
// between screen pixels (top-left origin, y down) and world points.

#include <gtest/gtest.h>

#include "core/Camera.h"
#include "core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Builds cameras in a fresh scene and checks the rectangle they show, the conversions in both
// directions and the choice of the main camera. MakeCamera() hands back a reference to a component
// that lives on its own new object, and orthographicSize is half the height of the view in world
// units. Some tests change the camera after building it and ask again, so the answers have to
// follow its current state.
class CameraViewTest : public testing_support::EngineFixture {
protected:
    Camera& MakeCamera(Vector3 at, float size, const char* tag = "Untagged") {
        GameObject& object = GameObject::Create("Camera");
        object.tag = tag;
        object.transform().SetPosition(at);
        auto& camera = object.AddComponent<Camera>();
        camera.orthographicSize = size;
        return camera;
    }
};

TEST_F(CameraViewTest, TheViewIsCentredOnTheCameraAtTheScreensAspect) {
    const Camera& camera = MakeCamera({100.0f, 20.0f, -10.0f}, 9.0f);
    const Camera::ViewRect view = camera.viewRect();
    // The height is twice the size, 2 × 9 = 18. The corner is the position less half the view, 100
    // − 16 = 84 and 20 − 9 = 11, so x and y name the bottom-left. The scale is 720 / 18 = 40
    // pixels per unit.
    EXPECT_FLOAT_EQ(view.height, 18.0f);
    EXPECT_FLOAT_EQ(view.width, 32.0f);  // 18 × 1280 / 720
    EXPECT_FLOAT_EQ(view.x, 84.0f);
    EXPECT_FLOAT_EQ(view.y, 11.0f);
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 40.0f);
}

TEST_F(CameraViewTest, ScreenCornersAndCentreMapToTheViewsCornersAndCentre) {
    const Camera& camera = MakeCamera({100.0f, 20.0f, -10.0f}, 9.0f);
    struct Case {
        Vector3 world;
        Vector2 screen;
    };
    const Case cases[] = {
        {{100.0f, 20.0f, 0.0f}, {640.0f, 360.0f}},   // centre
        {{84.0f, 29.0f, 0.0f}, {0.0f, 0.0f}},        // top-left
        {{116.0f, 11.0f, 0.0f}, {1280.0f, 720.0f}},  // bottom-right
        {{101.0f, 21.0f, 5.0f}, {680.0f, 320.0f}},   // one unit right and up: 40 px, y down; z ignored
    };
    for (const Case& c : cases) {
        const Vector2 screen = camera.WorldToScreenPoint(c.world);
        EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
        const Vector3 back = camera.ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
        // A screen point carries no depth, so the way back returns the camera's own z, whatever z
        // the world point had.
        EXPECT_EQ(back.z, -10.0f);
    }
}

// Size 0 leaves the view no height and pixelHeight 0 leaves the screen none, so scale and aspect
// would both divide by zero. Only finite results are asked for, not a particular point.
TEST_F(CameraViewTest, ADegenerateSizeStillConvertsWithoutDividingByZero) {
    Camera& camera = MakeCamera({0.0f, 0.0f, 0.0f}, 0.0f);
    camera.pixelHeight = 0;
    const Vector3 back = camera.ScreenToWorldPoint({10.0f, 10.0f});
    EXPECT_TRUE(std::isfinite(back.x) && std::isfinite(back.y));
}

TEST_F(CameraViewTest, TheMainCameraIsTheTaggedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera({}, 5.0f);
    Camera& tagged = MakeCamera({}, 5.0f, "MainCamera");
    // The tag wins although the untagged camera was created first.
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
    first.gameObject().SetActive(false);
    // The tagged camera is still disabled here, and the other one is enabled but sits on an
    // inactive object, so neither counts.
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
