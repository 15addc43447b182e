/*
 * Holds a tree of objects and derives world poses, lookups and active state from it. A transform
 * stores values relative to its parent, so reading a world value recurses up to the root, and
 * writing one converts it through the parent before storing. A parent owns its children through
 * unique_ptr and the runtime owns the roots, so reparenting hands that pointer from one list to
 * another. The active flag is cached on each object and refreshed down the subtree before the
 * runtime is told to activate or deactivate.
 */
#include "core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "core/Runtime.h"

namespace engine {

namespace {
// Turns counter-clockwise with y up and leaves z alone: 90 degrees takes (1, 0) to about (0, 1).
Vector3 RotateZ(float degrees, const Vector3& v) {
    if (degrees == 0.0f) return v;
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// Gives 0 for a scale near zero, so an inverse through a flattened axis yields local 0 there
// instead of a division by zero.
float SafeInverse(float v) {
    return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v;
}
}  // namespace

// --- Transform ----------------------------------------------------------------------------------

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    // Scale, then rotate, then move: with scale 2, rotation 90 and position (5, 0), local (1, 0)
    // becomes (2, 0), (0, 2) and then (5, 2) in the parent's space.
    Vector3 q = localPosition_ + RotateZ(localRotation_, scaled);
    const Transform* p = parent();
    return p ? p->TransformPoint(q) : q;
}

// Undoes TransformPoint in reverse order, the root's step first and this transform's own last. In
// the example there, (5, 2) goes back through (0, 2) and (2, 0) to (1, 0).
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Transform* p = parent();
    Vector3 q = p ? p->InverseTransformPoint(world) : world;
    Vector3 d = RotateZ(-localRotation_, q - localPosition_);
    return {d.x * SafeInverse(localScale_.x), d.y * SafeInverse(localScale_.y),
            d.z * SafeInverse(localScale_.z)};
}

// Applies rotation only, so the direction keeps its length whatever the scales are.
Vector2 Transform::TransformDirection(Vector2 local) const {
    return RotateZ(eulerZ(), Vector3(local)).xy();
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
    Touch();
}

// The sum is not wrapped: a parent at 300 and a local 100 read as 400.
float Transform::eulerZ() const {
    const Transform* p = parent();
    return p ? p->eulerZ() + localRotation_ : localRotation_;
}

void Transform::SetEulerZ(float degrees) {
    const Transform* p = parent();
    localRotation_ = p ? degrees - p->eulerZ() : degrees;
    Touch();
}

// Multiplies per axis and ignores rotation, so it is exact only while rotated children sit under
// uniform scales. Under a parent scaled (2, 1), a child turned by 90 degrees reports x scale 2,
// though its x axis lies along the parent's y and is not stretched.
Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    if (!p) return localScale_;
    Vector3 s = p->lossyScale();
    return {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z};
}

Vector2 Transform::right() const {
    return RotateZ(eulerZ(), Vector3{1.0f, 0.0f, 0.0f}).xy();
}
Vector2 Transform::up() const {
    return RotateZ(eulerZ(), Vector3{0.0f, 1.0f, 0.0f}).xy();
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children_.size());
}

// An index out of range throws std::out_of_range; a negative one does too, as the cast makes it
// huge.
Transform& Transform::GetChild(int index) const {
    return owner_->children_.at(static_cast<size_t>(index))->transform_;
}

// Each path part is matched against direct children only, and the first match in sibling order is
// taken without backtracking: if two children are named "A" and only the second has a "B", "A/B"
// gives nullptr. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : at->owner_->children_)
            if (child->name == part) {
                next = &child->transform_;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    const auto& list = owner_->parent_ ? owner_->parent_->children_ : Runtime::Current().roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner_) return static_cast<int>(i);
    return -1;
}

// The index is the place in the finished list: moving A to 2 in [A, B, C] first leaves [B, C],
// then gives [B, C, A]. Roots stay where they are. No stamp is made, since sibling order does not
// affect a pose.
void Transform::SetSiblingIndex(int index) {
    if (!owner_->parent_) return;
    auto& list = owner_->parent_->children_;
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    // Taken out before the erase, which would otherwise destroy the object.
    auto moved = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(moved));
}

void Transform::SetAsLastSibling() {
    // The size is one past the last index; SetSiblingIndex clamps it.
    SetSiblingIndex(static_cast<int>(owner_->parent_ ? owner_->parent_->children_.size() : 0));
}

void Transform::Watch() {
    watched_ = true;
    // An ancestor already watched has its own ancestors watched.
    for (Transform* t = parent(); t && !t->watched_; t = t->parent()) t->watched_ = true;
}

