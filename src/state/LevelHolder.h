#pragma once
// A list of level templates. Levels are loaded by name, so nothing reads this list; it is kept so the
// authored data has the same shape everywhere.

#include <vector>

#include "core/Runtime.h"

struct LevelHolder {
    std::vector<engine::Template> levels;
};
