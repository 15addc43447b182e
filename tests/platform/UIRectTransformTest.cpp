// UI layout: rects from anchors, pivots, offsets and sizes through the parent chain; canvas scaling.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "core/GameObject.h"
#include "support/EngineFixture.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

using namespace engine;

namespace engine {
// Has to stand in the namespace of Rect, because GoogleTest finds it by argument-dependent lookup;
// without it a failed comparison would print the raw bytes of the rect.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace engine

namespace {

// Checks the four fields separately with EXPECT, so one failure shows every field that is off. The
// tolerance of a thousandth of a pixel absorbs float rounding from anchors and scales.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

class UIRectTransformTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // With the default screen size the canvas measures 1280 x 720, which the expected rects in
        // these tests build on.
        canvas = &GameObject::Create("Canvas").AddComponent<Canvas>();
        // A panel inset 50 px on every side: (50, 50) to (1230, 670).
        panel = &GameObject::Create("Panel", &canvas->transform()).AddComponent<RectTransform>();
        panel->anchorMin = {0.0f, 0.0f};
        panel->anchorMax = {1.0f, 1.0f};
        // With stretched anchors this is added to the parent's size: 1280 - 100 = 1180 wide and
        // 720 - 100 = 620 high. The centred pivot splits the loss evenly, 50 on each side.
        panel->sizeDelta = {-100.0f, -100.0f};
    }
    // Anchors and pivot stay at their centred defaults unless the test sets them.
    RectTransform& Child(const char* name, Transform& parent) {
        return GameObject::Create(name, &parent).AddComponent<RectTransform>();
    }
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
};

// Size is the parent's size times the anchor span, plus sizeDelta. The pivot lands at the anchor
// point plus the position, and the rect extends from there. For "top-right corner, 24 px in" the
// panel's corner (1230, 670) less 24 is (1206, 646), and less the full 64, as the pivot is {1, 1},
// it is (1142, 582).
TEST_F(UIRectTransformTest, WorldRectFollowsAnchorsPivotAndSize) {
    const struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        float scale;
        Rect world;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, 1, {540, 310, 200, 100}},
        {"bottom-left corner, offset", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 1, {60, 70, 100, 50}},
        {"top-right corner, 24 px in", {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {64, 64}, 1, {1142, 582, 64, 64}},
        {"stretched along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-20, 80}, 1, {60, 590, 1160, 80}},
        {"left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {100, 0}, {50, 50}, 1, {740, 335, 50, 50}},
        {"scaled about its pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         2,
         {440, 260, 400, 200}},
        {"scaled about a corner pivot", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}, 0.5f, {50, 50, 50, 50}},
    };
    for (const Case& c : cases) {
        // Children of earlier cases stay under the panel; siblings have no influence on each
        // other's rects, so they need no clean-up.
        RectTransform& rt = Child(c.what, panel->transform());
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.size;
        // Scale acts about the pivot after the size is known: 200 x 100 doubled about (640, 360)
        // starts at (440, 260).
        rt.transform().SetLocalScale({c.scale, c.scale, 1.0f});
        ExpectRect(rt.WorldRect(), c.world, c.what);
    }
    ExpectRect(panel->WorldRect(), {50, 50, 1180, 620}, "panel");
    // Local coordinates have their origin at the pivot, here the centre, hence -1180 / 2 = -590
    // and -620 / 2 = -310.
    ExpectRect(panel->rect(), {-590, -310, 1180, 620}, "panel's own rect is about its pivot");
}

