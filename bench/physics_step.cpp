// Cost of the engine's physics step against bare Box2D stepping an identical world:
//   engine_step_vs_box2d_ratio: one Runtime frame of exactly one fixed step (behaviour dispatch,
//     FixedUpdate setting the motors, transform sync, 4 Box2D substeps, pose write-back, contact
//     delivery) over the same 4 substeps and the same per-step motor changes done straight on a
//     b2World built body for body, fixture for fixture in the engine's order. Median of interleaved
//     rounds, with their spread (goal at most 1.10; bench_race weighs real levels the same way). Both
//     worlds should stay bit-identical; the run reports whether they did.
// World: 20 bike rigs (a body, two wheels, two motorised wheel joints) on one terrain chain, all
// inside one long trigger zone whose behaviour counts stays (60 trigger pairs delivered per step).

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Figures.h"
#include "core/Runtime.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/Physics2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "physics/WheelJoint2D.h"
#include "services/Log.h"

namespace {

using bench::Median;
using bench::PrintFigure;

using Clock = std::chrono::steady_clock;
using engine::Mathf::Deg2Rad;

// With one body and two wheels each, the rigs make 60 dynamic bodies in either world. They start 5
// units apart, from x = 0 to x = 95, so neighbouring rigs do not overlap at the start.
constexpr int kRigs = 20;
// main passes this to Runtime::Frame as the frame time and BareWorld splits it into substeps. It
// has to equal the runtime's fixed step, or a frame would run none or several; main checks this
// through fixedStepCount.
constexpr float kStep = 0.02f;
constexpr int kSubsteps = engine::PhysicsWorld::kDefaultSubsteps;
constexpr float kRigSpacing = 5.0f;
constexpr float kRigHeight = 2.5f;
constexpr float kBodyMass = 3.0f;
constexpr engine::Vector2 kBodySize{1.8f, 0.4f};
constexpr float kWheelX[] = {-0.75f, 0.75f};
constexpr float kWheelY = -0.6f;
constexpr float kWheelRadius = 0.4f;
constexpr engine::PhysicsMaterial2D kTyre{0.9f, 0.1f};
constexpr engine::JointSuspension2D kSuspension{0.6f, 5.0f, 90.0f};
constexpr float kMaxMotorTorque = 150.0f;
// Rigs start in the air: the wheel bottoms are at 2.5 - 0.6 - 0.4 = 1.5, while the terrain never
// rises above 0.58. This second of game time (50 x 0.02 s) lets them land before timing starts.
constexpr int kWarmupSteps = 50;
constexpr int kRounds = 15;
constexpr int kStepsPerRound = 100;

/// Right to left, so the solid side faces down.
std::vector<engine::Vector2> TerrainPoints() {
    std::vector<engine::Vector2> points;
    // 1221 points one unit apart, from x = 1200 down to x = -20, which leaves the rigs over 1100
    // units of road ahead of the last one.
    for (int i = 1200; i >= -20; --i) {
        const float x = static_cast<float>(i);
        points.push_back({x, 0.5f * std::sin(x * 0.25f) + 0.08f * std::sin(x * 1.3f)});
    }
    return points;
}

// The recorded input: motor speed (deg/s) and lean torque (N·m) per step, offset per rig.
float MotorSpeed(int step, int rig) {
    // A pure function of step and rig, so both worlds get the same input without sharing state.
    // The speed stays between -900 and -300 and so never changes direction. Step 100 of rig 0
    // gives phase 3, sin(0.6) = 0.565 and about -769 deg/s.
    const float phase = static_cast<float>((step + rig * 13) % 97);
    return -600.0f - 300.0f * std::sin(phase * 0.2f);
}
float LeanTorque(int step, int rig) {
    // In each cycle of 29 steps, four push with 3.0 and 25 with -0.5, a sum of -0.5, so the lean
    // nearly cancels out over time. Rig 1 gets its first push at step 22, when 22 + 7 wraps to 0.
    return (step + rig * 7) % 29 < 4 ? 3.0f : -0.5f;
}

// --- Engine world -----------------------------------------------------------------------------

class RigDriver final : public engine::Behaviour {
public:
    int rig = 0;
    std::vector<engine::Ref<engine::WheelJoint2D>> motors;

