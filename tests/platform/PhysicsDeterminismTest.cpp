// Determinism: the same bike rigs driven by the same recorded input give bit-identical bodies in two
// fresh Runtimes; a different input gives a different state.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Runtime.h"
#include "core/Services.h"
#include "core/Statics.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "physics/WheelJoint2D.h"

using namespace engine;

namespace {

/// Input recorded per fixed step: motor speed (deg/s) for both wheels and a lean torque (N·m).
struct Input {
    float motorSpeed;
    float leanTorque;
};
using Script = std::vector<Input>;

/// Replays the script on one rig, each rig offset into it so that they differ.
class ScriptedRider final : public Behaviour {
public:
    const Script* script = nullptr;
    int offset = 0;
    std::vector<Ref<WheelJoint2D>> motors;

    void FixedUpdate() override {
        const Input& in = (*script)[static_cast<size_t>(step_++ + offset) % script->size()];
        for (auto& m : motors)
            if (m) m->SetMotor({in.motorSpeed, 150.0f});
        GetComponent<Rigidbody2D>()->AddTorque(in.leanTorque);
    }

private:
    int step_ = 0;
};

/// Kicks whatever enters it: contact delivery order feeds back into the simulation.
class BoostPad final : public Behaviour {
public:
    int kicks = 0;
    void OnTriggerEnter2D(Collider2D& other) override {
        ++kicks;
        if (auto* body = other.attachedRigidbody()) body->AddForce({4.0f, 3.0f}, ForceMode2D::Impulse);
    }
};

void BuildWorld(const Script& script) {
    std::vector<Vector2> ground;  // right to left: solid side down
    for (int i = 120; i >= -10; --i) {
        const float x = static_cast<float>(i);
        ground.push_back({x, 0.5f * std::sin(x * 0.25f) + 0.08f * std::sin(x * 1.3f)});
    }
    GameObject::Create("Terrain").AddComponent<EdgeCollider2D>().SetPoints(std::move(ground));
    auto& pad = GameObject::Create("Pad");
    pad.transform().SetPosition({20.0f, 1.5f, 0.0f});
    auto& padBox = pad.AddComponent<BoxCollider2D>();
    padBox.SetSize({2.0f, 3.0f});
    padBox.SetIsTrigger(true);
    pad.AddComponent<BoostPad>();

    for (int r = 0; r < 4; ++r) {
        auto& bike = GameObject::Create("Bike");
        bike.transform().SetPosition({static_cast<float>(r) * 6.0f, 2.5f, 0.0f});
        auto& body = bike.AddComponent<Rigidbody2D>();
        body.SetMass(3.0f);
        bike.AddComponent<BoxCollider2D>().SetSize({1.8f, 0.4f});
        auto& rider = bike.AddComponent<ScriptedRider>();
        rider.script = &script;
        rider.offset = r * 13;
        for (float x : {-0.75f, 0.75f}) {
            auto& wheelObject = GameObject::Create("Wheel", &bike.transform());
            wheelObject.transform().SetLocalPosition({x, -0.6f, 0.0f});
            auto& wheel = wheelObject.AddComponent<Rigidbody2D>();
            wheelObject.AddComponent<CircleCollider2D>().SetRadius(0.4f);
            wheelObject.GetComponent<CircleCollider2D>()->SetSharedMaterial({0.9f, 0.1f});
            auto& joint = bike.AddComponent<WheelJoint2D>();
            joint.SetConnectedBody(&wheel);
            joint.SetAnchor({x, -0.6f});
            joint.SetUseMotor(true);
            joint.SetSuspension({0.6f, 5.0f, 90.0f});
            rider.motors.push_back(&joint);
        }
    }
}

uint64_t Fnv(uint64_t hash, float value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    for (unsigned char b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
    return hash;
}

struct Outcome {
    uint64_t hash = 0xcbf29ce484222325ull;
    float firstRigX = 0.0f;  // where the rig that started at x = 0 got to
    int kicks = 0;
};

/// Runs the world for `steps` fixed steps in a fresh Runtime and hashes every body, bit for bit.
Outcome RunRecorded(const Script& script, int steps) {
    Statics::ResetAll();
    Services::Reset();
    Outcome out;
    {
        Runtime runtime;
        BuildWorld(script);
        for (int i = 0; i < steps; ++i) runtime.Frame(runtime.clock().fixedDeltaTime);
        EXPECT_EQ(runtime.clock().fixedStepCount, steps);
        for (const Rigidbody2D* body : runtime.FindObjectsOfType<Rigidbody2D>()) {
            for (float v : {body->position().x, body->position().y, body->rotation(), body->velocity().x,
                            body->velocity().y, body->angularVelocity()})
                out.hash = Fnv(out.hash, v);
        }
        out.firstRigX = runtime.FindObjectOfType<ScriptedRider>()->GetComponent<Rigidbody2D>()->position().x;
        out.kicks = runtime.FindObjectOfType<BoostPad>()->kicks;
    }
    Services::Reset();
    Statics::ResetAll();
    return out;
}

Script MakeScript(float throttle) {
    Script script;
    for (int i = 0; i < 97; ++i) {
        const float phase = static_cast<float>(i);
        script.push_back({-throttle * (0.5f + 0.5f * std::sin(phase * 0.2f)), (i % 29 < 4) ? 3.0f : -0.5f});
    }
    return script;
}

TEST(PhysicsDeterminismTest, SameInputGivesBitIdenticalBodiesInFreshRuntimes) {
    const Script script = MakeScript(900.0f);
    const Outcome first = RunRecorded(script, 400);
    EXPECT_GT(first.firstRigX, 10.0f) << "the rigs drove over the terrain";
    EXPECT_GT(first.kicks, 2) << "and over the pad";
    EXPECT_EQ(RunRecorded(script, 400).hash, first.hash);
    EXPECT_NE(RunRecorded(MakeScript(850.0f), 400).hash, first.hash) << "the hash must see the input";
}

}  // namespace
