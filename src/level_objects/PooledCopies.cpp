#include "level_objects/PooledCopies.h"

namespace pooled_copies {

void Fill(engine::GameObject& pool, const engine::Template& blueprint, int count,
          std::vector<engine::Ref<engine::GameObject>>& copies) {
    engine::Runtime& runtime = engine::Runtime::Current();
    for (int i = 0; i < count; ++i) {
        // Parked before it wakes: a copy's first activation is its first use, so nothing in it
        // (a rocket's launch) runs while the pool is being filled.
        runtime.Construct([&] {
            engine::GameObject& copy = runtime.Instantiate(blueprint, {}, 0.0f, &pool.transform());
            copy.SetActive(false);
            copies.emplace_back(copy);
        });
    }
}

engine::GameObject* FirstFree(const std::vector<engine::Ref<engine::GameObject>>& copies) {
    for (const auto& copy : copies) {
        if (copy && !copy->activeInHierarchy()) return copy.get();
    }
    return nullptr;
}

void Launch(engine::GameObject& copy, const engine::Transform& at) {
    copy.transform().SetPosition(at.position());
    copy.transform().SetEulerZ(at.eulerZ());
    copy.SetActive(true);
}

}  // namespace pooled_copies
