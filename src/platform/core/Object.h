#pragma once
// Base of everything that lives in a scene (game objects and components), and the weak reference
// `Ref<T>` that every field naming another object uses.
//
// Each live Object owns a slot in one process-wide table; the slot's generation changes when the
// object dies, so a Ref to a destroyed object reads as empty instead of dangling (the generational
// handle idea). Main thread only.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Assert.h"

namespace engine {

class Object;

/// Identity of a live Object: slot index plus generation. Zero generation is never issued.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

class ObjectTable final {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    /// The object behind `id`, or nullptr once it is gone.
    static Object* Resolve(ObjectId id) {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    /// Number of live objects (for leak checks in tests).
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Resolved on every Ref read, so inline and constant-initialised (no guard, no call); slot 0 is
    // never handed out, so a zero id is always empty. Outlives every dynamically initialised static.
    static constinit inline std::vector<Slot> slots_;
    static constinit inline std::vector<uint32_t> free_;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    /// True once `Destroy` has been requested; the object itself goes at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Runtime;
    ObjectId id_;
    bool destroyRequested_ = false;
};

/// Weak reference to an Object of type T (or a subclass). Reads as empty once the target is destroyed.
/// Test it like an optional: `if (auto* bike = bikeRef.get()) ...` or `if (bikeRef) bikeRef->Go();`.
/// `->` and `*` assert that the target is there; `get()` is the read for when it may be gone.
template <class T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}  // NOLINT: implicit, like a pointer
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}  // NOLINT
    Ref(T& target) : id_(static_cast<const Object&>(target).id()) {}                         // NOLINT
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : id_(other.id()) {}  // NOLINT: upcast

    /// The target, or nullptr once destroyed.
    T* get() const { return static_cast<T*>(ObjectTable::Resolve(id_)); }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    /// Checked downcast: empty when the target is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* Checked() const {
        T* target = get();
        RR_ASSERT(target, "dereferenced an empty or destroyed Ref");
        return target;
    }

    ObjectId id_;
};

}  // namespace engine
