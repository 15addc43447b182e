#pragma once
// Routines: C++20 coroutines owned by a behaviour, the game's way of doing things over time.
//
//   engine::Routine CountDown() {
//       for (int i = 3; i >= 0; --i) { label = std::to_string(i); co_await engine::WaitRealtime(1); }
//   }
//   StartCoroutine("CountDown", CountDown());
//
// A routine runs at once up to its first wait, then resumes from the frame loop:
//   Wait(s)          after s seconds of scaled time (stands still at time scale 0), in the Update phase
//   WaitRealtime(s)  after s seconds of unscaled time, in the Update phase
//   NextFrame()      in the next frame's Update phase
//   EndOfFrame()     after this frame has been drawn
//   NextFixedStep()  right after the next physics step
//   WaitUntil(pred) / WaitWhile(pred)  checked once per frame in the Update phase
//   co_await OtherRoutine()  runs the other routine nested and continues when it ends
// An exception that escapes a routine is logged and ends the whole routine.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class RoutineTask;
using RoutineId = uint64_t;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        Handle parent;                // the routine awaiting this one, if nested
        RoutineTask* task = nullptr;  // the scheduler entry this frame runs under
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }

    // Awaiting a routine from another routine nests it.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

enum class WaitKind { None, Scaled, Realtime, NextFrame, EndOfFrame, FixedStep, Until, While };

/// What a routine waits for; returned by the wait functions and used with co_await.
struct WaitFor {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Scaled seconds (stand still while the time scale is 0).
inline WaitFor Wait(double seconds) {
    return {WaitKind::Scaled, seconds, {}};
}
/// Unscaled (real) seconds.
inline WaitFor WaitRealtime(double seconds) {
    return {WaitKind::Realtime, seconds, {}};
}
inline WaitFor NextFrame() {
    return {WaitKind::NextFrame, 0.0, {}};
}
inline WaitFor EndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0, {}};
}
inline WaitFor NextFixedStep() {
    return {WaitKind::FixedStep, 0.0, {}};
}
inline WaitFor WaitUntil(std::function<bool()> predicate) {
    return {WaitKind::Until, 0.0, std::move(predicate)};
}
inline WaitFor WaitWhile(std::function<bool()> predicate) {
    return {WaitKind::While, 0.0, std::move(predicate)};
}

}  // namespace engine
