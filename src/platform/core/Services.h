#pragma once
// Service locator for the engine's process-wide services (preferences, data folder, random source,
// audio backend, device, ad networks, analytics). Each service type has a null or local default that
// is created on first use, so a test that does not care about a service gets a working one.
//
// Install a configured service with `Services::Provide<T>(std::make_unique<T>(...))`; read it with
// `Services::Get<T>()`. `Services::Reset()` drops every service (tests call it between cases).
// Main thread only.

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Services final {
public:
    /// Installs `service` as the instance of T (replacing any earlier one). Returns it.
    template <class T>
    static T& Provide(std::unique_ptr<T> service) {
        T& ref = *service;
        Table()[std::type_index(typeid(T))] = Holder{std::shared_ptr<void>(std::move(service))};
        return ref;
    }

    /// The instance of T; a default-constructed T is created on first use when none was provided.
    template <class T>
    static T& Get() {
        auto& table = Table();
        auto it = table.find(std::type_index(typeid(T)));
        if (it == table.end()) {
            it = table.emplace(std::type_index(typeid(T)), Holder{std::make_shared<T>()}).first;
        }
        return *static_cast<T*>(it->second.ptr.get());
    }

    /// Whether an instance of T exists (provided or created).
    template <class T>
    static bool Has() {
        return Table().count(std::type_index(typeid(T))) != 0;
    }

    /// Drops every service; the next Get creates fresh defaults.
    static void Reset() { Table().clear(); }

private:
    struct Holder {
        std::shared_ptr<void> ptr;
    };
    static std::unordered_map<std::type_index, Holder>& Table() {
        static std::unordered_map<std::type_index, Holder> table;
        return table;
    }
};

}  // namespace engine
