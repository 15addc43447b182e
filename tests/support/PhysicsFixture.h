#pragma once
// Engine fixture for physics tests: one fixed physics step (0.02 s) per frame, a dynamic circle body
// in one call, and a way to clear the scene between the cases of a table.

#include "core/Math.h"
#include "physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace testing_support {

class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override;

    /// A dynamic body on a new root object `name` at `at`, with one circle collider of `radius` units.
    static engine::Rigidbody2D& CircleBody(const char* name, engine::Vector2 at, float radius = 0.5f);
    /// Destroys every root object now, so the next case starts on an empty world.
    void ClearScene();
};

}  // namespace testing_support
