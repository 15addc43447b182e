#pragma once
// 2D physics over Box2D 2.4.1: owns the b2World, builds bodies, fixtures and joints for the physics
// components, keeps transforms and bodies in sync both ways and sends trigger and collision messages
// after each step. One per Runtime (`Runtime::Current().physics()`); main thread only.
//
// One step (`Step`), in order:
//   1. every body whose transform game code moved since the last step is teleported to it (moving a
//      parent object moves the bodies below it; velocities are kept). Skipped as a whole while no
//      transform that places a body (Transform::Watch) has changed since the last sync or write-back;
//   2. bodies, fixtures and joints are built for components enabled (or changed) since the last step;
//   3. Box2D runs `substeps()` equal steps (8 velocity, 3 position iterations). Box2D moves a body at
//      most 2 units and turns it at most 90 degrees per step of its own and clamps the velocity to
//      that, so N substeps allow 2N units and N x 90 degrees per physics step (4 substeps at 50 Hz:
//      400 units/s and 18000 degrees/s);
//   4. bodies that moved write their pose back to their transforms, parents before children;
//   5. trigger and collision messages (enter, stay, exit) go out in a fixed order.
// No Box2D callback changes the world: the contact listener only records, and a change asked for
// while Box2D is locked is queued and applied right after the step.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"

namespace engine {

class Behaviour;
class Collider2D;
class GameObject;
class Joint2D;
class Rigidbody2D;
struct Collision2D;
struct RaycastHit2D;

class PhysicsWorld final : private b2ContactListener, private b2DestructionListener, private b2ContactFilter {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    static constexpr int kDefaultSubsteps = 4;
    static constexpr int kMaxSubsteps = 64;
    /// Layers an object may be on (GameObject::layer 0 to 31).
    static constexpr int kLayerCount = 32;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One physics step of `seconds`: sync moved transforms, build what is new, simulate in
    /// `substeps()` equal Box2D steps, write poses back, then deliver contact messages. Never from
    /// inside a step (a check fails).
    void Step(float seconds);

    /// Units per second squared; (0, -9.81) by default.
    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);
    /// Box2D steps per physics step, 1 to 64 (4 by default).
    int substeps() const { return substeps_; }
    void SetSubsteps(int count);
    /// Whether queries (ray casts, overlaps) report trigger colliders; true by default.
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool value) { queriesHitTriggers_ = value; }

    /// Whether colliders on objects of layers `a` and `b` pass through each other, touching nothing
    /// and sending no messages (triggers included). Every pair of layers collides by default; an
    /// object whose layer is outside 0–31 collides with everything.
    bool IgnoresLayerCollision(int a, int b) const;
    /// Colliders already touching across the pair stop (with exit messages) at the next step. A layer
    /// outside 0–31 is logged and ignored.
    void IgnoreLayerCollision(int a, int b, bool ignore);

    /// Builds bodies, fixtures and joints for components enabled or changed since the last step.
    /// Steps, queries and forces call it; game code never needs to.
    void BuildPending();

    /// Nearest collider along the ray from `origin` in `direction` within `distance` units, whose
    /// object's tag is `tag` (any tag when empty). An empty hit when nothing is found.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, std::string_view tag);
    /// Colliders overlapping the circle (at most one when `firstOnly`), in Box2D's query order.
    std::vector<Collider2D*> OverlapCircle(Vector2 center, float radius, std::string_view tag,
                                           bool firstOnly);

    /// The Box2D world, for engine code and tests. Never create or destroy bodies through it.
    b2World& box2d() { return world_; }

    /// Wall time this world has spent stepping since it was made (s): whole steps, and the part of
    /// them inside Box2D's own world steps (Box2D's step profile, summed). What the benchmarks
    /// weigh the engine's share of a step and of a race against.
    struct StepTimes {
        double step = 0.0;
        double box2d = 0.0;
    };
    const StepTimes& stepTimes() const { return stepTimes_; }

