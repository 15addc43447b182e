/*
 * Runs a state machine described by a shared controller. SetController turns the authored names
 * into indices, and each Step moves the current state's clock, fires the events it passed and
 * takes the first transition whose conditions and exit time are met. The parameter setters only
 * store values, which the next Step tests. States are entered through Enter, which counts entries
 * so that FireEvents notices when a listener has switched state. No pose is computed here: the
 * class tracks the state, its clock and the name of its clip.
 */
#include "animation/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/GameObject.h"
#include "core/Time.h"
#include "services/Log.h"

namespace engine {

namespace {
// Lets the name getters return a reference even when there is no current state.
const std::string kNoName;

const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "float";
        case AnimatorControllerParameterType::Int:
            return "int";
        case AnimatorControllerParameterType::Bool:
            return "bool";
        case AnimatorControllerParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Says which tests suit which parameter type: IfNot is refused for triggers, and Equals and
// NotEqual are for ints only. Resolve drops transitions that fail this, so ConditionsHold can read
// the matching field without checking the type again.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using T = AnimatorControllerParameterType;
    switch (mode) {
        case AnimatorConditionMode::If:
            return type == T::Bool || type == T::Trigger;
        case AnimatorConditionMode::IfNot:
            return type == T::Bool;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == T::Float || type == T::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == T::Int;
    }
    return false;
}

// A looping state's clock may run many loops in one long frame; more than this many are not worth
// replaying event by event.
constexpr int kMaxAnimatorPassesPerStep = 1000;
}  // namespace

// Compares hashes rather than text, so the info needs to carry no name.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    return Animator::StringToHash(name) == shortNameHash;
}

// This is 32-bit FNV-1a: xor in a byte, then multiply, with unsigned overflow wrapping.
int Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        // Plain char may be signed. Without the cast, bytes above 127 would be sign-extended and
        // the hash would differ between platforms.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    // Keeps the bit pattern, so about half of all ids are negative and a negative id is not an
    // error mark.
    return std::bit_cast<int>(hash);
}

// Everything derived from the old controller is cleared before the null check, so a null
// controller leaves no current state and Step does nothing. Listeners stay registered. Clearing
// reported_ lets parameter errors be logged afresh for the new controller.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    parameters_.clear();
    stateHashes_.clear();
    transitions_.clear();
    events_.clear();
    reported_.clear();
    defaultState_ = -1;
    current_ = -1;
    if (!controller_) return;
    const AnimatorController& c = *controller_;
    const std::string& owner = gameObject().name;

    // Parameters are built before the transitions because Resolve looks them up. They keep the
    // controller's order, which Rebind relies on to match each one with its defaults by index.
    for (const auto& p : c.parameters)
        parameters_.push_back(
            {StringToHash(p.name), p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    // Same order as the controller's states, so a position in this list is also a state index.
    for (const auto& s : c.states) stateHashes_.push_back(StringToHash(s.name));

    // The first state stands in until a named default is found, so a wrong name is logged and the
    // first state is used.
    if (!c.states.empty()) defaultState_ = 0;
    if (!c.defaultState.empty()) {
        if (const int s = AuthoredStateIndex(c.defaultState); s >= 0) {
            defaultState_ = s;
        } else {
            Log::Error("Animator on '{}': no default state '{}'", owner, c.defaultState);
        }
    }

    // Any-state transitions first: they win over the current state's own.
    for (const bool anyState : {true, false}) {
        // Step takes the first transition that fits, so this order is the priority. Within each of
        // the two rounds the authored order is kept. A transition that cannot be resolved is left
        // out and the others still work.
        for (const auto& t : c.transitions) {
            if (t.from.empty() != anyState) continue;
            if (std::optional<Transition> resolved = Resolve(t)) transitions_.push_back(std::move(*resolved));
        }
    }

    for (const auto& e : c.events) {
        const int s = AuthoredStateIndex(e.state);
        if (s < 0) {
            Log::Error("Animator on '{}': event '{}' names unknown state '{}'", owner, e.function, e.state);
            continue;
        }
        events_.push_back({s, e.normalizedTime, e.function});
    }
    // Sorted by time within a state so that listeners hear events in playback order. Events at the
    // same time keep their authored order.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
        return a.state != b.state ? a.state < b.state : a.normalizedTime < b.normalizedTime;
    });
    // Must come last, since it fills in the parameter defaults and enters the default state worked
    // out above.
    Rebind();
}

