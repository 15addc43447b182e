/*
 * Hands out and takes back slots in a process-wide table: an Object registers in its constructor
 * and unregisters in its destructor, and freed indices are reused before the table grows.
 */
#include "core/Object.h"

namespace engine {

ObjectId ObjectTable::Register(Object* object) {
    if (slots_.empty()) slots_.emplace_back();  // slot 0
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    return {index, slots_[index].generation};
}

void ObjectTable::Unregister(ObjectId id) {
    const bool registered =
        id.index != 0 && id.index < slots_.size() && slots_[id.index].generation == id.generation;
    RR_ASSERT(registered, "an object left the object table twice, or was never in it");
    if (!registered) return;
    Slot& slot = slots_[id.index];
    slot.object = nullptr;
    // The bump makes ids still held for this slot stop matching. A wrap skips 0, so 4294967295 is
    // followed by 1.
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(id.index);
}

size_t ObjectTable::LiveCount() {
    size_t n = 0;
    for (const Slot& s : slots_)
        if (s.object) ++n;
    return n;
}

Object::Object() : id_(ObjectTable::Register(this)) {}

Object::~Object() {
    ObjectTable::Unregister(id_);
}

}  // namespace engine
