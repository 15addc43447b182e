#pragma once
// Service locator for the engine's process-wide services (preferences, data folder, random source,
// audio backend, device, ad networks, analytics). Each service type has a null or local default that
// is created on first use, so a test that does not care about a service gets a working one.
//
// Install a configured service with `Services::Provide<T>(std::make_unique<T>(...))`; read it with
// `Services::Get<T>()`. `Services::Reset()` drops every service (tests call it between cases).
// Main thread only.

#include <cstdint>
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
        ++generation_;  // the one being replaced may be remembered
        Table()[std::type_index(typeid(T))] = Holder{std::shared_ptr<void>(std::move(service))};
        return ref;
    }

    /// The instance of T; a default-constructed T is created on first use when none was provided.
    template <class T>
    static T& Get() {
        // Remembered per type: the race reads some services every step, and a lookup hashes the
        // type's name.
        Remembered& remembered = remembered_<T>;
        if (remembered.generation == generation_) return *static_cast<T*>(remembered.service);
        auto& table = Table();
        auto it = table.find(std::type_index(typeid(T)));
        if (it == table.end()) {
            it = table.emplace(std::type_index(typeid(T)), Holder{std::make_shared<T>()}).first;
        }
        remembered = {it->second.ptr.get(), generation_};
        return *static_cast<T*>(remembered.service);
    }

    /// Whether an instance of T exists (provided or created).
    template <class T>
    static bool Has() {
        return remembered_<T>.generation == generation_ || Table().count(std::type_index(typeid(T))) != 0;
    }

    /// Drops every service; the next Get creates fresh defaults.
    static void Reset() {
        ++generation_;
        Table().clear();
        ++generation_;  // a service's destructor may have asked for another, since dropped too
    }

private:
    struct Holder {
        std::shared_ptr<void> ptr;
    };
    /// A service as last looked up, while `generation` is still `generation_`. No member initialisers:
    /// clang cannot use them in a static member of the class that nests the type; static storage
    /// starts both at zero, which no `generation_` ever equals.
    struct Remembered {
        void* service;
        uint64_t generation;
    };
    // Changes whenever a service is replaced or dropped, forgetting every remembered one.
    static inline uint64_t generation_ = 1;
    template <class T>
    static inline Remembered remembered_{};
    static std::unordered_map<std::type_index, Holder>& Table() {
        static std::unordered_map<std::type_index, Holder> table;
        return table;
    }
};

}  // namespace engine
