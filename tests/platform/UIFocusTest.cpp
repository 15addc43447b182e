// Keyboard and gamepad focus: moves over a grid of buttons, reading order, what focus never lands on,
// the default button, stacked menus, and presses that go where a click goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "core/GameObject.h"
#include "support/EngineFixture.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusNavigator.h"
#include "ui/FocusScope.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

using namespace engine;

namespace {

// With both anchors at the parent's centre, the position counts from that centre and sizeDelta is
// the full size. This lets the tests reason in plain distances.
Image& PlacedImage(const std::string& name, Transform& parent, Vector2 position, Vector2 size) {
    auto& image = GameObject::Create(name, &parent).AddComponent<Image>();
    RectTransform& rt = image.rectTransform();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return image;
}

/// A menu canvas with a 3 × 3 grid of 200 × 100 buttons, 250 apart across and 150 apart down:
///   T1 T2 T3      (T3 sits 20 higher than its row: still in the row)
///   M1 M2 M3
///   B1 B2 B3
/// and a pop-up canvas above it (its own menu: a dim backdrop with OK and Cancel side by side).
class UIFocusTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        // The base class has to set up first, before any object is created.
        EngineFixture::SetUp();
        menu = &GameObject::Create("Menu").AddComponent<Canvas>();
        grid = &menu->gameObject().AddComponent<FocusScope>();
        const std::array<char, 3> rows{'T', 'M', 'B'};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const std::string name =
                    std::string(1, rows[static_cast<size_t>(row)]) + std::to_string(column + 1);
                // The lift checks that rows are found with some tolerance: T3 at a height of 170
                // must still be read after T2 at 150, not before T1.
                const float lift = name == "T3" ? 20.0f : 0.0f;
                AddButton(name, menu->transform(),
                          {-250.0f + 250.0f * static_cast<float>(column),
                           150.0f - 150.0f * static_cast<float>(row) + lift});
            }

        popup = &GameObject::Create("Popup").AddComponent<Canvas>();
        // The higher sorting order puts the pop-up above the menu, and its backdrop is large
        // enough to cover the whole grid.
        popup->sortingOrder = 1;
        PlacedImage("Dim", popup->transform(), {}, {1280.0f, 720.0f});
        dialog = &popup->gameObject().AddComponent<FocusScope>();
        AddButton("OK", popup->transform(), {-120.0f, 0.0f});
        AddButton("Cancel", popup->transform(), {120.0f, 0.0f});
        // The buttons must have been added by now, since looking up an unknown name in the map
        // would quietly give a null pointer.
        dialog->defaultButton = buttons["OK"];
        dialog->backButton = buttons["Cancel"];
        // The pop-up starts closed, so a test sees only the grid until it opens the pop-up itself.
        popup->SetEnabled(false);
    }

    void AddButton(const std::string& name, Transform& parent, Vector2 position) {
        Button& button =
            PlacedImage(name, parent, position, {200.0f, 100.0f}).gameObject().AddComponent<Button>();
        // The name is captured as a copy, because the listener outlives the parameter.
        button.onClick.AddListener([this, name] { clicks.push_back(name); });
        buttons[name] = &button;
    }

    std::string FocusedName() {
        // Focus is asked for anew on each call. The tests rely on that when they hide a button and
        // read the new focus without running a frame.
        const Button* focused = navigator.Focused();
        return focused ? focused->gameObject().name : "<none>";
    }

    /// Moves focus from T1 (the grid's first button, where it lands) to `name` along the reading order.
    void FocusOn(const std::string& name) {
        // Next wraps round, so 12 moves are more than enough for nine buttons, and the bound ends
        // the loop if the name is out of reach. The ASSERT leaves only this helper, which is why
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        for (int i = 0; i < 12 && FocusedName() != name; ++i) navigator.Move(FocusMove::Next);
        ASSERT_EQ(FocusedName(), name);
    }

    // These are plain pointers to components that belong to their objects; the fixture does not
    // own them.
    Canvas* menu = nullptr;
    FocusScope* grid = nullptr;
    Canvas* popup = nullptr;
    FocusScope* dialog = nullptr;
    std::map<std::string, Button*> buttons;
    std::vector<std::string> clicks;
    // One navigator serves the whole test and remembers the focus between calls, also for a menu
    // that is covered for a while.
    FocusNavigator navigator;
};

