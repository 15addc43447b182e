/*
 * Runs coroutines as tasks in a table. Start adds a task and resumes it at once; awaiting a wait
 * ends in Suspend, which records the wait on the task, and the resume passes later test that
 * record and continue the innermost frame. Awaiting another routine moves `current` to the child,
 * and the child's final suspend moves it back. Stopping marks a task Aborted, and Compact frees it
 * once no pass is walking the table.
 */
#include "core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "core/Assert.h"
#include "core/Component.h"
#include "core/Runtime.h"
#include "services/Log.h"

namespace engine {

// --- Coroutine plumbing -------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        // A bare throw raises the exception in flight again, which is how its type and message can
        // be read here.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (task) {
        Log::Error("routine '{}' stopped by an exception: {}", task->name, what);
        // Aborted keeps the final awaiter from continuing a parent, so an exception in a nested
        // routine ends the whole chain.
        task->state = RoutineTask::State::Aborted;
    } else {
        Log::Error("routine stopped by an exception: {}", what);
    }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& promise = h.promise();
    RoutineTask* task = promise.task;
    if (promise.parent && task && task->state != RoutineTask::State::Aborted) {
        task->current = promise.parent;
        return promise.parent;  // the awaiting routine continues at once
    }
    // Reached by the outermost routine or an aborted one. An Aborted state is kept, and the no-op
    // handle returns control to the resume call in Run.
    if (task && task->state == RoutineTask::State::Running) task->state = RoutineTask::State::Finished;
    return std::noop_coroutine();
}

// Returning the child's handle starts it directly. `current` now names the child, so later resumes
// go to it and not to the waiting parent.
std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    auto& child = handle_.promise();
    child.parent = awaiting;
    child.task = awaiting.promise().task;
    if (child.task) child.task->current = handle_;
    return handle_;
}

void WaitFor::await_suspend(Routine::Handle h) {
    if (RoutineTask* task = h.promise().task) RoutineScheduler::Suspend(*task, std::move(*this));
}

// --- Scheduler ----------------------------------------------------------------------------------

void RoutineScheduler::Suspend(RoutineTask& task, WaitFor wait) {
    const auto& clock = Runtime::Current().clock();
    switch (wait.kind) {
        case WaitKind::Scaled:
            task.until = clock.time + wait.seconds;
            break;
        case WaitKind::Realtime:
            task.until = clock.unscaledTime + wait.seconds;
            break;
        default:
            break;
    }
    // These stamps keep a wait from being met in the frame or step that made it: a NextFrame
    // queued in frame 7 is ready once frameCount reaches 8.
    task.queuedFrame = clock.frameCount;
    task.queuedFixedStep = clock.fixedStepCount;
    task.wait = std::move(wait);
}

RoutineId RoutineScheduler::Start(Behaviour& owner, std::string name, Routine routine) {
    // Ids start at 1, so 0 tells the caller that nothing was started.
    if (!routine.valid()) return 0;
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->owner = owner.id();
    task->name = std::move(name);
    task->root = std::move(routine);
    task->current = task->root.handle();
    // The awaiters find their task through the promise, so this must be set before the first
    // resume.
    task->current.promise().task = task.get();
    // The task lives on the heap, so the reference outlasts a growth of tasks_ when the body
    // starts further routines.
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    RoutineId id = ref.id;
    // A raised depth makes Compact return early, so a Stop called from the body cannot free this
    // task under it.
    ++depth_;
    Run(ref);  // runs synchronously up to the first wait
    --depth_;
    Compact();
    return id;
}

void RoutineScheduler::Run(RoutineTask& task) {
    if (task.state != RoutineTask::State::Running) return;
    RR_ASSERT(ObjectTable::Resolve(task.owner), "a routine resumed after its owner was destroyed");
    // Cleared before the resume, because the body may record its next wait before resume returns.
    task.wait = {};
    // Marks the frame as being on the stack: a nested resume pass skips it, and Compact keeps it
    // even when aborted.
    task.executing = true;
    task.current.resume();
    task.executing = false;
}

void RoutineScheduler::Stop(const Behaviour& owner, std::string_view name) {
    for (auto& t : tasks_)
        if (t->owner == owner.id() && t->name == name) t->state = RoutineTask::State::Aborted;
    Compact();
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& t : tasks_)
        if (t->id == id) t->state = RoutineTask::State::Aborted;
    Compact();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (auto& t : tasks_)
        if (t->owner == owner.id()) t->state = RoutineTask::State::Aborted;
    Compact();
}

bool RoutineScheduler::IsRunning(const Behaviour& owner, std::string_view name) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& t) {
        return t->owner == owner.id() && t->name == name && t->state == RoutineTask::State::Running;
    });
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(
        tasks_.begin(), tasks_.end(), [](const auto& t) { return t->state == RoutineTask::State::Running; }));
}

template <class Ready>
void RoutineScheduler::ResumeWhere(Ready&& ready) {
    ++depth_;
    // Routines started during this pass are appended; they already ran up to their first wait.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.state != RoutineTask::State::Running || task.executing) continue;
        if (!ObjectTable::Resolve(task.owner)) {
            task.state = RoutineTask::State::Aborted;
            continue;
        }
        if (ready(task)) Run(task);
    }
    --depth_;
    Compact();
}

void RoutineScheduler::ResumeUpdatePhase() {
    const auto& clock = Runtime::Current().clock();
    ResumeWhere([&](RoutineTask& task) {
        switch (task.wait.kind) {
            case WaitKind::Scaled:
                // Timed waits do not look at the frame stamp, so a Wait(0) begun in a behaviour's
                // Update is met in the same frame's pass.
                return clock.time >= task.until;
            case WaitKind::Realtime:
                return clock.unscaledTime >= task.until;
            case WaitKind::NextFrame:
                return task.queuedFrame < clock.frameCount;
            case WaitKind::Until:
                return task.queuedFrame < clock.frameCount && task.wait.predicate();
            case WaitKind::While:
                return task.queuedFrame < clock.frameCount && !task.wait.predicate();
            default:
                return false;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWhere([](RoutineTask& task) { return task.wait.kind == WaitKind::EndOfFrame; });
}

void RoutineScheduler::ResumeFixedStep() {
    const auto& clock = Runtime::Current().clock();
    ResumeWhere([&](RoutineTask& task) {
        return task.wait.kind == WaitKind::FixedStep && task.queuedFixedStep < clock.fixedStepCount;
    });
}

void RoutineScheduler::Compact() {
    if (depth_ > 0) return;  // a resume pass is walking the table
    // Destroying a frame may run destructors that stop other routines: take the dead out first.
    std::vector<std::unique_ptr<RoutineTask>> dead;
    // Stable, so the surviving routines keep resuming in the order they were started.
    auto keep = std::stable_partition(tasks_.begin(), tasks_.end(), [](const auto& t) {
        return t->executing || t->state == RoutineTask::State::Running;
    });
    std::move(keep, tasks_.end(), std::back_inserter(dead));
    tasks_.erase(keep, tasks_.end());
    // A Stop called by a destructor below still marks its tasks, but they stay in the table until
    // a later Compact.
    ++depth_;
    dead.clear();
    --depth_;
}

void RoutineScheduler::Clear() {
    for (auto& t : tasks_) t->state = RoutineTask::State::Aborted;
    Compact();
}

}  // namespace engine
