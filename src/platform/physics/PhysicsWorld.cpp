/*
 * Steps Box2D and keeps its bodies and the game's transforms in agreement both ways. Bodies,
 * colliders and joints are queued by id; a step copies moved transforms into bodies, builds what
 * is queued, simulates the substeps, writes poses back and then sends contact messages. Contact
 * callbacks can come while the world is locked, so they just append events, which are folded into
 * collider pairs before delivery. Change stamps let both copies skip bodies that nothing has
 * touched. Ray casts and overlaps first build what is queued, then filter Box2D's reports by
 * trigger and tag.
 */
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/Assert.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "physics/Box2DConversions.h"
#include "physics/Collider2D.h"
#include "physics/Joint2D.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "services/Log.h"

namespace engine {

namespace {

/// The component behind `id`, which was registered as a T (ids are never reused).
template <class T>
T* Resolve(ObjectId id) {
    // The cast is unchecked, so T has to match what the id was registered as. Callers test the
    // result for null, since the object may be gone by now.
    return static_cast<T*>(ObjectTable::Resolve(id));
}

// Rays longer than this are cut: Box2D's tree walk needs a finite segment.
constexpr float kMaxRayLength = 1.0e6f;

Vector2 BodyVelocity(const b2Body* body) {
    // A collider without a body counts as standing still.
    return body ? FromB2(body->GetLinearVelocity()) : Vector2{};
}

/// The latest change stamp of `t` and its ancestors.
uint64_t ChainStamp(const Transform& t) {
    // Moving an ancestor also changes the world pose, so the newest stamp in the chain decides. An
    // own stamp of 12 under a parent stamped 40 gives 40, and a record compared at 30 is looked at
    // again.
    uint64_t stamp = t.changeStamp();
    for (const Transform* p = t.parent(); p; p = p->parent()) stamp = std::max(stamp, p->changeStamp());
    return stamp;
}
}  // namespace

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0.0f, -9.81f)), collision_(std::make_unique<Collision2D>()) {
    // Each layer has one mask with a bit per other layer; a set bit means the two collide, so this
    // lets every pair collide.
    layerMasks_.fill(~0u);
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    world_.SetDestructionListener(this);
    // Forces added in FixedUpdate act over every substep; they are cleared once per physics step.
    world_.SetAutoClearForces(false);
    // A default b2BodyDef gives a static body at the origin. It gets no fixtures here, so it
    // touches nothing.
    b2BodyDef ground;
    ground_ = world_.CreateBody(&ground);
    events_.reserve(256);
    pairs_.reserve(128);
}

PhysicsWorld::~PhysicsWorld() {
    // The Runtime destroys every object (and so every body's component) before its world.
    world_.SetContactListener(nullptr);
    // Box2D holds raw pointers to this object, and world_ is destroyed after this destructor's
    // body has run, so the pointers are taken back first.
    world_.SetDestructionListener(nullptr);
    world_.SetContactFilter(nullptr);
}

Vector2 PhysicsWorld::gravity() const {
    return FromB2(world_.GetGravity());
}
void PhysicsWorld::SetGravity(Vector2 gravity) {
    world_.SetGravity(ToB2(gravity));
}
void PhysicsWorld::SetSubsteps(int count) {
    // Step divides by this count, so it must not fall below 1: a count of 0 or -3 becomes 1.
    substeps_ = std::clamp(count, 1, kMaxSubsteps);
}

// --- Step ---------------------------------------------------------------------------------------