TEST_F(UIFocusTest, DirectionalMovesPickTheNearestButtonThatWay) {
    const struct Case {
        const char* from;
        FocusMove move;
        const char* to;  // where focus is after the move; the same as `from` at an edge
    } cases[] = {
        {"M2", FocusMove::Up, "T2"},    {"M2", FocusMove::Down, "B2"},  {"M2", FocusMove::Left, "M1"},
        {"M2", FocusMove::Right, "M3"}, {"T1", FocusMove::Down, "M1"},  {"T2", FocusMove::Right, "T3"},
        {"T3", FocusMove::Left, "T2"},  {"B3", FocusMove::Up, "M3"},    {"B1", FocusMove::Right, "B2"},
        {"T1", FocusMove::Up, "T1"},    {"T1", FocusMove::Left, "T1"},  {"B3", FocusMove::Down, "B3"},
        {"B3", FocusMove::Right, "B3"}, {"M3", FocusMove::Right, "M3"},
    };
    // Focus is not reset between the cases. FocusOn walks on from wherever the last move ended.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " → " + c.to);
        ASSERT_NO_FATAL_FAILURE(FocusOn(c.from));
        // Move returns true only if the focus changed, so at an edge it has to return false.
        EXPECT_EQ(navigator.Move(c.move), std::string(c.from) != c.to);
        EXPECT_EQ(FocusedName(), c.to);
    }
}

TEST_F(UIFocusTest, TabGoesInReadingOrderAndWrapsRound) {
    EXPECT_EQ(FocusedName(), "T1") << "no default: the first in reading order";
    std::vector<std::string> visited{FocusedName()};
    // Nine moves over nine buttons come back to the first, which makes ten names with the starting
    // one.
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(navigator.Move(FocusMove::Next));
        visited.push_back(FocusedName());
    }
    EXPECT_EQ(visited,
              (std::vector<std::string>{"T1", "T2", "T3", "M1", "M2", "M3", "B1", "B2", "B3", "T1"}));
    EXPECT_TRUE(navigator.Move(FocusMove::Previous));
    EXPECT_EQ(FocusedName(), "B3") << "Shift+Tab from the first wraps to the last";
}

