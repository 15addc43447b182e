/*
 * Manages the life of a Box2D joint, leaving its kind to the subclass's CreateJoint(). Changes to
 * bodies, anchors or collision queue a rebuild, whereas motor changes go straight to the live
 * joint through ApplyMotor(). Build() replaces any earlier joint and can be asked again while a
 * body is not ready.
 */
#include "physics/Joint2D.h"

#include <box2d/box2d.h>

#include "core/GameObject.h"
#include "core/Runtime.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "services/Log.h"

namespace engine {

Joint2D::Joint2D() : world_(&Runtime::Current().physics()) {}

Joint2D::~Joint2D() {
    DestroyJoint();
}

void Joint2D::OnEnable() {
    world_->QueueJoint(*this);
}

void Joint2D::OnDisable() {
    world_->Mutate(*this, [this] { DestroyJoint(); });
}

void Joint2D::Rebuild() {
    if (isActiveAndEnabled() && !destroyRequested()) world_->QueueJoint(*this);
}

void Joint2D::DestroyJoint() {
    // joint_ is cleared before the Box2D call, so a second call does nothing.
    if (joint_) world_->world_.DestroyJoint(std::exchange(joint_, nullptr));
}

void Joint2D::SetConnectedBody(Ref<Rigidbody2D> body) {
    connectedBody_ = body;
    Rebuild();
}

void Joint2D::SetAnchor(Vector2 local) {
    anchor_ = local;
    Rebuild();
}

void Joint2D::SetConnectedAnchor(Vector2 anchor) {
    connectedAnchor_ = anchor;
    Rebuild();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigure_ = value;
    Rebuild();
}

void Joint2D::SetEnableCollision(bool value) {
    enableCollision_ = value;
    Rebuild();
}

void Joint2D::SetUseMotor(bool value) {
    useMotor_ = value;
    ApplyMotor();
}

void Joint2D::SetMotor(JointMotor2D motor) {
    motor_ = motor;
    ApplyMotor();
}

// True means there is nothing to wait for, even when no joint was made because of a disabled
// component or a setup error. False is kept for bodies that do not exist yet.
bool Joint2D::Build() {
    DestroyJoint();
    if (!isActiveAndEnabled() || destroyRequested()) return true;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (!own) {
        Log::Error("joint on '{}' needs a Rigidbody2D on the same object; not built", gameObject().name);
        return true;
    }
    // A connected body that was set and has since been destroyed: the joint stays down.
    if (connectedBody_.id() != ObjectId{} && !connectedBody_) return true;
    Rigidbody2D* other = connectedBody_.get();
    if (!own->body_ || (other && !other->body_)) return false;
    b2Body* a = own->body_;
    b2Body* b = other ? other->body_ : world_->ground_;
    if (a == b) {
        Log::Error("joint on '{}' connects its body to itself; not built", gameObject().name);
        return true;
    }
    const b2Vec2 anchorA(anchor_.x, anchor_.y);
    if (autoConfigure_) {
        // With unrotated bodies at (2, 3) and (5, 3), anchor (1, 0) lies at world (3, 3) and
        // becomes (-2, 0) on the second. The result is stored, so switching the automatic mode off
        // later keeps the last computed anchor.
        const b2Vec2 local = b->GetLocalPoint(a->GetWorldPoint(anchorA));
        connectedAnchor_ = {local.x, local.y};
    }
    joint_ = CreateJoint(world_->world_, a, b, anchorA, b2Vec2(connectedAnchor_.x, connectedAnchor_.y));
    if (joint_) joint_->GetUserData().pointer = PhysicsWorld::PackId(id());
    return true;
}

}  // namespace engine
