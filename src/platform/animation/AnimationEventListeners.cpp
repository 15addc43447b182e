/*
 * Keeps callbacks by name and runs them from a copied list, asking after each whether playback
 * changed.
 */
#include "animation/AnimationEventListeners.h"

#include "core/Component.h"

namespace engine {

void AnimationEventListeners::Add(std::string function, std::function<void()> listener) {
    byFunction_[std::move(function)].push_back(std::move(listener));
}

bool AnimationEventListeners::Fire(const Component& owner, std::string_view function,
                                   const std::function<bool()>& changed) const {
    const auto it = byFunction_.find(function);
    // A name nobody listens to counts as unchanged playback.
    if (it == byFunction_.end()) return true;
    const auto listeners = it->second;  // a listener may add listeners
    for (const auto& listener : listeners) {
        SafeCall(owner, "animation event", listener);
        // Asked after the last listener too, so its change also reaches the caller.
        if (changed()) return false;
    }
    return true;
}

}  // namespace engine