void PhysicsWorld::Step(float seconds) {
    RR_ASSERT(!world_.IsLocked(), "the physics world stepped from inside its own step");
    // Written as a negated test so that NaN is turned away too. Zero must not get through either,
    // because StartMoves divides by the step length.
    if (!(seconds > 0.0f)) return;
    const auto start = std::chrono::steady_clock::now();
    SyncMovedTransforms();
    // Must come before StartMoves, which passes over a move whose body is not built, after which
    // EndMoves throws that move away.
    BuildPending();
    StartMoves(seconds);
    // A step of 0.02 seconds with 4 substeps gives Box2D four steps of 0.005 seconds.
    const float substep = seconds / static_cast<float>(substeps_);
    for (int i = 0; i < substeps_; ++i) {
        world_.Step(substep, kVelocityIterations, kPositionIterations);
        // Box2D's profile is in milliseconds, while the totals are kept in seconds.
        stepTimes_.box2d += static_cast<double>(world_.GetProfile().step) * 1e-3;
    }
    world_.ClearForces();
    // The substeps are over and the world is unlocked, so changes put off during them can be made
    // now, before any pose is read back.
    RunDeferred();
    EndMoves();
    WriteBackPoses();
    // Handlers run last, when moved bodies have their own velocities back and transforms show the
    // new poses. A move queued by a handler waits for the next step, as EndMoves has already
    // emptied the list.
    DeliverContacts();
    // This total includes the time spent in contact handlers, unlike the box2d total above.
    stepTimes_.step += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PhysicsWorld::BuildPending() {
    // Box2D cannot create bodies or fixtures while it is locked, and a nested call must not walk
    // queues that an outer call is still working through. In both cases the queues stay as they
    // are.
    if (building_ || world_.IsLocked()) return;
    if (pendingBodies_.empty() && pendingColliders_.empty() && pendingJoints_.empty() && massDirty_.empty())
        return;
    // The loops below go by index and read the size again each time, because a build may append to
    // the very queue being walked, which would invalidate iterators.
    building_ = true;
    // Bodies first (each queues the colliders below it), then shapes, then masses, then joints: a
    // spring's stiffness follows the masses.
    for (size_t i = 0; i < pendingBodies_.size(); ++i)
        if (auto* body = Resolve<Rigidbody2D>(pendingBodies_[i])) body->BuildBody();
    pendingBodies_.clear();
    for (size_t i = 0; i < pendingColliders_.size(); ++i)
        if (auto* collider = Resolve<Collider2D>(pendingColliders_[i])) collider->Build();
    pendingColliders_.clear();
    for (size_t i = 0; i < massDirty_.size(); ++i)
        if (auto* body = Resolve<Rigidbody2D>(massDirty_[i])) body->ApplyMass();
    massDirty_.clear();
    // Joints that cannot be built yet are packed to the front in their old order: if the second
    // and fourth of four must wait, they move to slots 0 and 1 and the list shrinks to 2. They
    // keep queued_ set, so QueueJoint does not list them twice.
    size_t waiting = 0;
    for (size_t i = 0; i < pendingJoints_.size(); ++i) {
        auto* joint = Resolve<Joint2D>(pendingJoints_[i]);
        if (!joint) continue;
        if (joint->Build()) {
            joint->queued_ = false;
        } else {
            pendingJoints_[waiting++] = pendingJoints_[i];  // a body it needs is not built yet
        }
    }
    pendingJoints_.resize(waiting);
    building_ = false;
}

void PhysicsWorld::RunDeferred() {
    if (refilterPending_) RefilterAll();
    if (deferred_.empty()) return;
    // The list is swapped out before it is walked, so a change that defers another one appends to
    // the fresh list instead of the one being iterated. The new entry is left for a later call.
    auto batch = std::exchange(deferred_, {});
    for (auto& d : batch)
        if (ObjectTable::Resolve(d.owner)) d.change();
}

void PhysicsWorld::QueueBody(Rigidbody2D& body) {
    // The flag prevents a second entry. The queue holds ids rather than pointers, so a body
    // destroyed before the build resolves to null and is passed over.
    if (body.queued_) return;
    body.queued_ = true;
    pendingBodies_.push_back(body.id());
}

void PhysicsWorld::QueueCollider(Collider2D& collider) {
    if (collider.queued_) return;
    collider.queued_ = true;
    pendingColliders_.push_back(collider.id());
}

void PhysicsWorld::QueueJoint(Joint2D& joint) {
    if (joint.queued_) return;
    joint.queued_ = true;
    pendingJoints_.push_back(joint.id());
}

void PhysicsWorld::QueueMove(Rigidbody2D& body) {
    // One entry is enough however often a move is requested before the step, because StartMoves
    // reads the target from the body's move_. EndMoves clears the flag.
    if (body.moveQueued_) return;
    body.moveQueued_ = true;
    moves_.push_back(body.id());
}

void PhysicsWorld::MarkMassDirty(Rigidbody2D& body) {
    // There is no flag for this queue, so the list itself is searched to have ApplyMass run once
    // per body in each pass.
    if (std::find(massDirty_.begin(), massDirty_.end(), body.id()) == massDirty_.end())
        massDirty_.push_back(body.id());
}

// --- Transforms and bodies ----------------------------------------------------------------------

void PhysicsWorld::AddRecord(b2Body* body, GameObject& object, const Object& owner, bool isRigidbody) {
    BodyRecord record;
    record.body = body;
    record.object = &object;
    record.owner = owner.id();
    record.isRigidbody = isRigidbody;
    record.wroteAwake = body->IsAwake();
    record.lastPosition = object.transform().position().xy();
    record.lastAngle = object.transform().eulerZ();
    // The pose was read just above, so the record starts out as matching, and the sync skips it
    // until a later stamp appears in its transform chain.
    record.comparedAt = Transform::latestChangeStamp();
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) ++record.depth;
    record.followsBody = HasBodyAbove(object);
    object.transform().Watch();
    recordsChanged_ = true;
    // Kept in depth order (stable): parents write their pose before their children.
    auto at = std::upper_bound(records_.begin(), records_.end(), record.depth,
                               [](int depth, const BodyRecord& r) { return depth < r.depth; });
    // With depths 0, 1, 1, 2 in the list, a new record of depth 1 goes in at index 3, after its
    // equals. Later records shift, so indices held in recordsUnderRecords_ go stale;
    // recordsChanged_ has them rebuilt before they are used again.
    records_.insert(at, record);
    // A new rigid body may sit above bodies already there (a static collider cannot: it would attach).
    if (isRigidbody) RefreshFollowers();
}

