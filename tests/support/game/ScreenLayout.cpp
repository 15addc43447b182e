/*
 * Walks the active canvases in draw order and turns what the player could see into a flat list of
 * elements with world rects. Elements wholly covered by a later overlay are dropped, and the rest
 * are tested against the screen's bounds, the showing banners and each other. LayoutProblems
 * returns the clashes as text, and ClearLayout wraps them for gtest. Everything is read afresh on
 * each call, so a result describes only the moment it was taken.
 */
#include "support/game/ScreenLayout.h"

#include <algorithm>
#include <utility>

#include "core/GameObject.h"
#include "core/Services.h"
#include "scenes/HomeKit.h"
#include "scenes/UiKit.h"
#include "sdk/AdNetworks.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/Selectable.h"
#include "ui/Text.h"

namespace testing_support {

namespace {

using engine::GameObject;
using engine::Rect;

constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;
// The ad networks' banners are theirs, not the screen's: their canvas is left out.
constexpr const char* kAdCanvas = "AdPlaceholders";

/// A visible control or text: its path for the report, its rect, and the overlay it belongs to.
struct Element {
    std::string path;
    Rect rect;
    // Borrowed pointers: they hold only while the scene is left unchanged, so a Screen is used at
    // once and not kept.
    const GameObject* object;
    const GameObject* overlay;  // innermost Overlay ancestor, nullptr for none
};

/// What a walk of the screen finds, in draw order: the elements and the overlays over them.
struct Screen {
    std::vector<Element> elements;
    // An overlay recorded with 3 was met after elements 0 to 2, so it can cover those and none
    // that follow.
    std::vector<std::pair<size_t, const GameObject*>> overlays;  // drawn after `first` elements
};

std::string Describe(const Element& e) {
    // The casts cut towards zero, so an element at x -0.4 is reported outside the screen yet
    // printed with x 0.
    return "'" + e.path + "' [x " + std::to_string(static_cast<int>(e.rect.x)) + ", y " +
           std::to_string(static_cast<int>(e.rect.y)) + ", " +
           std::to_string(static_cast<int>(e.rect.width)) + "×" +
           std::to_string(static_cast<int>(e.rect.height)) + "]";
}

// An enabled control counts even without a caption. Otherwise the object needs an enabled text
// that is not empty and not fully transparent.
bool Visible(const GameObject& object) {
    if (const auto* control = object.GetComponent<engine::Selectable>(); control && control->enabled())
        return true;
    const auto* text = object.GetComponent<engine::Text>();
    return text && text->enabled() && !text->text.empty() && text->color.a > 0.0f;
}

// Goes depth first, parent before children, so the order of `out.elements` is the draw order that
// the overlay counts rely on. An inactive object ends its whole branch, while one that is merely
// not visible still has its children visited.
void Collect(const GameObject& object, const std::string& path, const GameObject* overlay, Screen& out) {
    if (!object.activeInHierarchy()) return;
    if (object.GetComponent<content::ui::Overlay>()) {
        overlay = &object;
        // Recorded before the overlay's own element is added, so a panel never counts as covering
        // itself or its contents.
        out.overlays.emplace_back(out.elements.size(), &object);
    }
    if (Visible(object)) {
        const Rect r = engine::RectTransform::WorldRectOf(object);
        if (r.width > 0.5f && r.height > 0.5f)
            out.elements.push_back({path, r, &object, overlay});  // not scaled away
    }
    const engine::Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.GetChild(i).gameObject();
        Collect(child, path + "/" + child.name, overlay, out);
    }
}

Screen Walk() {
    Screen out;
    for (const engine::Canvas* canvas : engine::Canvas::RootCanvasesInDrawOrder()) {
        const GameObject& root = canvas->gameObject();
        if (root.name != kAdCanvas) Collect(root, root.name, nullptr, out);
    }
    return out;
}

// Both axes must share more than half a unit: rects that overlap by 0.4 across and 50 down do not
// clash.
bool Overlaps(const Rect& a, const Rect& b) {
    constexpr float kTouch = 0.5f;  // rects that only share an edge do not clash
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > kTouch &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > kTouch;
}

bool IsAncestor(const GameObject& ancestor, const GameObject& object) {
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

/// The elements the player can see and reach: those no overlay drawn later covers.
std::vector<Element> Uncovered(const Screen& screen) {
    std::vector<Element> out;
    for (size_t i = 0; i < screen.elements.size(); ++i) {
        const Element& e = screen.elements[i];
        // Only full containment hides an element. One that sticks out from under a panel stays in
        // the list and is still checked against the screen and the banners.
        const bool covered = std::any_of(screen.overlays.begin(), screen.overlays.end(), [&](const auto& o) {
            return o.first > i && !IsAncestor(*o.second, *e.object) &&
                   Contains(engine::RectTransform::WorldRectOf(*o.second), e.rect);
        });
        if (!covered) out.push_back(e);
    }
    return out;
}

// Without an ad service there are no banners, so screens can be checked without one.
std::vector<engine::AdNetworkScreen::Banner> Banners() {
    if (!engine::Services::Has<engine::AdNetworks>()) return {};
    return engine::Services::Get<engine::AdNetworks>().Screen().banners;
}

}  // namespace

bool MediumRectangleShows() {
    const auto banners = Banners();
    return std::any_of(banners.begin(), banners.end(),
                       [](const auto& b) { return b.size == engine::AdSize::MediumRectangle(); });
}

std::optional<Rect> SmallBannerArea() {
    using content::home::kSmallBannerSize;
    for (const auto& banner : Banners()) {
        if (banner.size != engine::AdSize::Banner()) continue;
        // Centred across the screen: a frame 320 wide would start at (1280 - 320) / 2 = 480. The
        // origin is bottom-left, so the bottom banner has y 0 and the top one hangs down from 720.
        const float x = (kScreenWidth - kSmallBannerSize.x) * 0.5f;
        if (banner.position == engine::AdPosition::Bottom)
            return Rect{x, 0.0f, kSmallBannerSize.x, kSmallBannerSize.y};
        if (banner.position == engine::AdPosition::Top)
            return Rect{x, kScreenHeight - kSmallBannerSize.y, kSmallBannerSize.x, kSmallBannerSize.y};
    }
    return std::nullopt;
}

std::vector<std::string> LayoutProblems() {
    const std::vector<Element> elements = Uncovered(Walk());
    // Reaches from its left and bottom constants to the right and top edges of the screen.
    const Rect medium{content::ui::kMediumRectangleLeft, content::ui::kMediumRectangleBottom,
                      kScreenWidth - content::ui::kMediumRectangleLeft,
                      kScreenHeight - content::ui::kMediumRectangleBottom};
    const bool mediumShows = MediumRectangleShows();
    const std::optional<Rect> small = SmallBannerArea();
    std::vector<std::string> problems;
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& a = elements[i];
        const Rect& r = a.rect;
        // No tolerance here: a rect that ends exactly at 1280 passes, one that ends at 1280.5 is
        // reported.
        if (r.x < 0.0f || r.y < 0.0f || r.x + r.width > kScreenWidth || r.y + r.height > kScreenHeight)
            problems.push_back(Describe(a) + " lies outside the screen");
        if (mediumShows && Overlaps(r, medium))
            problems.push_back(Describe(a) + " lies under the medium rectangle");
        if (small && Overlaps(r, *small)) problems.push_back(Describe(a) + " lies under the small banner");
        // Starting at i + 1 compares each pair once, so a clash gives one line and not two.
        for (size_t j = i + 1; j < elements.size(); ++j) {
            const Element& b = elements[j];
            // Elements of different overlays may cross, as a panel can partly cover what is behind
            // it. A parent and its descendant may too, as a button and its caption do.
            if (a.overlay != b.overlay || IsAncestor(*a.object, *b.object) ||
                IsAncestor(*b.object, *a.object))
                continue;
            if (Overlaps(a.rect, b.rect)) problems.push_back(Describe(a) + " overlaps " + Describe(b));
        }
    }
    return problems;
}

testing::AssertionResult ClearLayout() {
    const std::vector<std::string> problems = LayoutProblems();
    if (problems.empty()) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    for (const std::string& p : problems) failure << "\n  " << p;
    return failure;
}

// The limits themselves pass: a button at x 24 and 1232 wide ends at 1256, which is exactly 24
// from the right edge.
testing::AssertionResult LargeAndClearOfTheEdges(const engine::Button& button) {
    constexpr float kMinHeight = 64.0f;
    constexpr float kEdge = 24.0f;
    const Rect r = engine::RectTransform::WorldRectOf(button.gameObject());
    if (r.height >= kMinHeight && r.x >= kEdge && r.y >= kEdge && r.x + r.width <= kScreenWidth - kEdge &&
        r.y + r.height <= kScreenHeight - kEdge)
        return testing::AssertionSuccess();
    // Describe wants an Element, so a temporary one carries the button's bare name in place of a
    // path; its null pointers are not read.
    return testing::AssertionFailure() << Describe({button.gameObject().name, r, nullptr, nullptr})
                                       << " is under 64 tall or closer than 24 to an edge";
}

}  // namespace testing_support
