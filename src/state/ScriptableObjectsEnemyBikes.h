#pragma once
// The opponent bike templates of a race scene.

#include <vector>

#include "core/Runtime.h"

/// Opponent bike templates; the preference "OpponentNumber" indexes `enemyBikes`. A race scene holds two:
/// one for ordinary races, one for the missile mode.
struct ScriptableObjectsEnemyBikes {
    std::vector<engine::Template> enemyBikes;
};
