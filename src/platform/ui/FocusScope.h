#pragma once
// Marks a menu for keyboard and gamepad focus: while it is the topmost open menu, focus moves only
// between the buttons under its object (FocusNavigator says which menu is topmost).

#include "core/Component.h"
#include "core/Object.h"
#include "ui/Button.h"

namespace engine {

class GameObject;

class FocusScope final : public Behaviour {
public:
    /// Where focus lands when the menu opens; while the player has not moved focus it also goes
    /// there as soon as this button turns up (a Next shown after an entry animation). Empty, or not
    /// reachable: the first button in reading order.
    Ref<Button> defaultButton;
    /// What Esc and the pad's B press; empty: back does nothing on this menu.
    Ref<Button> backButton;
};

/// Makes `menu` a menu: Esc and B press `back`, focus lands on `first` when it opens (empty: the
/// first button in reading order).
FocusScope& MakeMenu(GameObject& menu, Ref<Button> back, Ref<Button> first = nullptr);

}  // namespace engine
