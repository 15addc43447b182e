#include "sdk/SimulatedAdQueue.h"

#include <exception>

#include "services/Log.h"
#include "core/Runtime.h"
#include "core/Time.h"

namespace engine {

void SimulatedAdQueue::KeepPumped(std::function<void(double)> pump) {
    if (!Runtime::Exists() || !attachedRuntime_.expired()) return;
    // The token lives inside the frame system, so it dies with the Runtime that holds it.
    auto token = std::make_shared<char>(0);
    attachedRuntime_ = token;
    Runtime::Current().AddFrameSystem(
        [token, pump = std::move(pump)] { pump(static_cast<double>(Time::unscaledDeltaTime())); });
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
