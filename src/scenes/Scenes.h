#pragma once
// The scene builders: what each build index (0 Loading … 8 Challenge) holds.

#include "core/Runtime.h"

namespace content {

/// Registers the builder of every scene with `runtime`.
void RegisterScenes(engine::Runtime& runtime);

}  // namespace content
