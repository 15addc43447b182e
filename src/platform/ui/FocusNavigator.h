#pragma once
// Keyboard and gamepad focus over the UI: which button of the topmost open menu is focused, moves
// between its buttons in screen order, and presses that go through the same hit test as a pointer.
//
// A menu is an enabled FocusScope on an active object under an enabled root canvas. The topmost is
// the last one in draw order (canvases by sorting order; inside one, parents before children and
// earlier siblings before later ones), so a pop-up over a screen, or a question nested in a menu,
// keeps focus among its own buttons. Focus reaches only what a click could reach: interactable
// buttons on active objects under the menu that are the front-most control at their centre (a
// cover or pop-up drawn over a button takes it out of reach).
//
// The shared instance is `Services::Get<engine::FocusNavigator>()`. Once used in a Runtime it keeps
// up with the screen every frame: focus lands on the menu's default button when the menu opens,
// follows the default when it turns up late until the player moves focus, moves to the nearest
// reachable button when the focused one is hidden, and comes back to where it was in a menu when the
// pop-up over it closes. Main thread only.

#include <memory>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"

namespace engine {

class Button;
class FocusScope;

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

class FocusNavigator final {
public:
    /// The open menus, bottom to top (the last is the topmost).
    static std::vector<FocusScope*> OpenMenus();
    /// The topmost open menu; nullptr when none is open.
    static FocusScope* TopMenu();
    /// The buttons focus can reach in `menu`, in reading order: rows from the top down (a button
    /// whose centre lies within a row's first button's height joins that row), each left to right.
    static std::vector<Button*> Reachable(const FocusScope& menu);

    FocusNavigator();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    /// The focused button of the topmost menu, brought up to date with the screen; nullptr when no
    /// menu is open or nothing in it is reachable.
    Button* Focused();
    /// Up, Down, Left, Right: to the nearest reachable button whose centre lies past the focused
    /// one's edge that way, buttons in line before those off to the side (nothing beyond the last).
    /// Next, Previous: along the reading order, wrapping round. Returns whether focus moved.
    bool Move(FocusMove move);
    /// Clicks the focused button at its centre as a pointer does (press feedback, then onClick).
    /// Returns whether it took the press.
    bool PressFocused();
    /// Clicks the topmost menu's back button when it is reachable; returns whether it took the press.
    bool Back();

    /// The focus ring is drawn only while the player uses keys or a pad: the front end shows it on
    /// their input and hides it on a pointer press.
    bool ringShown() const { return ringShown_; }
    void ShowRing(bool shown) { ringShown_ = shown; }

private:
    /// Catches up with the screen; returns the topmost menu's reachable buttons.
    std::vector<Button*> Refresh();
    /// Makes the current Runtime refresh focus every frame, so a menu closed and opened again
    /// between two presses counts as opened.
    void FollowFrames();

    struct MenuFocus {
        Ref<FocusScope> menu;
        Ref<Button> focused;
        Vector2 lastCentre;  // canvas units; where focus was, for the nearest button when it goes
        bool moved = false;  // the player moved focus since the menu opened
    };

    MenuFocus top_;
    /// Open menus under the topmost one, with their focus for when they are on top again.
    std::vector<MenuFocus> covered_;
    bool ringShown_ = false;
    std::shared_ptr<char> alive_;     // the frame system's link back to this navigator
    std::weak_ptr<char> followedBy_;  // held by the frame system, so it dies with its Runtime
};

}  // namespace engine
