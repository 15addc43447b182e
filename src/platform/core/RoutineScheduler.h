#pragma once
// The runtime's table of running routines (see Routine.h for the waits and when they resume).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "core/Routine.h"

namespace engine {

class Behaviour;

class RoutineTask final {
public:
    enum class State { Running, Finished, Aborted };

    RoutineId id = 0;
    ObjectId owner;
    std::string name;
    Routine root;
    Routine::Handle current;  // innermost frame: the one to resume
    WaitFor wait;
    double until = 0.0;
    long queuedFrame = 0;
    long queuedFixedStep = 0;
    State state = State::Running;
    bool executing = false;
};

class RoutineScheduler final {
public:
    RoutineId Start(Behaviour& owner, std::string name, Routine routine);
    void Stop(const Behaviour& owner, std::string_view name);
    void Stop(RoutineId id);
    void StopAll(const Behaviour& owner);
    bool IsRunning(const Behaviour& owner, std::string_view name) const;
    size_t RunningCount() const;

    /// Update phase: timed waits, next-frame waits and predicates.
    void ResumeUpdatePhase();
    void ResumeEndOfFrame();
    void ResumeFixedStep();
    /// Frees every routine (runtime shutdown).
    void Clear();

    /// Records what the running routine waits for (called by the awaiters).
    static void Suspend(RoutineTask& task, WaitFor wait);

private:
    template <class Ready>
    void ResumeWhere(Ready&& ready);
    void Run(RoutineTask& task);
    void Compact();

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    RoutineId nextId_ = 1;
    int depth_ = 0;  // nesting of resume passes; compaction waits for the outermost
};

}  // namespace engine