// Does nothing for a body without a record. When a rigid body's record goes, its component's body_
// must already be null, or the refresh at the end would still count it as a body above its
// children.
void PhysicsWorld::RemoveRecord(const b2Body* body) {
    auto it =
        std::find_if(records_.begin(), records_.end(), [&](const BodyRecord& r) { return r.body == body; });
    if (it == records_.end()) return;
    const bool wasRigidbody = it->isRigidbody;
    records_.erase(it);
    recordsChanged_ = true;
    if (wasRigidbody) RefreshFollowers();
}

bool PhysicsWorld::HasBodyAbove(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        for (const auto& c : t->gameObject().components()) {
            auto* rb = dynamic_cast<const Rigidbody2D*>(c.get());
            // The walk starts at the parent, so the object's own rigid body does not count, and
            // neither does one above it whose Box2D body is not built.
            if (rb && rb->body_) return true;
        }
    return false;
}

void PhysicsWorld::RefreshFollowers() {
    // A record at depth 0 was added without a parent, so the walk up the hierarchy is spared.
    for (BodyRecord& r : records_)
        if (r.depth > 0) r.followsBody = HasBodyAbove(*r.object);
}

// Finds the records that have another record's object among their ancestors. Sorting the object
// pointers makes each ancestor test a binary search instead of a scan of all records. The result
// is a list of indices into records_, valid until that vector changes.
void PhysicsWorld::FindRecordsUnderRecords() {
    std::vector<const GameObject*> objects;
    objects.reserve(records_.size());
    for (const BodyRecord& r : records_) objects.push_back(r.object);
    std::sort(objects.begin(), objects.end());
    recordsUnderRecords_.clear();
    for (size_t i = 0; i < records_.size(); ++i) {
        BodyRecord& r = records_[i];
        r.underRecord = false;
        for (const Transform* t = r.object->transform().parent(); t && !r.underRecord; t = t->parent())
            r.underRecord = std::binary_search(objects.begin(), objects.end(), &t->gameObject());
        if (r.underRecord) recordsUnderRecords_.push_back(i);
    }
    recordsChanged_ = false;
    // Remembered so that WriteBackPoses can tell when the hierarchy has changed and the list needs
    // building again.
    reparentsSeen_ = Transform::watchedReparents();
}

void PhysicsWorld::SyncMovedTransforms() {
    // Game code moves something that carries a body now and then (a teleport, a moving prop);
    // mostly it moves only the camera, the scenery and bone sprites.
    if (Transform::latestWatchedChangeStamp() <= posesMatchAt_) return;
    for (BodyRecord& r : records_) {
        const Transform& t = r.object->transform();
        // Nothing has touched the transform or its parents since its pose last matched: most bodies
        // (the terrain, sleeping props) are skipped without working out their world pose.
        if (ChainStamp(t) <= r.comparedAt) continue;
        // Set before the pose is compared, so each change is examined once. A non-finite pose is
        // therefore reported once per change and not at every step; NaN never equals itself, so
        // the comparison below could not stop the repeats.
        r.comparedAt = Transform::latestChangeStamp();
        const Vector3 p = t.position();
        const float angle = t.eulerZ();
        // Exact comparison works here because the stored values came from these same getters, or
        // were written directly to a root transform. It filters out changes that leave the body's
        // pose alone, such as a move in z.
        if (p.x == r.lastPosition.x && p.y == r.lastPosition.y && angle == r.lastAngle) continue;
        r.lastPosition = p.xy();
        r.lastAngle = angle;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
            Log::Error("physics: '{}' was moved to a non-finite pose; its body stays put", r.object->name);
            continue;
        }
        // Box2D wants radians, so 90 degrees is passed as about 1.571.
        r.body->SetTransform(b2Vec2(p.x, p.y), angle * Mathf::Deg2Rad);
        // SetTransform does not wake a sleeping body, which could otherwise hang in the air at its
        // new place.
        if (r.body->GetType() != b2_staticBody) r.body->SetAwake(true);
        if (r.isRigidbody)
            if (auto* rb = Resolve<Rigidbody2D>(r.owner)) rb->RefreshConstraintJoint();
    }
    // Lets the next sync return at once if no watched transform changes after this point.
    posesMatchAt_ = Transform::latestChangeStamp();
}

