#pragma once
// Components and behaviours: the game's logic lives in Behaviour subclasses attached to game objects.
//
// Lifecycle, in the order the engine calls it (each exactly when stated):
//   Awake      once, when the component is created on an object that is active in the hierarchy,
//              or on the object's first activation. Objects built together (a scene, a template)
//              all run Awake before any of them runs Start.
//   OnEnable   after Awake, and each time the behaviour becomes enabled and active again.
//   Start      once, before the behaviour's first FixedUpdate or Update.
//   FixedUpdate per physics step; Update and LateUpdate per frame (only while enabled and active).
//   OnDisable  when disabled, deactivated or about to be destroyed.
//   OnDestroy  once, when the component or its object is destroyed (if Awake ran).
// Trigger and collision messages reach enabled, active behaviours on the collider's object and on
// its rigid body's object, after the physics step.
//
// The engine calls FixedUpdate, Update, LateUpdate and the two "stay" messages only on behaviours
// whose class overrides them (seen by AddComponent from the concrete type); the others would do
// nothing, and every frame would still pay for visiting them.
//
// Routines (C++20 coroutines, see Routine.h) belong to a behaviour: they stop when its object is
// deactivated or destroyed, not when the behaviour is merely disabled. Delayed calls by name
// (`Invoke`) run on scaled time, survive deactivation and end with the component.

#include <array>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Object.h"
#include "core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;  // the owner; a component never outlives it
    bool awoken_ = false;
    bool destroyed_ = false;
    int componentIndex_ = -1;  // slot in the runtime's component list
    int behaviourIndex_ = -1;  // slot in the runtime's dispatch list (behaviours only)
    // Slots in the runtime's FixedUpdate, Update and LateUpdate lists (-1: not in that list). Kept
    // here, not in Behaviour, so that the component's destructor can still clear them.
    std::array<int, 3> dispatchIndex_{-1, -1, -1};
};

class Behaviour : public Component {
public:
    /// The callbacks the engine calls only where they are overridden.
    enum Callback : unsigned {
        kFixedUpdate = 1u << 0,
        kUpdate = 1u << 1,
        kLateUpdate = 1u << 2,
        kTriggerStay = 1u << 3,
        kCollisionStay = 1u << 4,
    };
    /// The Callback bits T overrides. A member T hides from this view (an override that is not
    /// public, an overload) counts as overridden.
    template <class T>
    static constexpr unsigned CallbacksOverriddenBy();
    /// Whether this behaviour's class overrides `callback`.
    bool Overrides(Callback callback) const { return (overrides_ & callback) != 0; }

    bool enabled() const { return enabled_; }
    /// Enables or disables the behaviour; OnEnable/OnDisable fire when the object is active.
    void SetEnabled(bool value);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // --- Lifecycle (override what you need) ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // --- Physics messages (delivered after the physics step) ---
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    // --- Routines ---
    /// Starts `routine` under `name`; it runs at once up to its first wait. Logs and ignores the
    /// request when the object is inactive (as the engines we follow do).
    RoutineId StartCoroutine(std::string_view name, Routine routine);
    RoutineId StartCoroutine(Routine routine) { return StartCoroutine(std::string(), std::move(routine)); }
    /// Stops every routine of this behaviour started under `name`.
    void StopCoroutine(std::string_view name);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    /// Whether a routine started under `name` is still running.
    bool IsRunning(std::string_view name) const;

    // --- Delayed calls by name (scaled time) ---
    /// Makes `operation` callable by `name` through Invoke and InvokeRepeating.
    void RegisterInvokable(std::string_view name, std::function<void()> operation);
    /// Calls the operation `name` after `delay` seconds (0: at the next frame's Update phase).
    void Invoke(std::string_view name, float delay);
    /// Calls `name` after `delay`, then every `rate` seconds (rate must be > 0).
    void InvokeRepeating(std::string_view name, float delay, float rate);
    void CancelInvoke(std::string_view name);
    /// Cancels every pending call of this behaviour.
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

private:
    friend class Runtime;
    friend class GameObject;
    friend class InvokeScheduler;
    void CallInvokable(const std::string& name);

    template <class T>
    friend void NoteOverriddenCallbacks(T& component);

    unsigned overrides_ = ~0u;  // Callback bits; all until AddComponent knows the class
    bool enabled_ = true;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool startCalled_ = false;
    bool startQueued_ = false;
    std::map<std::string, std::function<void()>, std::less<>> invokables_;
};

/// Calls `fn` and logs (instead of propagating) what it throws: one faulty handler must not stop
/// the frame loop. `what` names the call in the log line.
template <class Fn>
void SafeCall(const Component& target, const char* what, Fn&& fn);

}  // namespace engine

#include "core/GameObject.h"
#include "services/Log.h"

namespace engine {
template <class Fn>
void SafeCall(const Component& target, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("{} of '{}' failed: {}", what, target.gameObject().name, e.what());
    } catch (...) {
        Log::Error("{} of '{}' failed with an unknown exception", what, target.gameObject().name);
    }
}

template <class T>
constexpr unsigned Behaviour::CallbacksOverriddenBy() {
    // `&T::Update` names Behaviour's own member exactly when no class from T up to Behaviour declares it.
    unsigned bits = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>; })
        bits |= kFixedUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; })
        bits |= kUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; })
        bits |= kLateUpdate;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnTriggerStay2D),
                                              void (Behaviour::*)(Collider2D&)>;
                  })
        bits |= kTriggerStay;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnCollisionStay2D),
                                              void (Behaviour::*)(const Collision2D&)>;
                  })
        bits |= kCollisionStay;
    return bits;
}

template <class T>
void NoteOverriddenCallbacks(T& component) {
    if constexpr (std::is_base_of_v<Behaviour, T>)
        static_cast<Behaviour&>(component).overrides_ = Behaviour::CallbacksOverriddenBy<T>();
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
}  // namespace engine
