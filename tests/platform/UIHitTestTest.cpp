// UI hit testing: what a press reaches across canvases, siblings, raycast targets and states.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameObject.h"
#include "support/EngineFixture.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

using namespace engine;

namespace {

/// A menu canvas (backdrop, two overlapping buttons, one labelled) and a popup canvas above it
/// (a dimming image with a close button on it).
struct Scene {
    Canvas* main = nullptr;
    Image* backdrop = nullptr;
    Button* play = nullptr;
    Text* label = nullptr;
    Button* shop = nullptr;
    Canvas* popup = nullptr;
    Image* dim = nullptr;
    Button* close = nullptr;
};

// Sets the whole layout except the pivot, so position places the centre of the rect as long as the
// pivot stays at its centred default. With equal anchors the size is taken as it stands; with
// anchors {0, 0} and {1, 1} it is added to the parent's size, so a zero size fills the parent.
RectTransform& Place(Graphic& g, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
    RectTransform& rt = g.rectTransform();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

template <class T>
T& Add(const char* name, Transform& parent) {
    return GameObject::Create(name, &parent).AddComponent<T>();
}

// The Button goes on the same object as its Image, which is the raycast target that catches the
// press for it. Position counts from the parent's centre: {100, 0} on the 1280 x 720 canvas puts
// the centre at (740, 360), so x runs from 640 to 840.
Button& AddButton(const char* name, Transform& parent, Vector2 position) {
    auto& image = Add<Image>(name, parent);
    Place(image, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {200, 100});
    return image.gameObject().AddComponent<Button>();
}

// Creation order is part of the scene. Backdrop comes first and lies behind the buttons, and Shop
// comes after Play, so Shop is in front in the strip they share, x from 640 to 740. The caller has
// to destroy both canvases before it builds another scene.
Scene Build() {
    Scene s;
    s.main = &GameObject::Create("Main").AddComponent<Canvas>();
    s.backdrop = &Add<Image>("Backdrop", s.main->transform());
    Place(*s.backdrop, {0, 0}, {1, 1}, {}, {});
    s.play = &AddButton("Play", s.main->transform(), {0, 0});  // (540, 310) to (740, 410)
    s.label = &Add<Text>("Label", s.play->transform());        // (590, 340) to (690, 380)
    Place(*s.label, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 40});
    s.shop = &AddButton("Shop", s.main->transform(), {100, 0});  // (640, 310) to (840, 410)

    s.popup = &GameObject::Create("Popup").AddComponent<Canvas>();
    // The main canvas keeps its default order, so 1 lifts the popup above it and -1, used by one
    // case, drops it below.
    s.popup->sortingOrder = 1;
    s.dim = &Add<Image>("Dim", s.popup->transform());
    Place(*s.dim, {0, 0}, {1, 1}, {}, {});
    // Dim fills its canvas, so its centre is (640, 360); y grows upwards, and 200 up gives a
    // centre at y 560.
    s.close = &AddButton("Close", s.dim->transform(), {0, 200});  // (540, 510) to (740, 610)
    // Starts hidden because Dim would otherwise block every press meant for the main canvas; the
    // popup cases switch it on themselves.
    s.popup->gameObject().SetActive(false);
    return s;
}

class UIHitTestTest : public testing_support::EngineFixture {};

TEST_F(UIHitTestTest, PressGoesToTheFrontMostControlUnderThePoint) {
    const struct Case {
        // Names the case in a failure message, since all cases share one loop.
        const char* what;
        std::function<void(Scene&)> setup;
        Vector2 point;
        const char* hit;  // nullptr: nothing takes the press
    } cases[] = {
        {"button image", nullptr, {550, 320}, "Play"},
        {"its label passes the press to it", nullptr, {600, 360}, "Play"},
        {"later sibling on top where they overlap", nullptr, {700, 360}, "Shop"},
        {"left edge belongs to the rect", nullptr, {540, 360}, "Play"},
        {"right edge does not", nullptr, {840, 360}, nullptr},
        {"backdrop is no control", nullptr, {100, 100}, nullptr},
        {"inactive sibling is skipped",
         [](Scene& s) { s.shop->gameObject().SetActive(false); },
         {700, 360},
         "Play"},
        {"non-interactable button blocks",
         [](Scene& s) { s.play->interactable = false; },
         {550, 320},
         nullptr},
        {"disabled button blocks", [](Scene& s) { s.play->SetEnabled(false); }, {550, 320}, nullptr},
        {"image without raycast lets the press through",
         [](Scene& s) { s.play->GetComponent<Image>()->raycastTarget = false; },
         {550, 320},
         nullptr},
        {"label without raycast: the button image below takes it",
         [](Scene& s) { s.label->raycastTarget = false; },
         {600, 360},
         "Play"},
        {"popup above blocks", [](Scene& s) { s.popup->gameObject().SetActive(true); }, {550, 320}, nullptr},
        {"button on the popup", [](Scene& s) { s.popup->gameObject().SetActive(true); }, {600, 550}, "Close"},
        {"popup's dim off raycast",
         [](Scene& s) {
             s.popup->gameObject().SetActive(true);
             // Dim covers the whole canvas, so this flag alone decides whether the press at (550,
             // 320) gets past the popup.
             s.dim->raycastTarget = false;
         },
         {550, 320},
         "Play"},
        {"popup sorted below",
         [](Scene& s) {
             s.popup->gameObject().SetActive(true);
             s.popup->sortingOrder = -1;
         },
         {550, 320},
         "Play"},
        {"popup canvas disabled",
         [](Scene& s) {
             s.popup->gameObject().SetActive(true);
             // The object stays active here; only the canvas component is off, and that must be
             // enough to let the press through.
             s.popup->SetEnabled(false);
         },
         {550, 320},
         "Play"},
    };
    for (const Case& c : cases) {
        // Each case changes its scene, so each one starts from a newly built one.
        Scene s = Build();
        if (c.setup) c.setup(s);
        Button* hit = Canvas::ButtonAt(c.point);
        // Both sides are turned into text, so a null button and a null expectation both read
        // "nothing", and a failure prints names instead of pointers.
        EXPECT_EQ(hit ? hit->gameObject().name : std::string("nothing"), c.hit ? c.hit : "nothing") << c.what;
        // ButtonAt is static and is not told which scene to search, so canvases left over from
        // this case could catch the next case's press. Destruction is immediate because no frame
        // runs between cases.
        runtime().DestroyImmediate(s.main->gameObject());
        runtime().DestroyImmediate(s.popup->gameObject());
    }
}

TEST_F(UIHitTestTest, ClickPressesWhatTheHitTestFinds) {
    Scene s = Build();
    int plays = 0;
    s.play->onClick.AddListener([&] { ++plays; });
    // The point lies on the label as well as on Play; the click returns the button, and its
    // listener runs once.
    EXPECT_EQ(Canvas::Click({600, 360}), s.play);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(Canvas::Click({100, 100}), nullptr);

    // Added last under the main canvas, so it lies in front of the backdrop that fills the same
    // area.
    auto& track = Add<Image>("Volume", s.main->transform());
    Place(track, {0, 0}, {0, 0}, {300, 100}, {200, 20});  // (200, 90) to (400, 110)
    auto& slider = track.gameObject().AddComponent<Slider>();
    EXPECT_EQ(Canvas::Click({350, 100}), &slider);
    // The press sets the value from its place along the track: (350 - 200) / 200 = 0.75.
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    EXPECT_EQ(Canvas::ButtonAt({350, 100}), nullptr) << "a slider is not a button";
}

}  // namespace