// Needs a controller to be set. Compares the text of the names, and the first match wins.
int Animator::AuthoredStateIndex(std::string_view name) const {
    const auto& states = controller_->states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Carries on after a fault, so one load logs every fault in the transition before it is rejected.
std::optional<Animator::Transition> Animator::Resolve(const AnimatorTransition& t) const {
    const std::string& owner = gameObject().name;
    const bool anyState = t.from.empty();
    Transition resolved{anyState ? -1 : AuthoredStateIndex(t.from),
                        AuthoredStateIndex(t.to),
                        {},
                        t.hasExitTime,
                        t.exitTime,
                        t.canTransitionToSelf};
    bool ok = true;
    // An unknown source state must be rejected here: its index is -1, which Step would read as a
    // transition from any state.
    if ((!anyState && resolved.from < 0) || resolved.to < 0) {
        Log::Error("Animator on '{}': transition '{}' -> '{}' names an unknown state", owner, t.from, t.to);
        ok = false;
    }
    for (const auto& cond : t.conditions) {
        const auto p = std::find_if(parameters_.begin(), parameters_.end(), [&](const Parameter& candidate) {
            return candidate.name == cond.parameter;
        });
        if (p == parameters_.end()) {
            Log::Error("Animator on '{}': transition to '{}' tests unknown parameter '{}'", owner, t.to,
                       cond.parameter);
            ok = false;
        } else if (!ModeFits(cond.mode, p->type)) {
            Log::Error("Animator on '{}': transition to '{}' tests {} parameter '{}' the wrong way", owner,
                       t.to, TypeName(p->type), cond.parameter);
            ok = false;
        } else {
            // Stores the parameter's index, so testing a condition each step needs no lookup by
            // name.
            resolved.conditions.push_back(
                {cond.mode, static_cast<int>(p - parameters_.begin()), cond.threshold});
        }
    }
    if (!ok) return std::nullopt;
    return resolved;
}

// --- Parameters ---------------------------------------------------------------------------------

const Animator::Parameter* Animator::Find(int id, std::string_view name,
                                          AnimatorControllerParameterType type) const {
    const Parameter* found = nullptr;
    for (const auto& p : parameters_)
        if (p.hash == id) found = &p;
    // A parameter of another type counts as a failure, but it is kept in found so that the message
    // can name both types.
    if (found && found->type == type) return found;
    // The insert succeeds only the first time for an id, so a wrong call repeated each frame is
    // logged once until the controller is set again.
    if (reported_.insert(id).second) {
        const std::string label =
            name.empty() ? (found ? found->name : "#" + std::to_string(id)) : std::string(name);
        if (found) {
            Log::Error("Animator on '{}': parameter '{}' is a {}, not a {}", gameObject().name, label,
                       TypeName(found->type), TypeName(type));
        } else {
            Log::Error("Animator on '{}': no {} parameter '{}'", gameObject().name, TypeName(type), label);
        }
    }
    // On null the setters change nothing and the getters return false or 0.
    return nullptr;
}

Animator::Parameter* Animator::Find(int id, std::string_view name, AnimatorControllerParameterType type) {
    // Shares the const lookup. The cast is allowed because this overload runs on a non-const
    // Animator, whose parameters are not const either.
    return const_cast<Parameter*>(std::as_const(*this).Find(id, name, type));
}

using PT = AnimatorControllerParameterType;

// The overloads by name hash the text on each call and pass it on for the log. Those by id skip
// the hashing, so an id kept from StringToHash is the cheaper way for frequent calls.
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Find(StringToHash(name), name, PT::Bool)) p->boolValue = value;
}
void Animator::SetBool(int id, bool value) {
    if (auto* p = Find(id, {}, PT::Bool)) p->boolValue = value;
}
bool Animator::GetBool(std::string_view name) const {
    const auto* p = Find(StringToHash(name), name, PT::Bool);
    return p && p->boolValue;
}
bool Animator::GetBool(int id) const {
    const auto* p = Find(id, {}, PT::Bool);
    return p && p->boolValue;
}
// Types are not converted: calling this on an Int parameter is logged and leaves its value alone.
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Find(StringToHash(name), name, PT::Float)) p->floatValue = value;
}
void Animator::SetFloat(int id, float value) {
    if (auto* p = Find(id, {}, PT::Float)) p->floatValue = value;
}
float Animator::GetFloat(std::string_view name) const {
    const auto* p = Find(StringToHash(name), name, PT::Float);
    return p ? p->floatValue : 0.0f;
}
float Animator::GetFloat(int id) const {
    const auto* p = Find(id, {}, PT::Float);
    return p ? p->floatValue : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = Find(StringToHash(name), name, PT::Int)) p->intValue = value;
}
void Animator::SetInteger(int id, int value) {
    if (auto* p = Find(id, {}, PT::Int)) p->intValue = value;
}
int Animator::GetInteger(std::string_view name) const {
    const auto* p = Find(StringToHash(name), name, PT::Int);
    return p ? p->intValue : 0;
}
int Animator::GetInteger(int id) const {
    const auto* p = Find(id, {}, PT::Int);
    return p ? p->intValue : 0;
}
// A trigger shares boolValue with bools. It stays set until a transition that tests it is taken,
// or until ResetTrigger or Rebind clears it.
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Find(StringToHash(name), name, PT::Trigger)) p->boolValue = true;
}
void Animator::SetTrigger(int id) {
    if (auto* p = Find(id, {}, PT::Trigger)) p->boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Find(StringToHash(name), name, PT::Trigger)) p->boolValue = false;
}
void Animator::ResetTrigger(int id) {
    if (auto* p = Find(id, {}, PT::Trigger)) p->boolValue = false;
}

