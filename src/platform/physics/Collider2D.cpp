/*
 * Turns a collider's properties and transform into Box2D fixtures and takes them down again.
 * Setters and OnEnable() only queue the collider; the physics step later runs Build(), which drops
 * the old shapes, picks a body and calls the subclass's CreateShapes(). That comes back through
 * AddCircle(), AddPolygon() or AddChain(), which map points with ToBody() and hand the shape to
 * Attach(). body_, ownsBody_, attached_ and fixtures_ describe one attachment between them, so
 * Teardown() and ForgetFixture() reset them as a group.
 */
#include "physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/GameObject.h"
#include "core/Runtime.h"
#include "physics/Joint2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "services/Log.h"

namespace engine {

namespace {
// Box2D welds polygon points closer than half its slop and asserts on what is left degenerate.
constexpr float kWeldDistanceSquared = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
// Smallest triangle we hand Box2D (units²); below it the hull could collapse and abort.
constexpr float kMinPolygonArea = b2_linearSlop * b2_linearSlop;
// Box2D asserts chain points are more than its slop apart; keep a small margin.
constexpr float kMinChainGapSquared = 1.0201f * b2_linearSlop * b2_linearSlop;

bool IsPhysicsComponent(const Component* c) {
    return dynamic_cast<const Collider2D*>(c) || dynamic_cast<const Rigidbody2D*>(c) ||
           dynamic_cast<const Joint2D*>(c);
}
}  // namespace

Collider2D::Collider2D() : world_(&Runtime::Current().physics()) {}

Collider2D::~Collider2D() {
    Teardown();
}

void Collider2D::OnEnable() {
    world_->QueueCollider(*this);
}

// Goes through Mutate() because fixtures cannot be removed while Box2D is locked in a step; the
// teardown then waits until the step ends.
void Collider2D::OnDisable() {
    world_->Mutate(*this, [this] { Teardown(); });
}

// An inactive collider only keeps its new values; OnEnable() queues it later and Build() reads
// them then.
void Collider2D::Rebuild() {
    if (isActiveAndEnabled() && !destroyRequested()) world_->QueueCollider(*this);
}

void Collider2D::SetIsTrigger(bool value) {
    isTrigger_ = value;
    Rebuild();
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    Rebuild();
}

void Collider2D::SetDensity(float density) {
    density_ = std::max(density, 0.0f);
    Rebuild();
}

void Collider2D::SetSharedMaterial(PhysicsMaterial2D material) {
    // Only the lower end is clamped: a bounciness of 1.5 is kept, -1 becomes 0.
    material_ = {std::max(material.friction, 0.0f), std::max(material.bounciness, 0.0f)};
    Rebuild();
}

// Starts at the collider's own object and climbs, so the nearest body wins. The body's enabled
// state is not looked at here, and Build() checks separately whether its Box2D body exists.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && !rb->destroyRequested()) return rb;
    return nullptr;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    return std::any_of(fixtures_.begin(), fixtures_.end(),
                       [&](const b2Fixture* f) { return f->TestPoint(b2Vec2(worldPoint.x, worldPoint.y)); });
}

// Serves first builds and rebuilds alike: with Teardown() first, old fixtures never remain beside
// new ones, and a collider disabled while queued ends up with none.
void Collider2D::Build() {
    queued_ = false;
    Teardown();
    if (!isActiveAndEnabled() || destroyRequested()) return;
    Rigidbody2D* rb = attachedRigidbody();
    if (rb) {
        if (!rb->body_) return;  // built when that body is
        body_ = rb->body_;
        SetAttached(rb);
        sameFrame_ = &rb->gameObject() == &gameObject();
    } else {
        const Transform& t = transform();
        const Vector3 p = t.position();
        // A Box2D body has a position and an angle but no scale, so the scale is baked into the
        // shape points by ToBody() instead.
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = t.eulerZ() * Mathf::Deg2Rad;
        body_ = world_->world_.CreateBody(&def);
        ownsBody_ = true;
        sameFrame_ = true;
        world_->AddRecord(body_, gameObject(), *this, false);
    }
    // ToBody() reads scale_, body_ and sameFrame_, so all three must be set before CreateShapes()
    // runs. The scale is a snapshot: a later scale change shows only after another build.
    scale_ = transform().lossyScale();
    CreateShapes();
    // A static body has no mass to refresh. It also stays in place when no shape was accepted,
    // until Teardown() destroys it.
    if (!rb) return;
    world_->MarkMassDirty(*rb);
    // Only fixtures lead Box2D's goodbye back here when the body goes: without one, let go now.
    if (fixtures_.empty()) {
        body_ = nullptr;
        SetAttached(nullptr);
    }
}

