/*
 * Keeps the wanted state of a body in settings_ and mirrors it onto a Box2D body that exists only
 * once BuildBody has run. A property setter stores its value first; with no body that is enough,
 * because BuildBody and ApplyMass read settings_ later. With a body, the change goes through the
 * world's Mutate, which may hold it back until the step ends, so the queued functions test body_
 * again. Mass, centre of mass and constraints share one path, RequestMass to ApplyMass, since they
 * depend on each other and on the fixtures.
 */
#include "physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "core/GameObject.h"
#include "core/Runtime.h"
#include "physics/Box2DConversions.h"
#include "physics/Collider2D.h"
#include "physics/Joint2D.h"
#include "physics/PhysicsWorld.h"

namespace engine {

namespace {

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Box2D divides by the mass; a weightless dynamic body is not a thing.
constexpr float kMinMass = 1e-4f;
}  // namespace

Rigidbody2D::Rigidbody2D() : world_(&Runtime::Current().physics()) {}

Rigidbody2D::~Rigidbody2D() {
    if (!body_) return;
    // This joint has to go before the body: DestroyBody would free it as well and leave
    // constraintJoint_ dangling.
    DestroyConstraintJoint();
    // Cleared before DestroyBody, so code called back during the destruction finds no body here.
    b2Body* body = std::exchange(body_, nullptr);
    world_->RemoveRecord(body);
    // Box2D says goodbye to the joints and fixtures on it (their components let go) and ends its
    // contacts (recorded as exits for the next delivery).
    world_->world_.DestroyBody(body);
}

bool Rigidbody2D::RotationFrozen() const {
    return Has(settings_.constraints, RigidbodyConstraints2D::FreezeRotation);
}

bool Rigidbody2D::InSimulation() const {
    return settings_.simulated && isActiveAndEnabled() && !destroyRequested();
}

// A body that already exists is returned even while it is disabled; only a missing one depends on
// InSimulation. Callers must still handle null.
b2Body* Rigidbody2D::LiveBody() {
    if (!body_ && InSimulation()) world_->BuildPending();
    return body_;
}

void Rigidbody2D::UpdateEnabled() {
    world_->Mutate(*this, [this] {
        // InSimulation is read when the change runs, not when it is queued, so several toggles
        // during one step settle on the final state.
        if (body_) body_->SetEnabled(InSimulation());
    });
}

void Rigidbody2D::OnEnable() {
    // Disabling keeps the body, so enabling again only switches it back on with its fixtures and
    // joints; the first enable has to queue a build.
    if (body_) {
        UpdateEnabled();
    } else {
        world_->QueueBody(*this);
    }
}

void Rigidbody2D::OnDisable() {
    if (body_) UpdateEnabled();
}

void Rigidbody2D::BuildBody() {
    queued_ = false;
    // `simulated` is not tested here: such a body is built disabled through def.enabled, and
    // SetSimulated can later switch it on.
    if (body_ || !isActiveAndEnabled() || destroyRequested()) return;
    const Transform& t = transform();
    const Vector3 p = t.position();
    b2BodyDef def;
    def.type = ToB2(settings_.bodyType);
    def.position.Set(p.x, p.y);
    def.angle = t.eulerZ() * Mathf::Deg2Rad;
    def.linearVelocity = ToB2(settings_.velocity);
    def.angularVelocity = RotationFrozen() ? 0.0f : settings_.angularVelocity * Mathf::Deg2Rad;
    def.linearDamping = settings_.drag;
    def.angularDamping = settings_.angularDrag;
    def.gravityScale = settings_.gravityScale;
    def.bullet = settings_.detection == CollisionDetectionMode2D::Continuous;
    def.fixedRotation = RotationFrozen();
    def.awake = settings_.awake;
    def.enabled = settings_.simulated;
    body_ = world_->world_.CreateBody(&def);
    world_->AddRecord(body_, gameObject(), *this, true);
    // Colliders below that now belong to this body (they may sit on another body or their own).
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>())
        if (c->attachedRigidbody() == this) world_->QueueCollider(*c);
    // Mass has to wait, because the colliders above are only queued and their fixtures decide the
    // inertia and the default centre.
    world_->MarkMassDirty(*this);
}