    // BuildEngineWorld adds the Rigidbody2D before this behaviour, so the lookup has a body to
    // find.
    void Awake() override { body_ = GetComponent<engine::Rigidbody2D>(); }
    void FixedUpdate() override {
        // Still in degrees per second here; BareWorld::Step converts the same value to radians for
        // Box2D itself.
        const float speed = MotorSpeed(step_, rig);
        for (auto& m : motors)
            if (m) m->SetMotor({speed, kMaxMotorTorque});
        if (body_) body_->AddTorque(LeanTorque(step_, rig));
        ++step_;
    }

private:
    engine::Ref<engine::Rigidbody2D> body_;
    // Counts this driver's own fixed steps. It must move in step with BareWorld's counter, or the
    // two worlds would read different input and drift apart.
    int step_ = 0;
};

class ZoneCounter final : public engine::Behaviour {
public:
    long stays = 0;
    void OnTriggerStay2D(engine::Collider2D& /*other*/) override { ++stays; }
};

// Needs a live Runtime, which main creates first. The order in which objects, colliders and joints
// are added here is mirrored by BareWorld; a change on one side needs the same change on the
// other.
void BuildEngineWorld() {
    using namespace engine;
    GameObject::Create("Terrain").AddComponent<EdgeCollider2D>().SetPoints(TerrainPoints());
    auto& zone = GameObject::Create("Zone");
    // Centred here with a size of 2000 x 6, the zone covers x from -500 to 1500 and y from -2 to
    // 4, which holds the whole terrain and the rigs at their starting height.
    zone.transform().SetPosition({500.0f, 1.0f, 0.0f});
    auto& zoneBox = zone.AddComponent<BoxCollider2D>();
    zoneBox.SetSize({2000.0f, 6.0f});
    zoneBox.SetIsTrigger(true);
    zone.AddComponent<ZoneCounter>();
    for (int r = 0; r < kRigs; ++r) {
        auto& bike = GameObject::Create("Bike");
        bike.transform().SetPosition({static_cast<float>(r) * kRigSpacing, kRigHeight, 0.0f});
        bike.AddComponent<Rigidbody2D>().SetMass(kBodyMass);
        bike.AddComponent<BoxCollider2D>().SetSize(kBodySize);
        auto& driver = bike.AddComponent<RigDriver>();
        driver.rig = r;
        for (float x : kWheelX) {
            auto& wheelObject = GameObject::Create("Wheel", &bike.transform());
            wheelObject.transform().SetLocalPosition({x, kWheelY, 0.0f});
            auto& wheel = wheelObject.AddComponent<Rigidbody2D>();
            auto& tyre = wheelObject.AddComponent<CircleCollider2D>();
            tyre.SetRadius(kWheelRadius);
            tyre.SetSharedMaterial(kTyre);
            // The joint sits on the bike, so its anchor is in the bike's space. It equals the
            // wheel's local position, which puts the pivot at the wheel's centre.
            auto& joint = bike.AddComponent<WheelJoint2D>();
            joint.SetConnectedBody(&wheel);
            joint.SetAnchor({x, kWheelY});
            joint.SetSuspension(kSuspension);
            joint.SetUseMotor(true);
            driver.motors.push_back(&joint);
        }
    }
}

// --- The same world on a bare b2World, built in the engine's order -----------------------------

/// The engine's mass rule: the set mass, the shapes' inertia scaled to it.
void ApplyMass(b2Body* body, float mass) {
    // Inertia from GetMassData is about the body's origin, so it is moved to the centre of mass,
    // scaled, and moved back. The fixtures must be attached already, since their mass is the
    // divisor. The 1.8 x 0.4 box at density 1 has mass 0.72 and inertia 0.204; set to mass 3 it
    // gets 0.204 x 3 / 0.72 = 0.85.
    body->ResetMassData();
    b2MassData shapes;
    body->GetMassData(&shapes);
    const float centreInertia = shapes.I - shapes.mass * b2Dot(shapes.center, shapes.center);
    b2MassData data;
    data.mass = mass;
    data.center = shapes.center;
    const float offset = mass * b2Dot(data.center, data.center);
    data.I = centreInertia * (mass / shapes.mass) + offset;
    body->SetMassData(&data);
}

// Box2D clones the shape, so callers can pass temporaries and reuse one shape for many bodies.
b2Fixture* AddFixture(b2Body* body, const b2Shape& shape, engine::PhysicsMaterial2D material, bool sensor) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;
    def.friction = material.friction;
    def.restitution = material.bounciness;
    def.isSensor = sensor;
    return body->CreateFixture(&def);
}

b2PolygonShape Box(engine::Vector2 size) {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const b2Vec2 corners[] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2PolygonShape box;
    box.Set(corners, 4);
    return box;
}

