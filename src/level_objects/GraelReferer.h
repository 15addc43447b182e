#pragma once
// Builds the level's path terrains: when created it rebuilds every one in its list (a failing one is
// logged and the rest still built), and takes them with it when destroyed.

#include <vector>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class PathTerrain2D;
}

class GraelReferer final : public engine::Behaviour {
public:
    /// Rebuilds every path in `paths`; returns how many failed (each logged).
    int RefreshTerrain();

    void Start() override;
    void OnDestroy() override;

    std::vector<engine::Ref<engine::PathTerrain2D>> paths;
};