TEST_F(UIRectTransformTest, ParentScaleAndTransformOffsetsReachChildren) {
    RectTransform& button = Child("Button", panel->transform());
    button.sizeDelta = {200, 100};
    panel->transform().SetLocalScale({0.5f, 0.5f, 1.0f});  // e.g. mid-way through a pop-in tween
    // The button shares the panel's centre (640, 360), so at half scale it measures 100 x 50 and
    // starts at (590, 335).
    ExpectRect(button.WorldRect(), {590, 335, 100, 50}, "shrinks towards the panel's pivot");
    // Scale goes back to 1 first, so that the next rect shows the effect of the offset alone.
    panel->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    panel->transform().SetLocalPosition({0.0f, -30.0f, 0.0f});  // a slide-in offset
    ExpectRect(button.WorldRect(), {540, 280, 200, 100}, "moves with the panel's offset");
    // A plain object between them fills its parent and passes the layout through.
    auto& group = GameObject::Create("Group", &panel->transform());
    // Group has no RectTransform of its own. Inner sits in the panel's bottom-left corner (50,
    // 50), and the slide-in offset of -30 is still in force, which gives (50, 20).
    RectTransform& inner = Child("Inner", group.transform());
    inner.anchorMin = {0, 0};
    inner.anchorMax = {0, 0};
    inner.pivot = {0, 0};
    inner.sizeDelta = {10, 10};
    ExpectRect(inner.WorldRect(), {50, 20, 10, 10}, "through a plain object");
}

// Match 0 follows the width ratio, match 1 the height ratio, and values between blend them
// geometrically, not linearly: for 1920 x 720 the ratios are 1.5 and 1, and halfway is the square
// root of 1.5, about 1.2247, not 1.25.
TEST_F(UIRectTransformTest, CanvasScalesToTheWindowAndConvertsWindowPoints) {
    const struct Case {
        Vector2 screen;
        float match;
        float scale;
    } cases[] = {
        {{1280, 720}, 0.5f, 1.0f}, {{2560, 1440}, 0.5f, 2.0f},      {{1920, 720}, 0.0f, 1.5f},
        {{1920, 720}, 1.0f, 1.0f}, {{1920, 720}, 0.5f, 1.2247449f},
    };
    for (const Case& c : cases) {
        Canvas::SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // The canvas size is the window divided by the scale, so multiplying back must give the
        // window's width.
        EXPECT_NEAR(canvas->size().x * c.scale, c.screen.x, 1e-2f);
    }
    Canvas::SetScreenSize({2560, 1440});
    canvas->matchWidthOrHeight = 0.5f;
    // Window points count y from the top and canvas points from the bottom. At scale 2 the
    // window's (0, 0) becomes (0, 720) in a canvas 720 high.
    const Vector2 topLeft = canvas->ScreenToCanvas({0, 0});
    const Vector2 middle = canvas->ScreenToCanvas({1280, 720});
    EXPECT_EQ(topLeft, (Vector2{0, 720}));
    EXPECT_EQ(middle, (Vector2{640, 360}));
    ExpectRect(panel->WorldRect(), {50, 50, 1180, 620}, "layout stays in reference pixels");
}

TEST_F(UIRectTransformTest, ImageFillIsClampedAndPreserveAspectFitsTheSprite) {
    auto& image = GameObject::Create("Bar", &panel->transform()).AddComponent<Image>();
    const struct {
        float set;
        float fill;
    } fills[] = {
        {0.25f, 0.25f}, {1.5f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& f : fills) {
        image.SetFillAmount(f.set);
        // Exact comparison also covers NaN: it equals nothing, so a NaN that slipped through the
        // clamp would fail here.
        EXPECT_EQ(image.fillAmount(), f.fill) << f.set;
    }
    image.rectTransform().sizeDelta = {200, 100};
    image.sprite = {"coin", {50, 50}};
    ExpectRect(image.DrawRect(), {540, 310, 200, 100}, "stretched without preserveAspect");
    image.preserveAspect = true;
    // The sprite grows by the smaller of 200 / 50 and 100 / 50, so it is drawn at 100 x 100, and
    // the 100 px left over in width are split evenly: 540 + 50 = 590.
    ExpectRect(image.DrawRect(), {590, 310, 100, 100}, "square sprite centred in a wide rect");
}

}  // namespace