private:
    friend class Collider2D;
    friend class Joint2D;
    friend class Rigidbody2D;

    /// A body and the object whose transform mirrors it.
    struct BodyRecord {
        b2Body* body = nullptr;
        GameObject* object = nullptr;
        ObjectId owner;  // the Rigidbody2D, or the Collider2D owning its static body
        bool isRigidbody = false;
        int depth = 0;             // ancestors of `object` when built: parents write their pose first
        bool followsBody = false;  // an ancestor object has a body: rewrite the pose every step
        bool wroteAwake = false;   // awake at the last write-back (the step it fell asleep still writes)
        Vector2 lastPosition;      // transform pose read after the last write (world)
        float lastAngle = 0.0f;    // degrees
        uint64_t comparedAt = 0;   // Transform::latestChangeStamp() when last* last matched the transform
        bool underRecord = false;  // another record's object is an ancestor: a write-back can move it
    };
    /// Begin or end of touching between two colliders' fixtures, in Box2D's fixture order.
    struct ContactEvent {
        ObjectId a, b;
        bool begin = false;
        bool trigger = false;
        Vector2 relativeVelocity;  // velocity of b's body minus a's, when the contact began
    };
    /// Two colliders touching through one or more fixture contacts (a chain has one per edge).
    struct ContactPair {
        ObjectId a, b;
        int touching = 0;  // Box2D contacts currently touching
        bool trigger = false;
        bool wasTouching = false;  // at the last delivery
        bool began = false;        // a contact began since the last delivery
        Vector2 relativeVelocity;  // b relative to a at the first contact
        uint64_t unheardAt = 0;    // ReceiversVersion() when no receiver of either side heard its stays
    };
    enum class Phase { Enter, Stay, Exit };
    struct Deferred {
        ObjectId owner;
        std::function<void()> change;
    };

    static uintptr_t PackId(ObjectId id) { return (static_cast<uintptr_t>(id.index) << 32) | id.generation; }
    static ObjectId UnpackId(uintptr_t v) {
        return {static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v & 0xffffffffu)};
    }
    static_assert(sizeof(uintptr_t) >= 8, "ids are packed into Box2D's pointer-sized user data");

    // b2ContactListener / b2DestructionListener: record only, never touch the world.
    void BeginContact(b2Contact* contact) override { RecordContact(contact, true); }
    void EndContact(b2Contact* contact) override { RecordContact(contact, false); }
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
    void RecordContact(b2Contact* contact, bool begin);
    // b2ContactFilter: Box2D's own filter data, then the layer matrix.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    /// The collider `fixture` belongs to (every fixture is one collider's); nullptr once it is gone.
    static Collider2D* ColliderOf(b2Fixture* fixture);
    /// The layer of the object owning `fixture`'s collider; -1 when there is none.
    static int LayerOf(b2Fixture* fixture);
    /// Asks Box2D to test every existing contact against the filter again.
    void RefilterAll();

    /// Runs `change` now, or right after the step when Box2D is locked (unless `owner` is gone by then).
    template <class Fn>
    void Mutate(const Object& owner, Fn&& change) {
        if (!world_.IsLocked()) {
            change();
            return;
        }
        deferred_.push_back({owner.id(), std::function<void()>(std::forward<Fn>(change))});
    }
    void RunDeferred();

    void QueueBody(Rigidbody2D& body);
    void QueueCollider(Collider2D& collider);
    void QueueJoint(Joint2D& joint);
    void QueueMove(Rigidbody2D& body);
    void MarkMassDirty(Rigidbody2D& body);

    void AddRecord(b2Body* body, GameObject& object, const Object& owner, bool isRigidbody);
    void RemoveRecord(const b2Body* body);
    /// Whether a built rigid body sits on an ancestor of `object`.
    static bool HasBodyAbove(const GameObject& object);
    void RefreshFollowers();

    /// Finds the records below another record's object (recordsUnderRecords_, underRecord).
    void FindRecordsUnderRecords();

    void SyncMovedTransforms();
    void StartMoves(float seconds);
    void EndMoves();
    void WriteBackPoses();
    void ApplyContactEvents();
    void DeliverContacts();
    /// Sends `pair`'s message; false when nobody could have heard it (a collider gone, or a stay that
    /// no receiver overrides).
    bool Deliver(const ContactPair& pair, Phase phase);
    /// Changes whenever a collider's receivers may have: a component came or went anywhere, or a
    /// collider moved onto another body. Keys the colliders' receiver caches and the unheard pairs.
    uint64_t ReceiversVersion() const;
    void FillCollision(const ContactPair& pair, bool forA, Phase phase, Collision2D& out) const;

    b2World world_;
    b2Body* ground_ = nullptr;  // static anchor for joints to the world and for constraints
    int substeps_ = kDefaultSubsteps;
    bool queriesHitTriggers_ = true;
    // Bit j of layerMasks_[i]: layers i and j collide. `layersFiltered_` once any pair is ignored.
    std::array<uint32_t, kLayerCount> layerMasks_;
    bool layersFiltered_ = false;
    bool refilterPending_ = false;  // a matrix change made while Box2D was stepping
    bool building_ = false;
    std::vector<BodyRecord> records_;
    // At this Transform::latestChangeStamp() every record's transform chain was what its body was
    // synced from or written to: while no watched transform has changed since, nothing needs a sync.
    uint64_t posesMatchAt_ = 0;
    // Indices into records_ of the records below another record's object, found again when a record
    // comes or goes or a watched transform gets another parent (Transform::watchedReparents()).
    std::vector<size_t> recordsUnderRecords_;
    bool recordsChanged_ = true;
    uint64_t reparentsSeen_ = 0;
    std::vector<ObjectId> pendingBodies_, pendingColliders_, pendingJoints_, massDirty_, moves_;
    std::vector<ContactEvent> events_;
    std::vector<ContactPair> pairs_;
    uint64_t attachmentChanges_ = 0;  // colliders attached to another body (or none)
    std::vector<Deferred> deferred_;
    // Scratch kept between steps so that delivery does not allocate.
    std::vector<ObjectId> receiversA_, receiversB_;
    std::unique_ptr<Collision2D> collision_;
    StepTimes stepTimes_;
};

}  // namespace engine
