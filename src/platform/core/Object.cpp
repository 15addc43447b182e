#include "core/Object.h"

namespace engine {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 is never used, so a zero id is always empty
    return slots;
}

std::vector<uint32_t>& ObjectTable::FreeList() {
    static std::vector<uint32_t> free;
    return free;
}

ObjectId ObjectTable::Register(Object* object) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void ObjectTable::Unregister(ObjectId id) {
    auto& slots = Slots();
    const bool registered =
        id.index != 0 && id.index < slots.size() && slots[id.index].generation == id.generation;
    RR_ASSERT(registered, "an object left the object table twice, or was never in it");
    if (!registered) return;
    Slot& slot = slots[id.index];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    FreeList().push_back(id.index);
}

size_t ObjectTable::LiveCount() {
    size_t n = 0;
    for (const Slot& s : Slots())
        if (s.object) ++n;
    return n;
}

Object::Object() : id_(ObjectTable::Register(this)) {}

Object::~Object() {
    ObjectTable::Unregister(id_);
}

}  // namespace engine