// Starts at the object itself, so a transform counts as its own child; SetParent relies on this to
// refuse making an object its own parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const GameObject* o = owner_; o; o = o->parent_)
        if (&o->transform_ == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = *owner_;
    GameObject* target = newParent ? newParent->owner_ : nullptr;
    if (target == self.parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // a cycle; refuse quietly
    // Read before the links change, because both values are derived through the old parent.
    const Vector3 worldPos = position();
    const float worldRot = eulerZ();
    auto& runtime = Runtime::Current();

    // Keeps the object alive while it is in neither the old list nor the new one.
    std::unique_ptr<GameObject> owned;
    if (self.parent_) {
        auto& siblings = self.parent_->children_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &self; });
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = runtime.Release(self);
    }
    const bool wasActive = self.activeInHierarchy_;
    self.parent_ = target;
    // Must follow the change of parent_, since Watch climbs the new chain.
    if (watched_) {
        ++watchedReparents_;
        Watch();  // the new ancestors place its bodies too
    }
    Touch();
    if (target) {
        self.sceneIndex_ = target->sceneIndex_;
        target->children_.push_back(std::move(owned));
    } else {
        runtime.Adopt(std::move(owned));
    }
    // Converts the saved pose through the new parent: world rotation 90 under a parent at 30 is
    // stored as 60. Local scale is not adjusted, so the size in the world can change.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetEulerZ(worldRot);
    }
    const bool parentActive = target ? target->activeInHierarchy_ : true;
    // The flags of the whole subtree are settled before the runtime is called, and it is called
    // only if this object's effective state flipped.
    self.RefreshActiveInHierarchy(parentActive);
    if (wasActive != self.activeInHierarchy_) {
        if (self.activeInHierarchy_) {
            runtime.Activate(self);
        } else {
            runtime.Deactivate(self);
        }
    }
}

// --- GameObject ---------------------------------------------------------------------------------

GameObject::GameObject(std::string objectName) : name(std::move(objectName)), transform_(this) {}

// Components go in reverse order of attachment, so those attached earlier still exist while a
// later one is destroyed.
GameObject::~GameObject() {
    // Children first, then components, so a component's destructor still sees its object whole.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

// The reference stays valid when the pointer is moved into a list, as the object itself does not
// move. Under an inactive parent the new object starts inactive in the hierarchy although its own
// flag is on.
GameObject& GameObject::Create(std::string objectName, Transform* parent) {
    auto& runtime = Runtime::Current();
    std::unique_ptr<GameObject> object(new GameObject(std::move(objectName)));
    GameObject& ref = *object;
    if (parent) {
        GameObject& p = parent->gameObject();
        ref.parent_ = &p;
        ref.sceneIndex_ = p.sceneIndex_;
        ref.activeInHierarchy_ = p.activeInHierarchy_;
        p.children_.push_back(std::move(object));
    } else {
        ref.sceneIndex_ = runtime.activeSceneIndex();
        runtime.Adopt(std::move(object));
    }
    return ref;
}

// The back pointer and the ownership are in place before the runtime hears of the component, so
// its object can already be reached from there.
void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    Runtime::Current().OnComponentAttached(ref);
}

bool GameObject::IsDestroyed(const Component& c) {
    return c.destroyed_;
}

// A child switched off by its own flag stays inactive when its parent comes on, and so does
// everything below it.
void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (auto& child : children_) child->RefreshActiveInHierarchy(activeInHierarchy_);
}

// Under an inactive parent only the object's own flag changes; the runtime is not called, and the
// new value takes effect once the parent becomes active.
void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = value;
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    if (wasActive == activeInHierarchy_) return;
    if (activeInHierarchy_) {
        Runtime::Current().Activate(*this);
    } else {
        Runtime::Current().Deactivate(*this);
    }
}

namespace {
// Visits parents before children, in sibling order, and stops as soon as visit returns true. An
// object that is inactive or about to be destroyed hides its whole subtree.
template <class Visit>
bool VisitActive(const GameObject& object, Visit&& visit) {
    if (!object.activeInHierarchy() || object.destroyRequested()) return false;
    if (visit(object)) return true;
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (VisitActive(t.GetChild(i).gameObject(), visit)) return true;
    return false;
}
}  // namespace

GameObject* GameObject::FindWithTag(std::string_view wanted) {
    GameObject* found = nullptr;
    for (const auto& root : Runtime::Current().roots())
        if (VisitActive(*root, [&](const GameObject& o) {
                if (o.tag != wanted) return false;
                found = const_cast<GameObject*>(&o);
                return true;
            }))
            break;
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view wanted) {
    std::vector<GameObject*> found;
    for (const auto& root : Runtime::Current().roots())
        VisitActive(*root, [&](const GameObject& o) {
            if (o.tag == wanted) found.push_back(const_cast<GameObject*>(&o));
            // Returning false keeps the walk going, so later matches are collected too.
            return false;
        });
    return found;
}

// Compares the whole name; a slash has no special meaning here, unlike in Transform::Find.
GameObject* GameObject::Find(std::string_view wanted) {
    GameObject* found = nullptr;
    for (const auto& root : Runtime::Current().roots())
        if (VisitActive(*root, [&](const GameObject& o) {
                if (o.name != wanted) return false;
                found = const_cast<GameObject*>(&o);
                return true;
            }))
            break;
    return found;
}

}  // namespace engine