void PhysicsWorld::StartMoves(float seconds) {
    for (ObjectId id : moves_) {
        auto* rb = Resolve<Rigidbody2D>(id);
        if (!rb) continue;
        Rigidbody2D::Move& m = rb->move_;
        b2Body* body = rb->body_;
        if (!body) continue;
        // Both velocities are saved, though EndMoves puts back just the ones the move replaced.
        m.savedVelocity = FromB2(body->GetLinearVelocity());
        m.savedAngularVelocity = body->GetAngularVelocity();
        // The velocity is chosen to cover the gap in the whole step, not in one substep. A target
        // 1 unit away with a 0.02 second step needs 50 units per second, which is 0.25 units in
        // each of 4 substeps. Contacts may still stop the body short.
        if (m.position)
            body->SetLinearVelocity(ToB2((m.targetPosition - FromB2(body->GetPosition())) / seconds));
        if (m.rotation)
            body->SetAngularVelocity((m.targetRotation * Mathf::Deg2Rad - body->GetAngle()) / seconds);
        // Tells EndMoves that the saved velocities were really taken, so a move that was passed
        // over here does not restore zeros.
        m.active = true;
        body->SetAwake(true);
    }
}

void PhysicsWorld::EndMoves() {
    for (ObjectId id : moves_) {
        auto* rb = Resolve<Rigidbody2D>(id);
        if (!rb) continue;
        Rigidbody2D::Move& m = rb->move_;
        if (m.active && rb->body_) {
            // Without this the body would fly on at the speed that carried it to its target. A
            // move of position alone leaves the angular velocity as the simulation made it.
            if (m.position) rb->body_->SetLinearVelocity(ToB2(m.savedVelocity));
            if (m.rotation) rb->body_->SetAngularVelocity(m.savedAngularVelocity);
        }
        // Reset even when the move had no body to drive, so it does not carry over into the next
        // step.
        m = {};
        rb->moveQueued_ = false;
    }
    moves_.clear();
}

void PhysicsWorld::WriteBackPoses() {
    if (recordsChanged_ || reparentsSeen_ != Transform::watchedReparents()) FindRecordsUnderRecords();
    // Whether every record still matches its transform chain, as at the sync.
    bool matched = Transform::latestWatchedChangeStamp() <= posesMatchAt_;
    for (BodyRecord& r : records_) {
        // A collider's own body is static: it never moves by itself.
        if (!r.isRigidbody && !r.followsBody) continue;
        const b2Body* body = r.body;
        if (!body->IsEnabled()) continue;
        const bool awake = body->GetType() != b2_staticBody && body->IsAwake();
        // A body that has just fallen asleep is written one last time, since wroteAwake is still
        // true, and is skipped from then on. A follower is written even at rest, because a
        // parent's move drags its transform away from where its body is.
        if (!awake && !r.wroteAwake && !r.followsBody) continue;
        r.wroteAwake = awake;
        const b2Vec2& p = body->GetPosition();
        const float degrees = body->GetAngle() * Mathf::Rad2Deg;
        Transform& t = r.object->transform();
        if (!t.parent()) {
            // Physics has no depth, so the z the game gave the object is kept.
            t.SetLocalPosition({p.x, p.y, t.localPosition().z});
            t.SetLocalEulerZ(degrees);
            r.lastPosition = FromB2(p);
            r.lastAngle = degrees;
            r.comparedAt = Transform::latestChangeStamp();
        } else {
            // Read back what the parent chain makes of it, so an untouched transform compares equal.
            t.SetPosition({p.x, p.y, t.position().z});
            t.SetEulerZ(degrees);
            r.lastPosition = t.position().xy();
            r.lastAngle = t.eulerZ();
            r.comparedAt = Transform::latestChangeStamp();
        }
    }
    // The writes touch only the records' own transforms, so only a record below another one can
    // have been moved by them without being written itself.
    for (size_t i : recordsUnderRecords_) {
        // One mismatch is enough: posesMatchAt_ then stays put and the next sync goes through the
        // records one by one.
        if (!matched) break;
        const BodyRecord& r = records_[i];
        matched = ChainStamp(r.object->transform()) <= r.comparedAt;
    }
    if (matched) posesMatchAt_ = Transform::latestChangeStamp();
}