void Rigidbody2D::ApplyMass() {
    if (!body_) return;
    body_->SetFixedRotation(RotationFrozen());
    if (body_->GetType() == b2_dynamicBody) {
        // Starts again from the shapes, so that an override left by an earlier call is not taken
        // for their own mass and centre.
        body_->ResetMassData();
        if (!settings_.useAutoMass || settings_.customCenter) {
            b2MassData shapes;
            body_->GetMassData(&shapes);
            // Box2D reports inertia about the body's origin, so the parallel axis term is removed
            // before scaling and added back after. With shape mass 2, centre (1, 0) and I = 5, the
            // inertia about the centre is 5 - 2 = 3; for a set mass of 4 it scales to 6, the
            // offset is 4 and data.I becomes 10.
            const float centreInertia = shapes.I - shapes.mass * b2Dot(shapes.center, shapes.center);
            b2MassData data;
            data.mass = settings_.useAutoMass ? shapes.mass : settings_.mass;
            data.center = settings_.customCenter ? ToB2(settings_.centerOfMass) : shapes.center;
            // The shapes' inertia scaled with the mass, about the (possibly moved) centre.
            const float scaled = shapes.mass > 0.0f ? centreInertia * (data.mass / shapes.mass) : 0.0f;
            const float offset = data.mass * b2Dot(data.center, data.center);
            // Zero stays zero without the offset, as with frozen rotation, where there is no
            // inertia to scale.
            data.I = scaled > 0.0f ? scaled + offset : 0.0f;
            // Box2D subtracts the offset again and asserts the rest is positive: drop what rounding ate.
            if (data.I > 0.0f && !(data.I - offset > 0.0f)) data.I = 0.0f;
            body_->SetMassData(&data);
        }
    }
    // The joint is anchored at the centre of mass, which may just have moved, and it exists only
    // for dynamic bodies.
    RefreshConstraintJoint();
    // The edge lives inside its joint and `next` is read after the call, so OnMassChanged must not
    // destroy the joint being visited. Ids that resolve to no Joint2D are skipped by the cast.
    for (b2JointEdge* edge = body_->GetJointList(); edge; edge = edge->next)
        if (auto* joint = dynamic_cast<Joint2D*>(
                ObjectTable::Resolve(PhysicsWorld::UnpackId(edge->joint->GetUserData().pointer))))
            joint->OnMassChanged();
}

void Rigidbody2D::RequestMass() {
    // Nothing is lost without a body, since BuildBody marks the mass dirty itself.
    if (!body_) return;
    world_->MarkMassDirty(*this);
    world_->BuildPending();  // at once, or with the next step's builds while Box2D is locked
}

void Rigidbody2D::DestroyConstraintJoint() {
    if (constraintJoint_) world_->world_.DestroyJoint(std::exchange(constraintJoint_, nullptr));
}

void Rigidbody2D::RefreshConstraintJoint() {
    const bool freezeX = Has(settings_.constraints, RigidbodyConstraints2D::FreezePositionX);
    const bool freezeY = Has(settings_.constraints, RigidbodyConstraints2D::FreezePositionY);
    // Leaves early when there is neither a joint to remove nor an axis to hold, the usual case for
    // an unconstrained body.
    if (!constraintJoint_ && !freezeX && !freezeY) return;
    DestroyConstraintJoint();
    if (!body_ || body_->GetType() != b2_dynamicBody || (!freezeX && !freezeY)) return;
    // Box2D has no axis locks: a joint to the world holds the centre of mass where it is now.
    const b2Vec2 centre = body_->GetWorldCenter();
    // With both axes frozen the centre is pinned but may still turn; FreezeAll also stops the
    // turning, through SetFixedRotation in ApplyMass.
    if (freezeX && freezeY) {
        b2RevoluteJointDef def;
        // A world point is used as the local anchor on ground_, which is right only while ground_
        // sits unrotated at the origin.
        def.bodyA = world_->ground_;
        def.bodyB = body_;
        def.localAnchorA = centre;
        def.localAnchorB = body_->GetLocalCenter();
        constraintJoint_ = world_->world_.CreateJoint(&def);
    } else {
        b2WheelJointDef def;  // free along the axis, no spring (stiffness 0), free to turn
        def.bodyA = world_->ground_;
        def.bodyB = body_;
        def.localAnchorA = centre;
        def.localAnchorB = body_->GetLocalCenter();
        // This is the axis that stays free, so freezing X passes (0, 1): the body slides
        // vertically and is held sideways.
        def.localAxisA = freezeX ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f);
        constraintJoint_ = world_->world_.CreateJoint(&def);
    }
}