TEST_F(UIFocusTest, FocusNeverLandsOnAButtonAClickCannotReach) {
    Button& m2 = *buttons["M2"];
    // The cover has no FocusScope, so it hides what is under it without becoming a menu of its
    // own.
    auto& cover = GameObject::Create("Cover").AddComponent<Canvas>();
    cover.sortingOrder = 5;
    // The patch reaches 60 from the centre of M2, while M2 itself reaches 100 to each side.
    // Covering the middle is therefore enough to put a button out of reach. The neighbours begin
    // 150 to the side and 100 up or down and stay clear.
    PlacedImage("Patch", cover.transform(), {0.0f, 0.0f}, {120.0f, 120.0f});
    cover.SetEnabled(false);
    const struct Case {
        const char* what;
        // The same function hides M2 and brings it back, so that one case does not spill over into
        // the next.
        std::function<void(bool)> hideM2;
    } cases[] = {
        {"inactive", [&](bool hide) { m2.gameObject().SetActive(!hide); }},
        {"not interactable", [&](bool hide) { m2.interactable = !hide; }},
        {"button disabled", [&](bool hide) { m2.SetEnabled(!hide); }},
        {"covered by a later canvas", [&](bool hide) { cover.SetEnabled(hide); }},
        {"scaled to nothing",
         [&](bool hide) {
             m2.transform().SetLocalScale({hide ? 0.0f : 1.0f, 1.0f, 1.0f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // M2 is hidden before the walk to M1, so FocusOn must cope with the gap in the reading
        // order too.
        c.hideM2(true);
        ASSERT_NO_FATAL_FAILURE(FocusOn("M1"));
        EXPECT_TRUE(navigator.Move(FocusMove::Right));
        EXPECT_EQ(FocusedName(), "M3") << "past M2";
        EXPECT_TRUE(navigator.Move(FocusMove::Previous));
        EXPECT_EQ(FocusedName(), "M1") << "Tab skips M2 too";
        c.hideM2(false);
        EXPECT_TRUE(navigator.Move(FocusMove::Next));
        EXPECT_EQ(FocusedName(), "M2") << "back in reach";
    }
}

TEST_F(UIFocusTest, FocusMovesToTheNearestButtonWhenItsButtonIsHidden) {
    ASSERT_NO_FATAL_FAILURE(FocusOn("M3"));
    // No frame runs between this and the check: the focus has to move as soon as it is asked for.
    buttons["M3"]->gameObject().SetActive(false);
    EXPECT_EQ(FocusedName(), "B3") << "B3 is 150 away, T3 170, M2 250";
    buttons["M3"]->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(FocusedName(), "B3") << "focus stays where the player now is";
}

TEST_F(UIFocusTest, FocusLandsOnTheDefaultButtonWhenTheMenuOpens) {
    // Nothing has asked for the focus yet, so the default is in place when it first lands.
    grid->defaultButton = buttons["M2"];
    EXPECT_EQ(FocusedName(), "M2");

    // Closed and opened again between two presses: focus is back on the default.
    ASSERT_TRUE(navigator.Move(FocusMove::Down));
    menu->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(FocusedName(), "<none>") << "no menu open";
    menu->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(FocusedName(), "M2");

    // A default that turns up late (a Next shown after the screen's entry) takes focus when it
    // comes, unless the player has moved focus in the meantime.
    menu->SetEnabled(false);
    buttons["M2"]->gameObject().SetActive(false);
    Frames(1);
    menu->SetEnabled(true);
    // The default is hidden, so the first button in reading order stands in for it.
    EXPECT_EQ(FocusedName(), "T1");
    buttons["M2"]->gameObject().SetActive(true);
    EXPECT_EQ(FocusedName(), "M2");

    menu->SetEnabled(false);
    buttons["M2"]->gameObject().SetActive(false);
    Frames(1);
    menu->SetEnabled(true);
    // Focus lands on T1 and moves on to T2 within this one call. That counts as the player's
    // choice, so M2 no longer takes the focus when it appears.
    ASSERT_TRUE(navigator.Move(FocusMove::Right));
    buttons["M2"]->gameObject().SetActive(true);
    EXPECT_EQ(FocusedName(), "T2");
}

TEST_F(UIFocusTest, APopUpOverTheMenuKeepsFocusAmongItsOwnButtons) {
    ASSERT_NO_FATAL_FAILURE(FocusOn("M3"));
    popup->SetEnabled(true);
    EXPECT_EQ(FocusNavigator::TopMenu(), dialog);
    EXPECT_EQ(FocusedName(), "OK");
    std::vector<std::string> visited;
    // Next wraps round between the two buttons. Up and Down stay on OK although grid buttons lie
    // in both directions under the pop-up; Right and Left move between Cancel and OK.
    for (FocusMove move : {FocusMove::Next, FocusMove::Next, FocusMove::Up, FocusMove::Down, FocusMove::Right,
                           FocusMove::Left}) {
        navigator.Move(move);
        visited.push_back(FocusedName());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Cancel", "OK", "OK", "OK", "Cancel", "OK"}));

    // Back clicks the scope's back button. The listener here just notes the click, so the test
    // closes the pop-up itself.
    EXPECT_TRUE(navigator.Back());
    EXPECT_EQ(clicks, std::vector<std::string>{"Cancel"});
    popup->SetEnabled(false);
    EXPECT_EQ(FocusedName(), "M3") << "back where it was before the pop-up";

    // A pop-up nested in the menu's own tree is over the menu too.
    Image& panel = PlacedImage("Question", menu->transform(), {}, {1280.0f, 720.0f});
    // This scope sits on a child of the menu and has no canvas of its own, so its place in the
    // tree alone puts it on top.
    auto& question = panel.gameObject().AddComponent<FocusScope>();
    AddButton("No", panel.transform(), {0.0f, -200.0f});
    EXPECT_EQ(FocusNavigator::TopMenu(), &question);
    EXPECT_EQ(FocusedName(), "No");
    EXPECT_FALSE(navigator.Move(FocusMove::Up)) << "the grid under it is out of reach";
}

TEST_F(UIFocusTest, PressesGoThroughTheClickPath) {
    ASSERT_NO_FATAL_FAILURE(FocusOn("M2"));
    EXPECT_TRUE(navigator.PressFocused());
    EXPECT_EQ(clicks, std::vector<std::string>{"M2"});
    float grown = 0.0f;
    for (int i = 0; i < 15; ++i) {
        Frames(1);
        // The punch may swing to either side of 1, so the largest distance from rest is kept.
        grown = std::max(grown, std::fabs(buttons["M2"]->transform().localScale().x - 1.0f));
    }
    EXPECT_GT(grown, 0.01f) << "the press punch plays";

    EXPECT_FALSE(navigator.Back()) << "the grid has no back button";
    grid->backButton = buttons["B3"];
    // The back button must pass the same test of reach as a focused one, even though it does not
    // have the focus.
    buttons["B3"]->interactable = false;
    EXPECT_FALSE(navigator.Back()) << "a back button out of reach is not pressed";
    buttons["B3"]->interactable = true;
    EXPECT_TRUE(navigator.Back());
    EXPECT_EQ(clicks, (std::vector<std::string>{"M2", "B3"}));

    menu->SetEnabled(false);
    EXPECT_FALSE(navigator.PressFocused()) << "nothing is focused with no menu open";
    EXPECT_FALSE(navigator.Back());
    // The refused calls have left no click behind.
    EXPECT_EQ(clicks.size(), 2u);
}

}  // namespace
