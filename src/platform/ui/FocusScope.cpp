/*
 * Adds the focus marker to an object and sets its back and default buttons.
 */
#include "ui/FocusScope.h"

#include "core/GameObject.h"

namespace engine {

FocusScope& MakeMenu(GameObject& menu, Ref<Button> back, Ref<Button> first) {
    auto& scope = menu.AddComponent<FocusScope>();
    scope.backButton = back;
    scope.defaultButton = first;
    return scope;
}

}  // namespace engine