// --- Properties ---------------------------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    settings_.bodyType = type;
    if (!body_) return;
    world_->Mutate(*this, [this] {
        if (!body_) return;
        body_->SetType(ToB2(settings_.bodyType));
        // SetType recomputes the mass from the shapes, which drops a custom mass or centre, and
        // the constraint joint must appear or vanish with the dynamic type.
        ApplyMass();
    });
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    // False gives Dynamic even when the body was Static before.
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool value) {
    settings_.simulated = value;
    if (body_) UpdateEnabled();
}

Vector2 Rigidbody2D::velocity() const {
    // Once built, the body is the source: settings_ keeps the last value set, not the simulated
    // one. A velocity set while Box2D is locked shows here only after the queued change has run.
    return body_ ? FromB2(body_->GetLinearVelocity()) : settings_.velocity;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    settings_.velocity = velocity;
    if (!body_) return;
    world_->Mutate(*this, [this, velocity] {
        if (body_) body_->SetLinearVelocity(ToB2(velocity));
    });
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : settings_.angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    settings_.angularVelocity = degreesPerSecond;
    if (!body_) return;
    // Box2D keeps spinning a fixed-rotation body at whatever rate it is given.
    world_->Mutate(*this, [this, degreesPerSecond] {
        if (body_) body_->SetAngularVelocity(RotationFrozen() ? 0.0f : degreesPerSecond * Mathf::Deg2Rad);
    });
}

float Rigidbody2D::mass() const {
    // With auto mass but no body yet, there are no shapes to weigh, so the stored mass is
    // returned.
    return body_ && settings_.useAutoMass ? body_->GetMass() : settings_.mass;
}

void Rigidbody2D::SetMass(float kilograms) {
    // Zero and negative values are stored as kMinMass, so SetMass(0) gives 0.0001.
    settings_.mass = std::max(kilograms, kMinMass);
    RequestMass();
}

void Rigidbody2D::SetUseAutoMass(bool value) {
    settings_.useAutoMass = value;
    RequestMass();
}

float Rigidbody2D::inertia() const {
    if (!body_) return 0.0f;
    const b2Vec2 c = body_->GetLocalCenter();
    // GetInertia is about the body's origin, so the offset of the centre is taken off: I = 10,
    // mass 4 and centre (1, 0) give 6.
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

void Rigidbody2D::SetDrag(float drag) {
    settings_.drag = std::max(drag, 0.0f);
    if (!body_) return;
    world_->Mutate(*this, [this] {
        if (body_) body_->SetLinearDamping(settings_.drag);
    });
}

void Rigidbody2D::SetAngularDrag(float drag) {
    settings_.angularDrag = std::max(drag, 0.0f);
    if (!body_) return;
    world_->Mutate(*this, [this] {
        if (body_) body_->SetAngularDamping(settings_.angularDrag);
    });
}

void Rigidbody2D::SetGravityScale(float scale) {
    settings_.gravityScale = scale;
    if (!body_) return;
    world_->Mutate(*this, [this] {
        if (body_) body_->SetGravityScale(settings_.gravityScale);
    });
}

Vector2 Rigidbody2D::centerOfMass() const {
    return body_ ? FromB2(body_->GetLocalCenter()) : settings_.centerOfMass;
}

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
    // No method of this class clears the flag again, so from here on the given centre replaces the
    // one from the shapes.
    settings_.customCenter = true;
    settings_.centerOfMass = local;
    RequestMass();
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    if (body_) return FromB2(body_->GetWorldCenter());
    const float r = rotation() * Mathf::Deg2Rad;
    const Vector2 c = settings_.centerOfMass;
    // Without a body the local centre is turned by hand: (1, 0) at 90 degrees becomes (0, 1),
    // added to the position. The transform's scale plays no part.
    return position() + Vector2{c.x * std::cos(r) - c.y * std::sin(r), c.x * std::sin(r) + c.y * std::cos(r)};
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    settings_.constraints = constraints;
    // ApplyMass is where both kinds of constraint take effect: fixed rotation on the body, and the
    // joint for frozen axes.
    RequestMass();
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    settings_.detection = mode;
    if (!body_) return;
    world_->Mutate(*this, [this] {
        if (body_) body_->SetBullet(settings_.detection == CollisionDetectionMode2D::Continuous);
    });
}

