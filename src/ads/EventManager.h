#pragma once
// Two parameterless game-wide events raised when a banner opens. Subscribing and unsubscribing swap
// the handler list with a compare-and-swap loop, so any thread may subscribe; raising runs on the
// caller's thread over the list as it was when raising began. Nothing in the banner code raises them
// today; they exist for listeners that want to react to a banner.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/Statics.h"

using SmallBannerOpenedEvent = std::function<void()>;
using MediumBannerOpenedEvent = std::function<void()>;

class EventManager final {
public:
    /// One event slot: handlers in subscription order, each under the id Add returned.
    class Event final {
    public:
        using Id = std::uint64_t;

        Event() = default;
        /// Copies take a snapshot (so the slot can live in an engine::Static and be reset).
        Event(const Event& other) : handlers_(other.handlers_.load()) {}
        Event& operator=(const Event& other) {
            handlers_.store(other.handlers_.load());
            return *this;
        }

        /// Subscribes `handler`; returns the id that removes it.
        Id Add(std::function<void()> handler);
        /// Unsubscribes; false when the id is not subscribed.
        bool Remove(Id id);
        bool HasSubscribers() const;
        /// Runs every handler subscribed when the call began.
        void Raise() const;

    private:
        using List = std::vector<std::pair<Id, std::function<void()>>>;
        std::atomic<std::shared_ptr<const List>> handlers_{};
        static inline std::atomic<Id> nextId_{1};
    };

    static inline engine::Static<Event> smallBannerOpen;
    static inline engine::Static<Event> mediumBannerOpen;

    /// Raises smallBannerOpen when it has subscribers.
    static void InvokeSmallBannerOpenedEvent();
    /// Raises mediumBannerOpen when it has subscribers.
    static void InvokeMediumBannerOpenedEvent();
};