// --- Box2D callbacks (record only) ----------------------------------------------------------------

void PhysicsWorld::RecordContact(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ContactEvent e;
    e.a = UnpackId(fa->GetUserData().pointer);
    e.b = UnpackId(fb->GetUserData().pointer);
    // A generation of 0 means the fixture carries no object id, so there is no collider to send a
    // message to.
    if (e.a.generation == 0 || e.b.generation == 0) return;
    e.begin = begin;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    // Taken as B minus A at the moment of touching, before the solver changes the velocities. An
    // end event needs none.
    if (begin) e.relativeVelocity = BodyVelocity(fb->GetBody()) - BodyVelocity(fa->GetBody());
    events_.push_back(e);
}

// --- Layers ---------------------------------------------------------------------------------------

bool PhysicsWorld::IgnoresLayerCollision(int a, int b) const {
    // Out-of-range layers count as colliding. The check also keeps the array index and the shift
    // by b within bounds.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (layerMasks_[static_cast<size_t>(a)] & (1u << b)) == 0;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Error("IgnoreLayerCollision({}, {}): layers run from 0 to {}", a, b, kLayerCount - 1);
        return;
    }
    if (IgnoresLayerCollision(a, b) == ignore) return;
    // Both directions are set so that the matrix stays symmetric and a single lookup will do.
    // Ignoring 2 and 5 clears bit 5 in mask 2 and bit 2 in mask 5.
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        uint32_t& mask = layerMasks_[static_cast<size_t>(from)];
        mask = ignore ? (mask & ~(1u << to)) : (mask | (1u << to));
    }
    // While no bit is cleared anywhere, ShouldCollide can skip resolving two colliders for every
    // candidate pair.
    layersFiltered_ =
        std::any_of(layerMasks_.begin(), layerMasks_.end(), [](uint32_t m) { return m != ~0u; });
    // Contacts must not be touched in the middle of a step, so RunDeferred does the refiltering
    // once the substeps are over.
    if (world_.IsLocked())
        refilterPending_ = true;
    else
        RefilterAll();
}

Collider2D* PhysicsWorld::ColliderOf(b2Fixture* fixture) {
    // The user data holds a packed id, not an address, so a fixture that outlives its collider
    // gives null instead of a dangling pointer.
    return Resolve<Collider2D>(UnpackId(fixture->GetUserData().pointer));
}

int PhysicsWorld::LayerOf(b2Fixture* fixture) {
    const auto* collider = ColliderOf(fixture);
    return collider ? collider->gameObject().layer : -1;
}

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Box2D's own category, mask and group rules come first; the layer matrix can only forbid more
    // pairs, not bring one back.
    if (!b2ContactFilter::ShouldCollide(a, b)) return false;
    // An unknown or out-of-range layer is never ignored.
    return !layersFiltered_ || !IgnoresLayerCollision(LayerOf(a), LayerOf(b));
}