// --- States -------------------------------------------------------------------------------------

int Animator::StateIndex(int hash, std::string_view name) const {
    // The position found is the state's index in the controller. Unlike a bad parameter, an
    // unknown state is logged on each call.
    const auto it = std::find(stateHashes_.begin(), stateHashes_.end(), hash);
    if (it != stateHashes_.end()) return static_cast<int>(it - stateHashes_.begin());
    const std::string label = name.empty() ? "#" + std::to_string(hash) : std::string(name);
    Log::Error("Animator on '{}': Play of unknown state '{}'", gameObject().name, label);
    return -1;
}

// Enters the state even when it is already current, so playing the same state again restarts it at
// the given time.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (const int s = StateIndex(StringToHash(stateName), stateName); s >= 0) Enter(s, normalizedTime);
}

void Animator::Play(int stateNameHash, float normalizedTime) {
    if (const int s = StateIndex(stateNameHash, {}); s >= 0) Enter(s, normalizedTime);
}

// The reference points into the controller, so it must not be kept after another controller is
// set.
const std::string& Animator::currentStateName() const {
    return current_ < 0 ? kNoName : controller_->states[static_cast<size_t>(current_)].name;
}

const std::string& Animator::currentClip() const {
    return current_ < 0 ? kNoName : controller_->states[static_cast<size_t>(current_)].clip;
}

// The time counts whole loops: 2.25 means a quarter of the way through the third. Without a
// current state the result is a default-constructed info.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    if (current_ < 0) return {};
    const AnimatorState& s = controller_->states[static_cast<size_t>(current_)];
    return {stateHashes_[static_cast<size_t>(current_)], normalizedTime_, s.length, s.loop};
}

void Animator::Rebind() {
    if (!controller_) return;
    for (size_t i = 0; i < parameters_.size(); ++i) {
        const auto& def = controller_->parameters[i];
        parameters_[i].floatValue = def.defaultFloat;
        parameters_[i].intValue = def.defaultInt;
        // Triggers start unset whatever their authored default says, so none can fire a transition
        // by itself after a reset.
        parameters_[i].boolValue = def.type != PT::Trigger && def.defaultBool;
    }
    // This counts as an entry, so a listener that calls Rebind ends the events of the running
    // step.
    if (defaultState_ >= 0) Enter(defaultState_, 0.0f);
}

void Animator::AddEventListener(std::string function, std::function<void()> listener) {
    listeners_.Add(std::move(function), std::move(listener));
}

