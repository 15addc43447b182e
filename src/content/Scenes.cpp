#include "content/Scenes.h"

#include "platform/GameObject.h"

namespace content {

namespace {

// Scene 0: the first scene creates the services that live for the whole run.
void BuildLoading() {
    auto& services = engine::GameObject::Create("PersistentServices");
    engine::DontDestroyOnLoad(services);
}

void BuildSplash() { engine::GameObject::Create("Splash"); }

}  // namespace

void RegisterScenes(engine::Runtime& runtime) {
    runtime.RegisterScene(0, "Loading", BuildLoading);
    runtime.RegisterScene(1, "Splash", BuildSplash);
}

}  // namespace content
