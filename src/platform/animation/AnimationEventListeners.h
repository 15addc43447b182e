#pragma once
// Who hears a clip's events: listeners by the function name an event carries. Animation and Animator
// each keep one and call Fire as playback passes an event.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class AnimationEventListeners final {
public:
    /// Calls `listener` for every event named `function`, after the listeners added before it.
    void Add(std::string function, std::function<void()> listener);

    /// Calls the listeners of `function` in the order added, each through SafeCall on behalf of `owner`
    /// (a throwing one is logged and the rest still hear). Returns false, calling no more, as soon as
    /// `changed` says a listener changed playback, so events of the old playback stop at once.
    /// Listeners added meanwhile hear from the next event on.
    bool Fire(const Component& owner, std::string_view function, const std::function<bool()>& changed) const;

private:
    std::map<std::string, std::vector<std::function<void()>>, std::less<>> byFunction_;
};

}  // namespace engine