void Animator::Update() {
    Step(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::OnDisable() {
    // Parameter values are lost along with the current state, since Rebind resets both.
    if (!keepAnimatorStateOnDisable) Rebind();
}

// The count rises even when the same state is entered again, which comparing current_ alone would
// miss. Transitions out of the new state are first looked at in the next Step.
void Animator::Enter(int state, float normalizedTime) {
    current_ = state;
    normalizedTime_ = normalizedTime;
    ++entries_;
}

void Animator::Step(float seconds) {
    if (current_ < 0) return;
    const AnimatorState& state = controller_->states[static_cast<size_t>(current_)];
    const float from = normalizedTime_;
    // The clock runs in state lengths, not seconds: 0.5 seconds in a 2 second state at speed 1
    // adds 0.25. The lower bound keeps a state of length zero from dividing by zero; it runs
    // through many lengths in one step instead.
    const float to = from + seconds * speed / std::max(state.length, 1e-4f);
    // Stored before the events fire, so the time set by a listener's Play call is not overwritten.
    normalizedTime_ = to;
    // On false a listener has already entered a state, and from and to belong to the old one, so
    // no transition may be tested with them.
    if (!FireEvents(from, to)) return;
    for (const Transition& t : transitions_) {
        // A transition with a source state applies only while that state is current. One from any
        // state is skipped only when it would re-enter the current state without being allowed to.
        if (t.from >= 0 ? t.from != current_ : (t.to == current_ && !t.canTransitionToSelf)) continue;
        if (!ConditionsHold(t) || (t.hasExitTime && !ExitTimeReached(t, from, to))) continue;
        // Only the transition taken uses up its triggers. One that is still waiting for its exit
        // time leaves them set for later steps.
        for (const Condition& c : t.conditions) {
            Parameter& p = parameters_[static_cast<size_t>(c.parameter)];
            if (p.type == PT::Trigger) p.boolValue = false;
        }
        // At most one transition is taken per step, and the new state starts at 0 without the time
        // left over from this step.
        Enter(t.to, 0.0f);
        return;
    }
}

bool Animator::FireEvents(float from, float to) {
    // A clock that stands still or runs backwards fires nothing.
    if (to <= from) return true;
    const bool loop = controller_->states[static_cast<size_t>(current_)].loop;
    const int first = loop ? static_cast<int>(std::floor(from)) : 0;
    // A state that does not loop has only pass 0, but its clock runs on past 1, so an event placed
    // at 1 still fires once the clock goes beyond it.
    const int last = loop ? std::min(static_cast<int>(std::floor(to)), first + kMaxAnimatorPassesPerStep) : 0;
    const unsigned entry = entries_;
    for (int pass = first; pass <= last; ++pass) {
        for (const Event& e : events_) {
            if (e.state != current_) continue;
            const float at = static_cast<float>(pass) + e.normalizedTime;
            // Includes from but not to, so an event on a step boundary fires once. In a looping
            // state, a step from 0.95 to 1.2 fires an event at 0.1 in pass 1, where it falls at
            // 1.1.
            if (at < from || at >= to) continue;
            // A listener that changes the state ends the old state's events.
            if (!listeners_.Fire(*this, e.function, [&] { return entries_ != entry; })) return false;
        }
    }
    return true;
}

// All conditions must hold. An empty list holds, so such a transition depends on its exit time
// alone, or is taken at the first chance if it has none.
bool Animator::ConditionsHold(const Transition& transition) const {
    for (const Condition& c : transition.conditions) {
        const Parameter& p = parameters_[static_cast<size_t>(c.parameter)];
        // Ints are compared as floats with the unrounded threshold, so 3 is greater than 2.5.
        const float number = p.type == PT::Float ? p.floatValue : static_cast<float>(p.intValue);
        // Equality tests use the threshold rounded to the nearest integer: 2.6 is tested as 3.
        const int whole = static_cast<int>(std::lround(c.threshold));
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = p.boolValue;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !p.boolValue;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = p.intValue == whole;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = p.intValue != whole;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const Transition& transition, float from, float to) const {
    const bool loop = controller_->states[static_cast<size_t>(current_)].loop;
    const float exit = transition.exitTime;
    // Here the exit time is compared with the whole clock and stays met once reached. With 2.5 a
    // looping state may leave after two and a half loops, and at any later step.
    if (!loop || exit >= 1.0f) return to >= exit;
    // Looping with an exit time inside the loop: met on the step that passes it, in any loop.
    const float firstPass = std::max(0.0f, std::ceil(from - exit));
    // With exit time 0.75, a step from 0.7 to 0.8 gives pass 0 and 0.75 < 0.8, so it is met. From
    // 0.8 to 0.9 the next pass is 1, and 1.75 is not reached. If the conditions fail on the step
    // that passes the exit time, the transition waits for the next loop.
    return firstPass + exit < to;
}

}  // namespace engine