// Builds in phases: dynamic bodies, static bodies with their fixtures, rig fixtures, masses, then
// joints. Box2D solves contacts and joints in an order that follows from creation, and float
// rounding depends on that order, so rearranging the phases can end the bit-identical match.
class BareWorld {
public:
    BareWorld() {
        // Keeps the torque applied once per step acting through every substep; Step clears it by
        // hand afterwards.
        world_.SetAutoClearForces(false);
        b2BodyDef ground;
        world_.CreateBody(&ground);  // the engine's anchor for world joints
        for (int r = 0; r < kRigs; ++r) {
            const float x = static_cast<float>(r) * kRigSpacing;
            bodies_.push_back(Dynamic(x, kRigHeight));
            for (float wx : kWheelX) bodies_.push_back(Dynamic(x + wx, kRigHeight + kWheelY));
        }
        const std::vector<engine::Vector2> points = TerrainPoints();
        std::vector<b2Vec2> vertices;
        for (auto p : points) vertices.push_back({p.x, p.y});
        const engine::Vector2 first = points.front(), last = points.back();
        // The chain needs a neighbour beyond each end. Mirroring the second point through the end
        // one continues the last edge straight on, here to x = 1201 and x = -21.
        const engine::Vector2 before = first + (first - points[1]),
                              after = last + (last - points[points.size() - 2]);
        b2ChainShape chain;
        chain.CreateChain(vertices.data(), static_cast<int32>(vertices.size()), {before.x, before.y},
                          {after.x, after.y});
        AddFixture(Static(0.0f, 0.0f), chain, {}, false);
        AddFixture(Static(500.0f, 1.0f), Box({2000.0f, 6.0f}), {}, true);
        b2CircleShape tyre;
        tyre.m_radius = kWheelRadius;
        for (size_t i = 0; i < bodies_.size(); ++i) {
            if (i % 3 == 0) {
                AddFixture(bodies_[i], Box(kBodySize), {}, false);
            } else {
                AddFixture(bodies_[i], tyre, kTyre, false);
            }
        }
        // Must come before the joints, because b2LinearStiffness reads both bodies' masses: 3 and
        // 1 give a reduced mass of 0.75. The wheels' 1.0 stands for the mass BuildEngineWorld
        // leaves unset.
        for (size_t i = 0; i < bodies_.size(); ++i) ApplyMass(bodies_[i], i % 3 == 0 ? kBodyMass : 1.0f);
        for (int r = 0; r < kRigs; ++r) {
            b2Body* body = bodies_[static_cast<size_t>(r) * 3];
            for (int w = 0; w < 2; ++w) {
                b2Body* wheel = bodies_[static_cast<size_t>(r) * 3 + 1 + static_cast<size_t>(w)];
                b2WheelJointDef def;
                def.bodyA = body;
                def.bodyB = wheel;
                def.localAnchorA.Set(kWheelX[w], kWheelY);
                // The wheel was placed at this anchor, so the result is its own centre apart from
                // rounding. It is computed rather than written as zero to keep that rounding.
                def.localAnchorB = wheel->GetLocalPoint(body->GetWorldPoint(def.localAnchorA));
                const float angle = kSuspension.angle * Deg2Rad;
                def.localAxisA = body->GetLocalVector(b2Vec2(std::cos(angle), std::sin(angle)));
                def.localAxisA.Normalize();
                b2LinearStiffness(def.stiffness, def.damping, kSuspension.frequency, kSuspension.dampingRatio,
                                  body, wheel);
                def.enableMotor = true;
                def.motorSpeed = 0.0f;
                // The default limit holds only until the first Step, which sets kMaxMotorTorque
                // before the world moves.
                def.maxMotorTorque = engine::JointMotor2D{}.maxMotorTorque;
                joints_.push_back(static_cast<b2WheelJoint*>(world_.CreateJoint(&def)));
            }
        }
    }

    // Does per rig what RigDriver::FixedUpdate does, motors first and then torque, before any
    // substep runs. Rig r owns joints 2r and 2r + 1 and bodies 3r to 3r + 2.
    void Step() {
        for (int r = 0; r < kRigs; ++r) {
            const float speed = MotorSpeed(step_, r) * Deg2Rad;
            for (int w = 0; w < 2; ++w) {
                b2WheelJoint* joint = joints_[static_cast<size_t>(r) * 2 + static_cast<size_t>(w)];
                joint->EnableMotor(true);
                joint->SetMotorSpeed(speed);
                joint->SetMaxMotorTorque(kMaxMotorTorque);
            }
            bodies_[static_cast<size_t>(r) * 3]->ApplyTorque(LeanTorque(step_, r), true);
        }
        ++step_;
        for (int i = 0; i < kSubsteps; ++i)
            world_.Step(kStep / kSubsteps, engine::PhysicsWorld::kVelocityIterations,
                        engine::PhysicsWorld::kPositionIterations);
        // Without this the torque would add up from one step to the next.
        world_.ClearForces();
    }

