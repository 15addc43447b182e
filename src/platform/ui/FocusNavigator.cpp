/*
 * Keeps one focused button in step with a UI that changes under it, and moves or presses that
 * focus. Moves, presses and focus queries first go through Refresh(), which finds the open menus,
 * swaps the focus record when the topmost one changes, and repairs focus against the buttons a
 * click could reach now. Presses then go through Canvas::Click, so they meet the same hit test as
 * a pointer. Records of covered menus are set aside until those menus surface again. A frame
 * callback runs the same refresh between calls.
 */
#include "ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameObject.h"
#include "core/Runtime.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusScope.h"
#include "ui/RectTransform.h"

namespace engine {

namespace {

// A directional move weighs distance off to the side this much more than distance along the move,
// so a button in line wins over a nearer one off the line.
constexpr float kSideWeight = 2.0f;

Vector2 CentreOf(const Button& button) {
    return RectTransform::WorldRectOf(button.gameObject()).center();
}

Vector2 DirectionOf(FocusMove move) {
    switch (move) {
        case FocusMove::Up:
            return {0.0f, 1.0f};
        case FocusMove::Down:
            return {0.0f, -1.0f};
        case FocusMove::Left:
            return {-1.0f, 0.0f};
        // Right lands here; Next and Previous would too, but Move() handles them without asking
        // for a direction.
        default:
            return {1.0f, 0.0f};
    }
}

// The lowest score wins: a button 200 along and in line scores 200, while one 120 along and 50
// aside scores 120 + 2 * 50 = 220 and loses.
Button* NearestThatWay(const Button& from, FocusMove move, const std::vector<Button*>& candidates) {
    const Rect origin = RectTransform::WorldRectOf(from.gameObject());
    const Vector2 way = DirectionOf(move);
    // Only buttons whose centre lies past the focused button's edge count as that way.
    const float edge = std::fabs(way.x) * origin.width * 0.5f + std::fabs(way.y) * origin.height * 0.5f;
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* candidate : candidates) {
        const Vector2 offset = CentreOf(*candidate) - origin.center();
        const float along = offset.x * way.x + offset.y * way.y;
        // The focused button is itself among the candidates; its offset is zero, so this test
        // drops it as well.
        if (along <= edge) continue;
        // The way is a unit axis, so the size of this cross product is the distance off that axis.
        const float aside = std::fabs(offset.x * way.y - offset.y * way.x);
        const float score = along + kSideWeight * aside;
        // The strict comparison gives a tie to the earlier candidate in reading order.
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

Button* NearestTo(Vector2 point, const std::vector<Button*>& candidates) {
    Button* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Button* candidate : candidates) {
        const float distance = Vector2::Distance(CentreOf(*candidate), point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

bool Contains(const std::vector<Button*>& buttons, const Button* button) {
    return button && std::ranges::find(buttons, button) != buttons.end();
}

}  // namespace

// TopMenu() and Refresh() take the last entry as the topmost menu, so the order of this list
// matters.
std::vector<FocusScope*> FocusNavigator::OpenMenus() {
    std::vector<FocusScope*> open;
    for (const Canvas* canvas : Canvas::RootCanvasesInDrawOrder())
        for (FocusScope* scope : canvas->gameObject().GetComponentsInChildren<FocusScope>())
            if (scope->isActiveAndEnabled() && !scope->destroyRequested()) open.push_back(scope);
    return open;
}

FocusScope* FocusNavigator::TopMenu() {
    const std::vector<FocusScope*> open = OpenMenus();
    return open.empty() ? nullptr : open.back();
}

std::vector<Button*> FocusNavigator::Reachable(const FocusScope& menu) {
    struct Entry {
        Button* button;
        Rect rect;
    };
    std::vector<Entry> entries;
    for (Button* button : menu.gameObject().GetComponentsInChildren<Button>()) {
        if (!button->IsInteractable() || button->destroyRequested()) continue;
        const Rect rect = RectTransform::WorldRectOf(button->gameObject());
        // The hit test is asked at the centre because that is where the button will be clicked. A
        // label on the button does not block it, since the press climbs from the label to the
        // button.
        if (Canvas::RaycastSelectable(rect.center()) == button) entries.push_back({button, rect});
    }
    // Top edge first (canvas y grows upwards), then rows, then left to right inside each row.
    std::ranges::stable_sort(entries,
                             [](const Entry& a, const Entry& b) { return a.rect.max().y > b.rect.max().y; });
    std::vector<Button*> ordered;
    for (size_t rowStart = 0; rowStart < entries.size();) {
        // This refers into the vector, so it describes the row's first button only until the sort
        // below reorders the row.
        const Rect& first = entries[rowStart].rect;
        // Starting one past the first entry makes each pass advance. If the first button spans y
        // 100 to 150, a centre at 110 joins its row and one at 90 begins the next.
        size_t rowEnd = rowStart + 1;
        while (rowEnd < entries.size() && entries[rowEnd].rect.center().y >= first.y) ++rowEnd;
        std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(rowStart),
                         entries.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                         [](const Entry& a, const Entry& b) { return a.rect.x < b.rect.x; });
        for (size_t i = rowStart; i < rowEnd; ++i) ordered.push_back(entries[i].button);
        rowStart = rowEnd;
    }
    return ordered;
}

// Only the token's lifetime matters: it ends with the navigator, which tells the frame callback to
// leave `this` alone.
FocusNavigator::FocusNavigator() : alive_(std::make_shared<char>(0)) {}

std::vector<Button*> FocusNavigator::Refresh() {
    FollowFrames();
    const std::vector<FocusScope*> open = OpenMenus();
    FocusScope* menu = open.empty() ? nullptr : open.back();
    const auto isOpen = [&open](const MenuFocus& m) {
        return std::ranges::find(open, m.menu.get()) != open.end();
    };
    // Closed menus lose their record before the swap below, so one that opens again starts from
    // its default button.
    std::erase_if(covered_, [&isOpen](const MenuFocus& m) { return !isOpen(m); });
    if (menu != top_.menu.get()) {
        // The old top is kept only while still open, meaning another menu came up over it; if it
        // closed, its focus is forgotten.
        if (top_.menu && isOpen(top_)) covered_.push_back(top_);
        const auto back =
            std::ranges::find_if(covered_, [menu](const MenuFocus& m) { return m.menu.get() == menu; });
        if (back != covered_.end()) {
            top_ = *back;
            covered_.erase(back);
        } else {
            // With no menu open this stores an empty record, so the next menu to open counts as
            // new.
            top_ = MenuFocus{menu, nullptr, {}, false};
        }
    }
    if (!menu) return {};
    std::vector<Button*> reachable = Reachable(*menu);
    if (reachable.empty()) return reachable;  // covered for now: focus stays where it was

    // Until the player moves, focus is picked afresh on every refresh, even if the held button is
    // still reachable. After a move it changes only when the button drops out of reach.
    Button* focused = top_.focused.get();
    if (!top_.moved)
        focused =
            Contains(reachable, menu->defaultButton.get()) ? menu->defaultButton.get() : reachable.front();
    else if (!Contains(reachable, focused))
        focused = NearestTo(top_.lastCentre, reachable);
    top_.focused = focused;
    // Recorded on each refresh so that it follows a button that moves and is still known once the
    // button is gone.
    top_.lastCentre = CentreOf(*focused);
    return reachable;
}

void FocusNavigator::FollowFrames() {
    // A live token means the current Runtime already runs the callback. When that Runtime goes,
    // the token expires and the next refresh registers again.
    if (!followedBy_.expired() || !Runtime::Exists()) return;
    auto token = std::make_shared<char>(0);
    followedBy_ = token;
    // The callback owns the token but holds the navigator's only weakly, so it can outlive the
    // navigator and then does nothing.
    Runtime::Current().AddFrameSystem([token, navigator = std::weak_ptr<char>(alive_), this] {
        if (!navigator.expired()) Refresh();
    });
}

Button* FocusNavigator::Focused() {
    const std::vector<Button*> reachable = Refresh();
    // Refresh() leaves the old focus in place when nothing is reachable, so it has to be checked
    // against the list.
    return Contains(reachable, top_.focused.get()) ? top_.focused.get() : nullptr;
}

bool FocusNavigator::Move(FocusMove move) {
    const std::vector<Button*> reachable = Refresh();
    Button* from = top_.focused.get();
    // Past this test the list holds at least one button, so the remainder below never divides by
    // zero.
    if (!Contains(reachable, from)) return false;
    Button* to = nullptr;
    if (move == FocusMove::Next || move == FocusMove::Previous) {
        const auto count = static_cast<std::ptrdiff_t>(reachable.size());
        const std::ptrdiff_t at = std::ranges::find(reachable, from) - reachable.begin();
        // Previous steps forward by count - 1 to avoid a negative remainder: from index 0 of 4, (0
        // + 3) % 4 = 3.
        const std::ptrdiff_t step = move == FocusMove::Next ? 1 : count - 1;
        to = reachable[static_cast<size_t>((at + step) % count)];
    } else {
        to = NearestThatWay(*from, move, reachable);
    }
    // With a single reachable button, Next comes back to it; that is no move, and focus goes on
    // following the default.
    if (!to || to == from) return false;
    top_.focused = to;
    top_.lastCentre = CentreOf(*to);
    top_.moved = true;
    return true;
}

bool FocusNavigator::PressFocused() {
    Button* button = Focused();
    // The pointers are only compared after the click, as a listener may have destroyed the button.
    return button && Canvas::Click(CentreOf(*button)) == button;
}

bool FocusNavigator::Back() {
    const std::vector<Button*> reachable = Refresh();
    Button* back = top_.menu ? top_.menu->backButton.get() : nullptr;
    return Contains(reachable, back) && Canvas::Click(CentreOf(*back)) == back;
}

}  // namespace engine
