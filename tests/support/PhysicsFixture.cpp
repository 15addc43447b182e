/*
 * Sets the frame length the physics tests run at, builds circle bodies for them and empties the
 * scene between cases.
 */
#include "support/PhysicsFixture.h"

#include "core/GameObject.h"
#include "physics/CircleCollider2D.h"

namespace testing_support {

void PhysicsFixture::SetUp() {
    EngineFixture::SetUp();
    frameSeconds = 0.02;  // one fixed step per frame
}

engine::Rigidbody2D& PhysicsFixture::CircleBody(const char* name, engine::Vector2 at, float radius) {
    auto& object = engine::GameObject::Create(name);
    object.transform().SetPosition(at);
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    object.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
    return body;
}

// Looks up the last root afresh on each round, because destroying one changes the list.
void PhysicsFixture::ClearScene() {
    while (!runtime().roots().empty()) runtime().DestroyImmediate(*runtime().roots().back());
}

}  // namespace testing_support