// Refilter marks a fixture's existing contacts for another filter test and touches its proxies, so
// that pairs rejected earlier are considered again. Box2D acts on both in its next step.
void PhysicsWorld::RefilterAll() {
    refilterPending_ = false;
    for (b2Body* body = world_.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
            fixture->Refilter();
}

void PhysicsWorld::SayGoodbye(b2Joint* joint) {
    // Joints that hold a body's frozen axes carry no id: their body forgets them itself.
    auto* j = dynamic_cast<Joint2D*>(ObjectTable::Resolve(UnpackId(joint->GetUserData().pointer)));
    // Box2D calls this when a joint goes because one of its bodies was destroyed. The comparison
    // protects a component that already points to a different joint.
    if (j && j->joint_ == joint) j->joint_ = nullptr;
}

void PhysicsWorld::SayGoodbye(b2Fixture* fixture) {
    if (auto* c = ColliderOf(fixture)) c->ForgetFixture(fixture);
}

// --- Contact messages -----------------------------------------------------------------------------

void PhysicsWorld::ApplyContactEvents() {
    for (const ContactEvent& e : events_) {
        // A pair is stored once, so it is matched in both orders in case a later contact reports
        // the two colliders the other way round.
        auto it = std::find_if(pairs_.begin(), pairs_.end(), [&](const ContactPair& p) {
            return (p.a == e.a && p.b == e.b) || (p.a == e.b && p.b == e.a);
        });
        if (!e.begin) {
            // The count is of touching fixture pairs, as a collider may have several fixtures.
            // After two begins and one end it is 1, and the colliders still touch.
            if (it != pairs_.end() && it->touching > 0) --it->touching;
            continue;
        }
        if (it == pairs_.end()) {
            ContactPair fresh;
            fresh.a = e.a;
            fresh.b = e.b;
            pairs_.push_back(fresh);
            it = pairs_.end() - 1;
        }
        // A new touch starts at the first contact; further ones just raise the count. The velocity
        // is turned to the pair's own order, so B minus A stays true if the event named them in
        // reverse.
        if (it->touching == 0) {
            it->relativeVelocity = it->a == e.a ? e.relativeVelocity : -e.relativeVelocity;
            it->trigger = e.trigger;
            it->unheardAt = 0;  // perhaps a trigger now, or no longer
            // If the last contact ended and another began within the same step, the pair was
            // touching before and is now, so its handlers see a stay rather than an exit and an
            // enter.
            if (!it->wasTouching) it->began = true;
        }
        ++it->touching;
    }
    events_.clear();
}

void PhysicsWorld::DeliverContacts() {
    ApplyContactEvents();
    // Handlers may destroy, disable or move anything: what that ends is recorded as events for the
    // next step, so `pairs_` holds still while this loop runs.
    for (size_t i = 0; i < pairs_.size(); ++i) {
        // Works on a copy, so Deliver has fixed values while handlers run.
        const ContactPair pair = pairs_[i];
        const bool touching = pair.touching > 0;
        if (touching && !pair.wasTouching) {
            Deliver(pair, Phase::Enter);
        } else if (touching) {
            // Checked again only once some collider's receivers may have changed.
            if (pair.unheardAt != ReceiversVersion() && !Deliver(pair, Phase::Stay))
                pairs_[i].unheardAt = ReceiversVersion();
        } else if (pair.wasTouching) {
            Deliver(pair, Phase::Exit);
        } else if (pair.began) {  // began and ended within one step: a fast pass still counts
            Deliver(pair, Phase::Enter);
            Deliver(pair, Phase::Exit);
        }
        // The outcome is stored after delivery and becomes the previous state that the next step
        // compares with.
        pairs_[i].wasTouching = touching;
        pairs_[i].began = false;
    }
    // Pairs that no longer touch have had their exit by now. Dropping them here, after the loop,
    // keeps the indices above valid.
    std::erase_if(pairs_, [](const ContactPair& p) { return p.touching == 0; });
}

uint64_t PhysicsWorld::ReceiversVersion() const {
    // A change in either counter gives a new sum, which makes a stored unheardAt out of date and
    // has the pair asked again.
    return Runtime::componentChanges() + attachmentChanges_;
}

// Returns whether the message had possible receivers. For a stay, false means that no handler was
// called, and DeliverContacts uses it to stop asking until receivers change.
bool PhysicsWorld::Deliver(const ContactPair& pair, Phase phase) {
    auto* a = Resolve<Collider2D>(pair.a);
    auto* b = Resolve<Collider2D>(pair.b);
    if (!a || !b) return false;  // a destroyed collider's messages are dropped
    const Collider2D::ReceiverCache& heardByA = a->Receivers();
    const Collider2D::ReceiverCache& heardByB = b->Receivers();
    // A stay goes only to behaviours that override its handler: a pair touching for a whole race
    // would otherwise call every receiver's empty one every step. Most stays reach nobody.
    const Behaviour::Callback stay = pair.trigger ? Behaviour::kTriggerStay : Behaviour::kCollisionStay;
    if (phase == Phase::Stay && ((heardByA.overridden | heardByB.overridden) & stay) == 0) return false;
    // Copied: a handler may add or remove components, which collects a receiver list again.
    receiversA_.assign(heardByA.behaviours.begin(), heardByA.behaviours.end());
    receiversB_.assign(heardByB.behaviours.begin(), heardByB.behaviours.end());
    if (receiversA_.empty() && receiversB_.empty()) return false;

    // Enter and exit go to every active receiver, while a stay is limited to those that override
    // it.
    const auto hears = [&](const Behaviour& behaviour) {
        return phase != Phase::Stay || behaviour.Overrides(stay);
    };
    // Each call re-resolves everything: an earlier handler may have destroyed it.
    auto send = [&](const std::vector<ObjectId>& receivers, auto&& call) {
        for (ObjectId id : receivers) {
            auto* behaviour = Resolve<Behaviour>(id);
            if (!behaviour || behaviour->destroyRequested() || !behaviour->isActiveAndEnabled() ||
                !hears(*behaviour))
                continue;
            call(*behaviour);
        }
    };
    if (pair.trigger) {
        auto trigger = [&](const std::vector<ObjectId>& receivers, ObjectId otherId) {
            send(receivers, [&](Behaviour& r) {
                // Resolved again for each receiver, because the one before may have destroyed the
                // other collider.
                Collider2D* other = Resolve<Collider2D>(otherId);
                if (!other) return;
                switch (phase) {
                    case Phase::Enter:
                        SafeCall(r, "OnTriggerEnter2D", [&] { r.OnTriggerEnter2D(*other); });
                        break;
                    case Phase::Stay:
                        SafeCall(r, "OnTriggerStay2D", [&] { r.OnTriggerStay2D(*other); });
                        break;
                    case Phase::Exit:
                        SafeCall(r, "OnTriggerExit2D", [&] { r.OnTriggerExit2D(*other); });
                        break;
                }
            });
        };
        trigger(receiversA_, pair.b);
        trigger(receiversB_, pair.a);
        return true;
    }
    auto collide = [&](const std::vector<ObjectId>& receivers, bool forA) {
        // The handlers of side A run before side B is served and may destroy either collider, and
        // FillCollision dereferences both without checking.
        if (receivers.empty() || !Resolve<Collider2D>(pair.a) || !Resolve<Collider2D>(pair.b)) return;
        // The contact points and normal are only worth gathering for a behaviour that hears them.
        if (std::none_of(receivers.begin(), receivers.end(), [&](ObjectId id) {
                const auto* behaviour = Resolve<Behaviour>(id);
                return behaviour && hears(*behaviour);
            }))
            return;
        // One Collision2D is reused for both sides and all pairs, so its contents last just until
        // the next fill. A handler that needs them later must copy them.
        FillCollision(pair, forA, phase, *collision_);
        const Collision2D& c = *collision_;
        send(receivers, [&](Behaviour& r) {
            switch (phase) {
                case Phase::Enter:
                    SafeCall(r, "OnCollisionEnter2D", [&] { r.OnCollisionEnter2D(c); });
                    break;
                case Phase::Stay:
                    SafeCall(r, "OnCollisionStay2D", [&] { r.OnCollisionStay2D(c); });
                    break;
                case Phase::Exit:
                    SafeCall(r, "OnCollisionExit2D", [&] { r.OnCollisionExit2D(c); });
                    break;
            }
        });
    };
    collide(receiversA_, true);
    collide(receiversB_, false);
    return true;
}

// Describes the contact as one side sees it: collider and rigidbody are the other party, while
// otherCollider and otherRigidbody are the receiver's own. Both colliders must still resolve.
void PhysicsWorld::FillCollision(const ContactPair& pair, bool forA, Phase phase, Collision2D& out) const {
    const auto* self = Resolve<Collider2D>(forA ? pair.a : pair.b);
    const auto* other = Resolve<Collider2D>(forA ? pair.b : pair.a);
    out.collider = const_cast<Collider2D*>(other);
    out.otherCollider = const_cast<Collider2D*>(self);
    out.rigidbody = other->attached_;
    out.otherRigidbody = self->attached_;
    out.gameObject = &other->gameObject();
    // An enter uses the velocity recorded at first touch, since by now the solver has changed it.
    // Stay and exit read the current velocities.
    const Vector2 bMinusA = phase == Phase::Enter ? pair.relativeVelocity
                                                  : BodyVelocity(Resolve<Collider2D>(pair.b)->body_) -
                                                        BodyVelocity(Resolve<Collider2D>(pair.a)->body_);
    // The result is the other's velocity minus the receiver's. If A moves at (3, 0) and B rests, A
    // is told (-3, 0) and B is told (3, 0).
    out.relativeVelocity = forA ? bMinusA : -bMinusA;
    out.contactPoints.clear();
    out.normal = {};
    // After an exit there are no touching contacts to read, so points and normal stay empty.
    if (phase == Phase::Exit) return;
    // Walk the contacts of the moving side: a terrain's static body touches everything.
    b2Body* body = self->body_ && self->body_->GetType() != b2_staticBody ? self->body_ : other->body_;
    if (!body) return;
    const uintptr_t selfKey = PackId(self->id());
    const uintptr_t otherKey = PackId(other->id());
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (!contact->IsTouching()) continue;
        const uintptr_t ka = contact->GetFixtureA()->GetUserData().pointer;
        const uintptr_t kb = contact->GetFixtureB()->GetUserData().pointer;
        // A body may carry several colliders and touch many others, so both keys must match for a
        // contact to belong to this pair.
        const bool selfIsA = ka == selfKey && kb == otherKey;
        if (!selfIsA && !(ka == otherKey && kb == selfKey)) continue;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        const int count = contact->GetManifold()->pointCount;
        for (int k = 0; k < count; ++k) out.contactPoints.push_back(FromB2(manifold.points[k]));
        // Box2D's normal points from fixture A to B; the receiver wants it pointing at itself.
        if (count > 0 && out.normal == Vector2{})
            out.normal = FromB2(selfIsA ? -manifold.normal : manifold.normal);
    }
}