    const std::vector<b2Body*>& bodies() const { return bodies_; }

private:
    b2Body* Dynamic(float x, float y) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        def.angularDamping = 0.05f;  // the engine's default angular drag
        return world_.CreateBody(&def);
    }
    b2Body* Static(float x, float y) {
        b2BodyDef def;
        def.position.Set(x, y);
        return world_.CreateBody(&def);
    }

    // Owns every body and joint; the vectors below hold plain pointers into it and free nothing.
    b2World world_{b2Vec2(0.0f, -9.81f)};
    std::vector<b2Body*> bodies_;  // per rig: body, rear wheel, front wheel
    std::vector<b2WheelJoint*> joints_;
    int step_ = 0;
};

}  // namespace

// The exit code depends only on each frame having run one fixed step. A ratio above the goal or
// worlds that differ are printed but do not fail the run.
int main() {
    engine::Log::SetConsoleLevel("error");
    engine::Runtime runtime;
    BuildEngineWorld();
    BareWorld bare;

    for (int i = 0; i < kWarmupSteps; ++i) {
        runtime.Frame(kStep);
        bare.Step();
    }
    std::vector<double> engineUs, bareUs, ratios;
    // Timing both worlds back to back in each round exposes them to much the same machine load,
    // and the ratio is taken per round before the median. Both also advance equally, which the
    // comparison at the end relies on.
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < kStepsPerRound; ++i) runtime.Frame(kStep);
        const double e =
            std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kStepsPerRound;
        start = Clock::now();
        for (int i = 0; i < kStepsPerRound; ++i) bare.Step();
        const double b =
            std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kStepsPerRound;
        engineUs.push_back(e);
        bareUs.push_back(b);
        ratios.push_back(e / b);
    }

    const int steps = kWarmupSteps + kRounds * kStepsPerRound;
    const bool oneStepPerFrame = runtime.clock().fixedStepCount == steps;
    const auto engineBodies = runtime.FindObjectsOfType<engine::Rigidbody2D>();
    float deviation = 0.0f;
    float travelled = 0.0f;
    // Pairs bodies by index, so it relies on FindObjectsOfType returning them in creation order:
    // body, rear wheel, front wheel. Only positions are compared, not angles or velocities.
    for (size_t i = 0; i < engineBodies.size() && i < bare.bodies().size(); ++i) {
        const b2Vec2 p = bare.bodies()[i]->GetPosition();
        deviation = std::max({deviation, std::fabs(engineBodies[i]->position().x - p.x),
                              std::fabs(engineBodies[i]->position().y - p.y)});
        // Every third body is a rig's frame. Body 6 belongs to rig 2, which started at x = 10;
        // dividing each distance by kRigs makes the sum an average.
        if (i % 3 == 0) travelled += (p.x - static_cast<float>(i / 3) * kRigSpacing) / kRigs;
    }
    // Includes the warm-up, so it covers all 50 + 15 x 100 = 1550 steps.
    const long stays = runtime.FindObjectOfType<ZoneCounter>()->stays;

    std::printf(
        "physics step: %d rigs (%zu bodies, %d motorised wheel joints), %zu-point terrain chain, %d "
        "substeps\n",
        kRigs, engineBodies.size(), kRigs * 2, TerrainPoints().size(), kSubsteps);
    std::printf("engine fixed step (one Runtime frame) median %.1f us, bare Box2D median %.1f us\n",
                Median(engineUs), Median(bareUs));
    std::printf(
        "after %d steps: rigs travelled %.1f units on average, %ld trigger stays delivered, "
        "worlds %s (largest position difference %g units)\n",
        steps, travelled, stays, deviation == 0.0f ? "bit-identical" : "DIFFERENT", deviation);
    if (!oneStepPerFrame) std::fprintf(stderr, "bench: frames did not run exactly one fixed step each\n");
    PrintFigure("engine_step_vs_box2d_ratio", ratios, "x", "<= 1.10", "rounds");
    return oneStepPerFrame ? 0 : 1;
}
