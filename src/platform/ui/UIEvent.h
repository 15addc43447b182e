#pragma once
// The listener list of UI controls (a button's onClick, a slider's onValueChanged), read like the
// common engines' UI events: AddListener, RemoveListener, RemoveAllListeners, Invoke.

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "services/Log.h"

namespace engine {

template <class... Args>
class UIEvent final {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds `listener`; the returned token removes it again.
    int AddListener(Listener listener) {
        listeners_.emplace_back(nextToken_, std::move(listener));
        return nextToken_++;
    }
    void RemoveListener(int token) {
        std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    /// Calls every listener in the order added. Listeners may add or remove listeners (the change
    /// applies from the next Invoke); one that throws is logged and the rest still run.
    void Invoke(Args... args) const {
        const auto listeners = listeners_;
        for (const auto& entry : listeners) {
            try {
                entry.second(args...);
            } catch (const std::exception& e) {
                Log::Error("UI listener failed: {}", e.what());
            } catch (...) {
                Log::Error("UI listener failed with an unknown exception");
            }
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextToken_ = 1;
};

}  // namespace engine