// The members are emptied before Box2D is called. Destroying a body reports its fixtures, and
// ForgetFixture() then finds none in fixtures_ and returns instead of queueing a rebuild in the
// middle of a teardown.
void Collider2D::Teardown() {
    if (!body_) return;
    b2Body* body = std::exchange(body_, nullptr);
    const std::vector<b2Fixture*> fixtures = std::exchange(fixtures_, {});
    if (ownsBody_) {
        ownsBody_ = false;
        world_->RemoveRecord(body);
        world_->world_.DestroyBody(body);
    } else {
        for (b2Fixture* f : fixtures) body->DestroyFixture(f);
        // Box2D recomputes a body's mass from its remaining fixtures when one is removed, so the
        // rigid body applies its mass again, provided it still uses this same body.
        if (auto* rb = attached_.get(); rb && rb->body_ == body) rb->ApplyMass();
    }
    SetAttached(nullptr);
}

// Called per fixture, but acts on the last one. With three fixtures, two calls only shrink the
// list and the third detaches and queues the collider. ownsBody_ is cleared because the body is
// already going and must not be destroyed a second time.
void Collider2D::ForgetFixture(const b2Fixture* fixture) {
    auto it = std::find(fixtures_.begin(), fixtures_.end(), fixture);
    if (it == fixtures_.end()) return;
    fixtures_.erase(it);
    if (!fixtures_.empty()) return;
    // The body went (its Rigidbody2D was destroyed): move onto the next body up, or a static one.
    body_ = nullptr;
    ownsBody_ = false;
    SetAttached(nullptr);
    if (isActiveAndEnabled() && !destroyRequested()) world_->QueueCollider(*this);
}

void Collider2D::SetAttached(Rigidbody2D* rb) {
    attached_ = rb;
    ++world_->attachmentChanges_;  // the body's object hears this collider's messages, or stops
}

// Maps a local point to the body's frame. On the body's own object, scaling is enough: local (0.5,
// 1) with offset (1, 0) and scale (2, 3) gives (3, 3). For a child object the point goes through
// world space, which also brings in the child's position and rotation relative to the body.
b2Vec2 Collider2D::ToBody(Vector2 local) const {
    const Vector2 p = local + offset_;
    if (sameFrame_) return {p.x * scale_.x, p.y * scale_.y};
    const Vector3 world = transform().TransformPoint(Vector3(p));
    return body_->GetLocalPoint(b2Vec2(world.x, world.y));
}

void Collider2D::Attach(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = density_;
    def.friction = material_.friction;
    def.restitution = material_.bounciness;
    def.isSensor = isTrigger_;
    // The fixture carries the collider's id rather than its address. CreateFixture() clones the
    // shape, so callers can pass one from their stack.
    def.userData.pointer = PhysicsWorld::PackId(id());
    if (b2Fixture* fixture = body_->CreateFixture(&def)) fixtures_.push_back(fixture);
}

void Collider2D::AddCircle(Vector2 center, float radius) {
    b2CircleShape circle;
    circle.m_p = ToBody(center);
    // A radius of 0.5 under scale (-2, 1) becomes 1: mirroring does not make it negative.
    circle.m_radius = radius * std::max(std::fabs(scale_.x), std::fabs(scale_.y));
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!(circle.m_radius > 0.0f)) {
        Log::Error("collider on '{}': circle radius {} is not positive; no shape built", gameObject().name,
                   radius);
        return;
    }
    Attach(circle);
}

