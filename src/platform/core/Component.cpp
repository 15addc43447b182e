/*
 * Answers a component's queries from its game object and passes a behaviour's requests to the
 * current Runtime. Routines and delayed calls go to the runtime's schedulers, while the operations
 * behind Invoke stay in the behaviour's own map. Only the name is scheduled, and CallInvokable
 * looks the operation up when the call is made.
 */
#include "core/Component.h"

#include <exception>

#include "core/InvokeScheduler.h"
#include "core/RoutineScheduler.h"
#include "core/Runtime.h"
#include "services/Log.h"

namespace engine {

Component::~Component() {
    // A component can be destroyed when no runtime exists, and then there is nothing to detach
    // from.
    if (Runtime::Exists()) Runtime::Current().OnComponentDetached(*this);
}

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is already stored here, so on an inactive object the change is remembered without
    // any callback being requested.
    if (!Runtime::Exists() || !gameObject().activeInHierarchy()) return;
    auto& runtime = Runtime::Current();
    if (value) {
        // Wake comes first because the lifecycle requires Awake to precede OnEnable.
        runtime.Wake(*this);
        runtime.EnableBehaviour(*this);
    } else {
        runtime.DisableBehaviour(*this);
    }
}

RoutineId Behaviour::StartCoroutine(std::string_view name, Routine routine) {
    // The behaviour's own enabled flag is not tested, so a disabled behaviour on an active object
    // can still start routines. The result 0 means none was started.
    if (!gameObject().activeInHierarchy() || destroyRequested()) {
        Log::Error("routine '{}' not started: '{}' is inactive", name, gameObject().name);
        return 0;
    }
    return Runtime::Current().routines().Start(*this, std::string(name), std::move(routine));
}

void Behaviour::StopCoroutine(std::string_view name) {
    Runtime::Current().routines().Stop(*this, name);
}
void Behaviour::StopCoroutine(RoutineId id) {
    Runtime::Current().routines().Stop(id);
}
void Behaviour::StopAllCoroutines() {
    Runtime::Current().routines().StopAll(*this);
}
bool Behaviour::IsRunning(std::string_view name) const {
    return Runtime::Current().routines().IsRunning(*this, name);
}

void Behaviour::RegisterInvokable(std::string_view name, std::function<void()> operation) {
    // Registering a name again replaces its operation, and a call already pending under that name
    // then runs the new one.
    invokables_[std::string(name)] = std::move(operation);
}

void Behaviour::Invoke(std::string_view name, float delay) {
    if (!invokables_.contains(name)) {
        Log::Error("Invoke: '{}' has no operation named '{}'", gameObject().name, name);
        return;
    }
    // The last argument is the repeat interval, and the negative value marks a single call.
    // InvokeRepeating refuses rates of 0 or less, so they cannot be mistaken for this marker.
    Runtime::Current().invokes().Schedule(*this, name, delay, -1.0);
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float rate) {
    if (!invokables_.contains(name)) {
        Log::Error("InvokeRepeating: '{}' has no operation named '{}'", gameObject().name, name);
        return;
    }
    if (rate <= 0.0f) {
        Log::Error("InvokeRepeating '{}': the rate must be above 0 (got {})", name, rate);
        return;
    }
    Runtime::Current().invokes().Schedule(*this, name, delay, rate);
}

void Behaviour::CancelInvoke(std::string_view name) {
    Runtime::Current().invokes().Cancel(*this, name);
}
void Behaviour::CancelInvoke() {
    Runtime::Current().invokes().CancelAll(*this);
}
bool Behaviour::IsInvoking(std::string_view name) const {
    return Runtime::Current().invokes().IsPending(*this, name);
}
bool Behaviour::IsInvoking() const {
    return Runtime::Current().invokes().IsPending(*this);
}

void Behaviour::CallInvokable(const std::string& name) {
    auto it = invokables_.find(name);
    // Invoke and InvokeRepeating have already reported unknown names, so a missing one is passed
    // over quietly here.
    if (it == invokables_.end()) return;
    try {
        it->second();
    } catch (const std::exception& e) {
        Log::Error("delayed call '{}' on '{}' failed: {}", name, gameObject().name, e.what());
    }
}

}  // namespace engine
