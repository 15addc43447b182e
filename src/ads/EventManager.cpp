/*
 * A published handler list is never edited: a change copies it, alters the copy and swaps that in.
 * Raising can therefore walk its own snapshot without a lock.
 */
#include "ads/EventManager.h"

#include <algorithm>

EventManager::Event::Id EventManager::Event::Add(std::function<void()> handler) {
    const Id id = nextId_.fetch_add(1);
    std::shared_ptr<const List> current = handlers_.load();
    std::shared_ptr<const List> next;
    do {
        auto copy = current ? std::make_shared<List>(*current) : std::make_shared<List>();
        // The handler is copied, not moved, because a failed exchange loops back and needs it
        // again. That failure also reloads current, so the retry builds on the list that won.
        copy->emplace_back(id, handler);
        next = std::move(copy);
    } while (!handlers_.compare_exchange_weak(current, next));
    return id;
}

bool EventManager::Event::Remove(Id id) {
    std::shared_ptr<const List> current = handlers_.load();
    std::shared_ptr<const List> next;
    do {
        if (!current) return false;
        auto copy = std::make_shared<List>(*current);
        auto it =
            std::find_if(copy->begin(), copy->end(), [id](const auto& entry) { return entry.first == id; });
        if (it == copy->end()) return false;
        copy->erase(it);
        next = std::move(copy);
    } while (!handlers_.compare_exchange_weak(current, next));
    return true;
}

bool EventManager::Event::HasSubscribers() const {
    const auto list = handlers_.load();
    return list && !list->empty();
}

void EventManager::Event::Raise() const {
    // This pointer keeps the list alive, so handlers may subscribe or unsubscribe while it runs;
    // one removed meanwhile still gets this call.
    const auto list = handlers_.load();
    if (!list) return;
    for (const auto& [id, handler] : *list) handler();
}

void EventManager::InvokeSmallBannerOpenedEvent() {
    if (smallBannerOpen->HasSubscribers()) smallBannerOpen->Raise();
}

void EventManager::InvokeMediumBannerOpenedEvent() {
    if (mediumBannerOpen->HasSubscribers()) mediumBannerOpen->Raise();
}