// --- Queries --------------------------------------------------------------------------------------

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, std::string_view tag) {
    RaycastHit2D hit;
    BuildPending();
    const float length = direction.magnitude();
    // Negated tests also reject NaN. The empty hit returned here converts to false.
    if (!(length > 0.0f) || !(distance > 0.0f)) return hit;
    distance = std::min(distance, kMaxRayLength);
    // The direction is made unit length first: (3, 4) with distance 10 becomes (0.6, 0.8) and ends
    // at origin + (6, 8).
    const Vector2 end = origin + direction / length * distance;

    struct Closest final : b2RayCastCallback {
        std::string_view tag;
        bool hitTriggers = true;
        Collider2D* best = nullptr;
        b2Vec2 point, normal;
        float fraction = 1.0f;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& p, const b2Vec2& n, float f) override {
            // Returning -1 makes Box2D pass over this fixture and go on with the ray unclipped.
            if (fixture->IsSensor() && !hitTriggers) return -1.0f;
            auto* c = ColliderOf(fixture);
            if (!c || (!tag.empty() && c->gameObject().tag != tag)) return -1.0f;
            best = c;
            point = p;
            normal = n;
            fraction = f;
            return f;  // clip the ray: later reports are closer
        }
    } closest;
    closest.tag = tag;
    closest.hitTriggers = queriesHitTriggers_;
    world_.RayCast(&closest, ToB2(origin), ToB2(end));
    if (!closest.best) return hit;
    hit.collider = closest.best;
    hit.rigidbody = closest.best->attached_;
    hit.point = FromB2(closest.point);
    hit.normal = FromB2(closest.normal);
    hit.fraction = closest.fraction;
    // The fraction is relative to the cut length, so that same length turns it back into units.
    // With an infinite distance cut to 1,000,000, a hit at fraction 0.00001 lies 10 units away.
    hit.distance = closest.fraction * distance;
    return hit;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vector2 center, float radius, std::string_view tag,
                                                     bool firstOnly) {
    BuildPending();
    struct Overlaps final : b2QueryCallback {
        std::string_view tag;
        bool hitTriggers = true;
        bool firstOnly = false;
        b2CircleShape circle;
        b2Transform identity;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* fixture) override {
            // In this callback true means go on searching, so skipped fixtures return true.
            if (fixture->IsSensor() && !hitTriggers) return true;
            auto* c = ColliderOf(fixture);
            if (!c || (!tag.empty() && c->gameObject().tag != tag)) return true;
            // A collider with several fixtures, or a shape with several children, can be reported
            // more than once, but is listed once.
            if (std::find(found.begin(), found.end(), c) != found.end()) return true;
            const b2Shape* shape = fixture->GetShape();
            for (int32 child = 0; child < shape->GetChildCount(); ++child) {
                // The tree query compares bounding boxes, which can overlap where the shapes do
                // not, so each child shape gets an exact test.
                if (!b2TestOverlap(&circle, 0, shape, child, identity, fixture->GetBody()->GetTransform()))
                    continue;
                found.push_back(c);
                return !firstOnly;
            }
            return true;
        }
    } overlaps;
    // Rejects negative and NaN radii; a radius of 0 is allowed and tests a point.
    if (!(radius >= 0.0f)) return {};
    overlaps.tag = tag;
    overlaps.hitTriggers = queriesHitTriggers_;
    overlaps.firstOnly = firstOnly;
    overlaps.circle.m_p = ToB2(center);
    overlaps.circle.m_radius = radius;
    // The circle's centre is already in world coordinates, so its transform must add nothing.
    overlaps.identity.SetIdentity();
    b2AABB box;
    // The box that just encloses the circle: centre (2, 3) with radius 1 gives (1, 2) to (3, 4).
    box.lowerBound = ToB2(center - Vector2{radius, radius});
    box.upperBound = ToB2(center + Vector2{radius, radius});
    world_.QueryAABB(&overlaps, box);
    // A member of a local is not moved implicitly on return, so std::move avoids copying the
    // vector.
    return std::move(overlaps.found);
}

}  // namespace engine
