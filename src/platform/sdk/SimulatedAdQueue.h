#pragma once
// The event queue and real-time clock of a simulated ad network. Results are posted here and
// delivered later from the frame loop (a real-time system of the current Runtime), so a callback never
// runs inside the call that caused it, as with a real SDK that raises its events on the main thread.

#include <deque>
#include <functional>
#include <memory>

namespace engine {

class SimulatedAdQueue final {
public:
    /// Makes sure the current Runtime (if any) calls `pump` with each frame's real seconds, also
    /// while the application is paused (an ad on screen must count down to its end), and stays
    /// paused while `holdsScreen` says a full-screen ad is up. Attaches again once that Runtime has
    /// been replaced. Both must be safe to call after their owner is gone (capture a weak_ptr).
    void KeepPumped(std::function<void(double)> pump, std::function<bool()> holdsScreen);
    /// KeepPumped for a network with Pump(realSeconds) and FullScreen(), held weakly.
    template <class Network>
    void KeepPumpedBy(const std::weak_ptr<Network>& network) {
        KeepPumped(
            [network](double realSeconds) {
                if (auto n = network.lock()) n->Pump(realSeconds);
            },
            [network] {
                auto n = network.lock();
                return n && n->FullScreen().has_value();
            });
    }

    /// Queues `event` for the next Deliver.
    void Post(std::function<void()> event) { events_.push_back(std::move(event)); }
    /// Runs the events queued before this call, in order; events they post wait for the next call.
    void Deliver();

    void Advance(double realSeconds) { now_ += realSeconds; }
    /// Real seconds the queue has been pumped for.
    double now() const { return now_; }

private:
    std::deque<std::function<void()>> events_;
    std::weak_ptr<void> attachedRuntime_;  // expires when the Runtime that pumps us drops its systems
    double now_ = 0.0;
};

}  // namespace engine
