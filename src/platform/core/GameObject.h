#pragma once
// Game objects: a name, a tag, an active flag, ordered children, a transform and components.
// Objects are owned by the runtime (roots) or by their parent; reach them through `Ref` when a
// reference must outlive the current call.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"

namespace engine {

class Component;
class GameObject;

/// Notes which frame and physics callbacks T overrides, so that the engine calls only those
/// (Component.h).
template <class T>
void NoteOverriddenCallbacks(T& component);

/// `component` (which may be null) as a T, else nullptr. A final component class has no subclasses,
/// so one comparison of types answers what dynamic_cast finds by walking up the class tree: the
/// lookups the race makes every step are mostly for final classes.
template <class T, class C>
T* ComponentAs(C* component) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<C, T>) {
        return component && typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

/// Position (3-vector; z is kept for draw order), rotation about z in degrees, and scale, relative
/// to the parent. World values are derived by walking up the parents.
class Transform final {
public:
    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touch();
    }
    /// Rotation about z in degrees, relative to the parent.
    float localEulerZ() const { return localRotation_; }
    void SetLocalEulerZ(float degrees) {
        localRotation_ = degrees;
        Touch();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Touch();
    }

    Vector3 position() const;
    void SetPosition(const Vector3& worldPosition);
    /// World rotation about z in degrees.
    float eulerZ() const;
    void SetEulerZ(float degrees);
    Vector3 lossyScale() const;

    /// Unit vectors of the object's local x and y axes in world space.
    Vector2 right() const;
    Vector2 up() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector2 TransformDirection(Vector2 local) const;
    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    void Rotate(float degrees) {
        localRotation_ += degrees;
        Touch();
    }

    Transform* parent() const;
    /// Reparents; keeps the world pose when `worldPositionStays` (else keeps the local values).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform& GetChild(int index) const;
    /// Descendant by name or slash-separated path ("Panel/Button"); nullptr when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;

    /// Stamped from one counter shared by every transform each time this one's own values or its
    /// parent change. While neither it nor an ancestor has a later stamp than a moment's
    /// latestChangeStamp(), its world pose is what it was then (the physics sync skips such bodies).
    uint64_t changeStamp() const { return changeStamp_; }
    static uint64_t latestChangeStamp() { return latestStamp_; }

    /// Marks this transform and its ancestors as placing a physics body. From then on their changes
    /// are also stamped in latestWatchedChangeStamp(), and so are the ancestors it gets when moved to
    /// another parent: while that stamp is not later than a moment's, no body's transform chain has
    /// changed since (the physics sync skips all of them at once).
    void Watch();
    static uint64_t latestWatchedChangeStamp() { return latestWatchedStamp_; }
    /// How many times a watched transform has moved to another parent.
    static uint64_t watchedReparents() { return watchedReparents_; }

private:
    friend class GameObject;
    explicit Transform(GameObject* owner) : owner_(owner) {}
    void Touch() {
        changeStamp_ = ++latestStamp_;
        if (watched_) latestWatchedStamp_ = changeStamp_;
    }

    // Main thread only, as every transform.
    inline static uint64_t latestStamp_ = 0;
    inline static uint64_t latestWatchedStamp_ = 0;
    inline static uint64_t watchedReparents_ = 0;
    GameObject* owner_;
    uint64_t changeStamp_ = 0;
    bool watched_ = false;  // kept once set: every ancestor of a watched transform is watched
    Vector3 localPosition_{};
    float localRotation_ = 0.0f;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
};

class GameObject final : public Object {
public:
    /// Creates an active object, a root of the current scene or a child of `parent`.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; children follow. Deactivation stops the routines of every
    /// behaviour that leaves the hierarchy's active part.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    /// Adds a component of type T built from `args`. When the object is active (and not part of a
    /// tree still being built) its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        NoteOverriddenCallbacks(ref);
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !IsDestroyed(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !IsDestroyed(*c)) out.push_back(t);
        return out;
    }
    /// This object's component, else the first found depth-first among descendants.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// First active object with `tag` in every loaded scene; nullptr when none.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// First active object named `name`.
    static GameObject* Find(std::string_view name);

    /// Build index of the scene the object belongs to; -1 once it survives scene loads.
    int sceneIndex() const { return sceneIndex_; }

private:
    friend class Transform;
    friend class Runtime;
    explicit GameObject(std::string objectName);
    void Attach(std::unique_ptr<Component> component);
    static bool IsDestroyed(const Component& c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    void RefreshActiveInHierarchy(bool parentActive);

    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int sceneIndex_ = 0;
};

// Inline: every world-pose read and the physics sync walk up the parents.
inline Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

/// Switches the referenced object on or off; nothing when the reference is empty (a scene part left
/// unwired, or an object already gone).
inline void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace engine

#include "core/Component.h"
