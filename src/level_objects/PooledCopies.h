#pragma once
// What the rocket and blast pools share: copies made once, parked inactive under the pool, and
// handed out in creation order. A copy is back in the pool as soon as it is deactivated.

#include <vector>

#include "core/GameObject.h"
#include "core/Runtime.h"

namespace pooled_copies {

/// Creates `count` copies of `blueprint`, each deactivated and parented under `pool`, appended to
/// `copies`.
void Fill(engine::GameObject& pool, const engine::Template& blueprint, int count,
          std::vector<engine::Ref<engine::GameObject>>& copies);

/// The first copy in list order that is inactive in the scene, or nullptr when all are in use.
engine::GameObject* FirstFree(const std::vector<engine::Ref<engine::GameObject>>& copies);

/// Puts `copy` at `at`'s position and rotation and activates it.
void Launch(engine::GameObject& copy, const engine::Transform& at);

}  // namespace pooled_copies