Vector2 Rigidbody2D::position() const {
    // This is the body's origin, which differs from worldCenterOfMass whenever the local centre is
    // not zero.
    return body_ ? FromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * Mathf::Rad2Deg : transform().eulerZ();
}

// --- Motion -------------------------------------------------------------------------------------

void Rigidbody2D::MovePosition(Vector2 position) {
    // Only the target is recorded, and a later call replaces it. Position and rotation have
    // separate flags, so both can be asked for together.
    move_.position = true;
    move_.targetPosition = position;
    world_->QueueMove(*this);
}

void Rigidbody2D::MoveRotation(float degrees) {
    move_.rotation = true;
    move_.targetRotation = degrees;
    world_->QueueMove(*this);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    // Builds a body that is due, so a force given before the first step still counts; when there
    // is none to be had, the force is dropped.
    if (!LiveBody()) return;
    world_->Mutate(*this, [this, force, mode] {
        if (!body_) return;
        if (mode == ForceMode2D::Force) {
            body_->ApplyForceToCenter(ToB2(force), true);
        } else {
            // An impulse changes the velocity at once by impulse / mass: 10 N·s on 2 kg adds 5
            // units/s. Box2D ignores forces and impulses on bodies that are not dynamic.
            body_->ApplyLinearImpulseToCenter(ToB2(force), true);
        }
    });
}

void Rigidbody2D::AddRelativeForce(Vector2 force, ForceMode2D mode) {
    if (!LiveBody()) return;
    // The direction is fixed at the time of the call, so a change queued until after the step does
    // not follow the body's later rotation. At 90 degrees, local (1, 0) is passed on as (0, 1).
    AddForce(FromB2(body_->GetWorldVector(ToB2(force))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
    if (!LiveBody()) return;
    world_->Mutate(*this, [this, force, position, mode] {
        if (!body_) return;
        if (mode == ForceMode2D::Force) {
            // The lever arm runs from the centre of mass: (0, 10) applied 2 units to its right
            // also gives a torque of 20.
            body_->ApplyForce(ToB2(force), ToB2(position), true);
        } else {
            body_->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
        }
    });
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!LiveBody()) return;
    world_->Mutate(*this, [this, torque, mode] {
        if (!body_) return;
        if (mode == ForceMode2D::Force) {
            // No degree conversion here, unlike the angular velocity: the torque is already in
            // Box2D's units.
            body_->ApplyTorque(torque, true);
        } else {
            body_->ApplyAngularImpulse(torque, true);
        }
    });
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
    // Adds the part due to spin: at 2 rad/s, a point 3 units right of the centre of mass moves 6
    // units/s upwards on top of the linear velocity. Without a body only the stored velocity is
    // known.
    return body_ ? FromB2(body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : velocity();
}

void Rigidbody2D::Sleep() {
    settings_.awake = false;
    if (!body_) return;
    world_->Mutate(*this, [this] {
        // Box2D also zeroes the velocities and pending forces when a body is put to sleep, so
        // WakeUp does not resume the old motion.
        if (body_) body_->SetAwake(false);
    });
}

void Rigidbody2D::WakeUp() {
    settings_.awake = true;
    if (!body_) return;
    world_->Mutate(*this, [this] {
        if (body_) body_->SetAwake(true);
    });
}

bool Rigidbody2D::IsAwake() const {
    // Box2D puts bodies to sleep and wakes them by itself, so settings_.awake counts only until
    // the body is built.
    return body_ ? body_->IsAwake() : settings_.awake;
}

}  // namespace engine
