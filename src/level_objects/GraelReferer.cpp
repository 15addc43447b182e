/*
 * Start rebuilds the listed path terrains and OnDestroy destroys those same terrains, so the list
 * must hold only terrains this object may take with it. Empty references are passed over and don't
 * count as failures, so an empty list returns 0.
 */
#include "level_objects/GraelReferer.h"

#include "core/GameObject.h"
#include "core/Runtime.h"
#include "physics/PathTerrain2D.h"
#include "services/Log.h"

int GraelReferer::RefreshTerrain() {
    int failed = 0;
    for (const auto& path : paths) {
        engine::PathTerrain2D* terrain = path.get();
        if (!terrain) continue;
        const auto result = terrain->Rebuild();
        if (result.ok) continue;
        ++failed;
        engine::Log::Error("path terrain '{}' not rebuilt: {}", terrain->gameObject().name, result.error);
    }
    return failed;
}

void GraelReferer::Start() {
    RefreshTerrain();
}

void GraelReferer::OnDestroy() {
    for (const auto& path : paths)
        if (engine::PathTerrain2D* terrain = path.get()) engine::Destroy(*terrain);
}
