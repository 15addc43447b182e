#include "sdk/SimulatedAdQueue.h"

#include <exception>

#include "core/Runtime.h"
#include "core/Time.h"
#include "services/Log.h"

namespace engine {

void SimulatedAdQueue::KeepPumped(std::function<void(double)> pump, std::function<bool()> holdsScreen) {
    if (!Runtime::Exists() || !attachedRuntime_.expired()) return;
    // The token lives inside the runtime's systems, so it dies with the Runtime that holds it.
    auto token = std::make_shared<char>(0);
    attachedRuntime_ = token;
    Runtime& runtime = Runtime::Current();
    runtime.AddRealTimeSystem([token, pump = std::move(pump)](double realSeconds) { pump(realSeconds); });
    runtime.AddPauseSource([token, holdsScreen = std::move(holdsScreen)] { return holdsScreen(); });
}

void SimulatedAdQueue::Deliver() {
    std::deque<std::function<void()>> due;
    due.swap(events_);
    for (auto& event : due) {
        // A throwing game handler must not drop the events behind it or stop the frame loop.
        try {
            event();
        } catch (const std::exception& e) {
            Log::Error("ad network event handler failed: {}", e.what());
        } catch (...) {
            Log::Error("ad network event handler failed with an unknown exception");
        }
    }
}

}  // namespace engine
