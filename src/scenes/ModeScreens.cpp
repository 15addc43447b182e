#include "scenes/ModeScreens.h"

#include "core/GameObject.h"
#include "home/MainManager.h"

namespace content {

void BuildModeScreens(engine::GameObject& root, MainManager& manager) {
    // The panels are added one by one; until then the home scene has none of them.
    (void)root;
    (void)manager;
}

}  // namespace content
