#pragma once
// The state-machine animator of the common component engines: parameters addressed by hash, a small
// authored controller (states, transitions with conditions and exit times, events), advanced once
// per frame in its Update. The renderer draws the current state's clip by name.
//
//   auto rider = std::make_shared<AnimatorController>();
//   rider->parameters = {{"Crash", AnimatorControllerParameterType::Trigger}};
//   rider->states = {{"Idle", "rider_idle"}, {"Crash", "rider_crash", false, 0.8f}};
//   rider->transitions = {{"", "Crash", {{AnimatorConditionMode::If, "Crash"}}}};
//   animator.SetController(rider);
//   animator.SetTrigger("Crash");

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "animation/AnimationEventListeners.h"
#include "core/Component.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// If / IfNot test a bool (If also a trigger); Greater / Less a float or int; Equals / NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

/// One state: the clip the renderer shows, whether it loops, and its length in seconds at speed 1.
struct AnimatorState {
    std::string name;
    std::string clip;
    bool loop = true;
    float length = 1.0f;
};

/// A transition fires when all its conditions hold and, with `hasExitTime`, once the state's
/// normalized time reaches `exitTime` (in a looping state an exit time below 1 is met once per
/// loop). Triggers it tests are consumed when it fires. Transitions happen at once (no blending).
struct AnimatorTransition {
    /// Source state; empty means any state (tested before the current state's own transitions).
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    /// For any-state transitions: whether it may fire while already in `to`.
    bool canTransitionToSelf = false;
};

/// Calls the listeners named `function` when `state` passes `normalizedTime` (0–1), once per loop.
struct AnimatorEvent {
    std::string state;
    float normalizedTime = 0.0f;
    std::string function;
};

/// Authored data, shared by every animator that uses it.
struct AnimatorController {
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    /// Entry state; empty means the first state.
    std::string defaultState;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimatorEvent> events;
};

struct AnimatorStateInfo {
    int shortNameHash = 0;
    /// Loops done plus progress of the current one; holds above 1 once a non-looping state ended.
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    bool IsName(std::string_view name) const;
};

/// Normal advances on scaled time; UnscaledTime keeps UI animating at time scale 0.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator final : public Behaviour {
public:
    /// FNV-1a of the name: stable across runs and builds, so hashes may be kept in statics.
    static int StringToHash(std::string_view name);

    /// Installs `controller`: parameters take their defaults, the default state starts. Names that
    /// do not resolve are logged and their transitions or events are left out.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Parameters. An unknown name or a parameter of another type is logged once and ignored;
    // getters then return false / 0.
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    /// A trigger stays set until a transition testing it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    /// Jumps to a state at `normalizedTime`; an unknown state is logged and ignored.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    void Play(int stateNameHash, float normalizedTime = 0.0f);

    /// Name and clip of the current state; empty without a controller.
    const std::string& currentStateName() const;
    const std::string& currentClip() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;

    /// Parameters back to their defaults and the default state from its start.
    void Rebind();

    /// Calls `listener` for every event of the controller named `function`.
    void AddEventListener(std::string function, std::function<void()> listener);

    void Update() override;
    void OnDisable() override;

    /// Playback rate; 0 freezes the state machine's clock (transitions without exit time still fire).
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    /// False (as the common engines): disabling or deactivating resets parameters and state.
    bool keepAnimatorStateOnDisable = false;

private:
    struct Parameter {
        int hash = 0;
        std::string name;
        AnimatorControllerParameterType type;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;  // also a trigger's set flag
    };
    struct Condition {
        AnimatorConditionMode mode;
        int parameter;  // index into parameters_
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        bool canTransitionToSelf;
    };
    struct Event {
        int state;
        float normalizedTime;
        std::string function;
    };

    /// Index in the controller of the authored state `name`, or -1.
    int AuthoredStateIndex(std::string_view name) const;
    /// `t` with its states and parameters as indices; nullopt (logged) when it names one that is
    /// not there or tests a parameter the wrong way.
    std::optional<Transition> Resolve(const AnimatorTransition& t) const;
    void Step(float seconds);
    bool FireEvents(float from, float to);
    bool ConditionsHold(const Transition& transition) const;
    bool ExitTimeReached(const Transition& transition, float from, float to) const;
    void Enter(int state, float normalizedTime);
    /// Index of the state with `hash`; logs (naming it by `name` when given) and returns -1 if none.
    int StateIndex(int hash, std::string_view name) const;
    /// The parameter `id` if it has `type`; otherwise logs once (naming it by `name` when given).
    Parameter* Find(int id, std::string_view name, AnimatorControllerParameterType type);
    const Parameter* Find(int id, std::string_view name, AnimatorControllerParameterType type) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Parameter> parameters_;
    std::vector<int> stateHashes_;
    std::vector<Transition> transitions_;  // any-state ones first, each group in authored order
    std::vector<Event> events_;            // sorted by state, then time
    AnimationEventListeners listeners_;
    int defaultState_ = -1;
    int current_ = -1;
    float normalizedTime_ = 0.0f;
    unsigned entries_ = 0;  // counts state entries, so a callback that changes state is noticed
    mutable std::set<int> reported_;
};

}  // namespace engine