void Collider2D::AddPolygon(std::span<const Vector2> points) {
    if (points.size() < 3 || points.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
        Log::Error("collider on '{}': a polygon needs 3 to {} points (has {})", gameObject().name,
                   b2_maxPolygonVertices, points.size());
        return;
    }
    std::array<b2Vec2, b2_maxPolygonVertices> v;
    int32 n = 0;
    for (Vector2 p : points) {
        const b2Vec2 q = ToBody(p);
        // Compares with every kept point, not just the previous one, as a polygon's last point may
        // also coincide with its first. Distances are measured after scaling, where Box2D will see
        // them.
        const bool welded = std::any_of(v.begin(), v.begin() + n, [&](const b2Vec2& k) {
            return b2DistanceSquared(q, k) < kWeldDistanceSquared;
        });
        if (!welded) v[static_cast<size_t>(n++)] = q;
    }
    // Finds the largest triangle among all triples of kept points, at most 56 for 8 points.
    // Collinear points give 0, and so do fewer than three survivors because the loops never reach
    // a triple; both are refused below before Set() could assert.
    float largest = 0.0f;
    for (int32 i = 0; i < n; ++i)
        for (int32 j = i + 1; j < n; ++j)
            for (int32 k = j + 1; k < n; ++k) {
                const auto& a = v[static_cast<size_t>(i)];
                const float area =
                    0.5f * std::fabs(b2Cross(v[static_cast<size_t>(j)] - a, v[static_cast<size_t>(k)] - a));
                largest = std::max(largest, area);
            }
    if (largest < kMinPolygonArea) {
        Log::Error("collider on '{}': polygon too thin for Box2D (after scale); no shape built",
                   gameObject().name);
        return;
    }
    b2PolygonShape polygon;
    polygon.Set(v.data(), n);
    Attach(polygon);
}

void Collider2D::AddChain(std::span<const Vector2> points, Vector2 previousGhost, Vector2 nextGhost) {
    std::vector<b2Vec2> v;
    v.reserve(points.size());
    for (Vector2 p : points) {
        const b2Vec2 q = ToBody(p);
        // The gap is measured from the last kept point, so a run of tiny steps still yields a
        // point once it has moved far enough. 1.0201 is 1.01 squared: a gap must exceed the slop
        // by 1%.
        if (!v.empty() && b2DistanceSquared(q, v.back()) <= kMinChainGapSquared) continue;
        v.push_back(q);
    }
    if (v.size() < 2) {
        Log::Error("collider on '{}': an edge chain needs two points further apart than {} units",
                   gameObject().name, b2_linearSlop);
        return;
    }
    b2ChainShape chain;
    chain.CreateChain(v.data(), static_cast<int32>(v.size()), ToBody(previousGhost), ToBody(nextGhost));
    Attach(chain);
}

// Collects again only when the world's version differs from the cached one. The returned reference
// is to the member itself, so a later call can change its contents.
const Collider2D::ReceiverCache& Collider2D::Receivers() {
    ReceiverCache& cache = receivers_;
    const uint64_t version = world_->ReceiversVersion();
    if (cache.version == version) return cache;
    const GameObject& own = gameObject();
    const Rigidbody2D* rb = attached_.get();
    cache.behaviours.clear();
    cache.overridden = 0;
    auto add = [&](const GameObject& object) {
        for (const auto& c : object.components()) {
            const auto* behaviour = dynamic_cast<const Behaviour*>(c.get());
            if (!behaviour || IsPhysicsComponent(behaviour)) continue;
            cache.behaviours.push_back(behaviour->id());
            // Stay messages repeat every step, so the bits of all receivers are merged to tell in
            // one test whether anyone overrides them.
            for (const Behaviour::Callback stay : {Behaviour::kTriggerStay, Behaviour::kCollisionStay})
                if (behaviour->Overrides(stay)) cache.overridden |= stay;
        }
    };
    add(own);
    // The body's object is added only when it differs from the collider's, or its behaviours would
    // be listed twice.
    if (rb && &rb->gameObject() != &own) add(rb->gameObject());
    cache.version = version;
    return cache;
}

}  // namespace engine
