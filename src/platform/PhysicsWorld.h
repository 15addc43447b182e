#pragma once
// 2D physics over Box2D. (Minimal placeholder; the physics layer fills this in.)

namespace engine {

class PhysicsWorld final {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    /// One physics step of `seconds`: simulate, then deliver contact messages.
    void Step(float seconds);
};

}  // namespace engine
