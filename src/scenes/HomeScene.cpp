#include "scenes/HomeScene.h"

#include "core/GameObject.h"
#include "scenes/HomeKit.h"

namespace content {

void BuildHomeScene() {
    engine::GameObject& root = engine::GameObject::Create("Home");
    home::Backdrop(root);
}

}  // namespace content
